// Protected folders of the file commands, compared by canonical path.
#include "core/path_check.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {
// Root and home first, then the given folders, each canonical; missing ones are left out.
QStringList canonicalList(const QStringList& extra) {
    // The root stands as a literal because it is canonical already, so the list is never empty.
    QStringList out = {QStringLiteral("/")};
    const QString home = canonicalFolder(QDir::homePath());
    if (!home.isEmpty())
        out << home;
    for (const QString& p : extra) {
        const QString c = canonicalFolder(p);
        // Different spellings can resolve to one folder: where /lib is a link to /usr/lib, both
        // give /usr/lib and it is kept once.
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    }
    return out;
}
}  // namespace

// Nothing is resolved here. A listed folder that does not exist does no harm, because
// canonicalList drops it when the list is passed as `extra`.
QStringList protectedFolders(const Workbench& wb) {
    QStringList folders;
    if (!wb.programDir.isEmpty()) {
        const QDir program(wb.programDir);
        folders << wb.programDir << program.absoluteFilePath(QStringLiteral("../lib/tovexe"))
                << program.absoluteFilePath(QStringLiteral("../lib64/tovexe"))
                << program.absoluteFilePath(QStringLiteral("../lib/x86_64-linux-gnu/tovexe"));
    }
    if (!wb.settingsDir.isEmpty())
        folders << wb.settingsDir;
    folders << QLibraryInfo::path(QLibraryInfo::LibrariesPath) << QStringLiteral("/lib") << QStringLiteral("/lib64")
            << QStringLiteral("/usr/lib") << QStringLiteral("/usr/lib64") << QStringLiteral("/usr/local/lib");
    folders << wb.extraProtectedFolders;
    return folders;
}

QString canonicalFolder(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder gives the path of its target and a link to a file
    // gives an empty string.
    return info.isDir() ? info.canonicalFilePath() : QString();
}

bool isProtectedFolder(const QString& folder, const QStringList& extra) {
    const QString c = canonicalFolder(folder);
    // A folder that cannot be resolved is not acted on either.
    return c.isEmpty() || canonicalList(extra).contains(c);
}

bool holdsProtectedFolder(const QString& folder, const QStringList& extra) {
    const QString c = canonicalFolder(folder);
    // A folder that cannot be resolved counts as holding a protected one, so the answer errs
    // towards refusing.
    if (c.isEmpty())
        return true;
    // The closing slash keeps /usr/lib from matching /usr/lib64. The root already ends in one, and
    // a second would match no canonical path.
    const QString prefix = c == u"/" ? c : c + u'/';
    for (const QString& p : canonicalList(extra))
        if (p == c || p.startsWith(prefix))
            return true;
    return false;
}
