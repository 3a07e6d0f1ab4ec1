// The temporary-folder check and TmpDrtest.
#include "core/temp_folder.h"
#include "core/errors.h"
#include "core/private_folder.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
// The folders a program may make its temporary folder: an absolute path that is not the
// root, the home folder itself or the settings folder (its files would be scratch files).
bool tmpDirAllowed(const Workbench& wb, const QString& dir) {
    if (!QDir::isAbsolutePath(dir))
        return false;
    // Existing folders are compared by their real paths, so a link to the home folder or
    // a path through ".." is seen for what it is.
    auto real = [](const QString& p) {
        const QFileInfo info(p);
        const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
        return canonical.isEmpty() ? QDir::cleanPath(QDir(p).absolutePath()) : canonical;
    };
    const QString path = real(dir);
    auto same = [&](const QString& other) { return !other.isEmpty() && real(other) == path; };
    return path != u"/" && !same(QDir::homePath()) && !same(wb.settingsDir);
}

// Proves that a file can be written in the folder.
bool tmpDirWritable(const QString& dir) {
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("TmpXXXXXX.TXT")));
    return probe.open() && probe.write("Tmp", 3) == 3 && probe.flush();
}
}  // namespace

TempFolderCheck checkTempFolder(const Workbench& wb, const QString& dir) {
    if (!tmpDirAllowed(wb, dir))
        return TempFolderCheck::Refused;
    if (madePrivateFolder(dir).isEmpty())
        return QFileInfo(dir).isDir() ? TempFolderCheck::Refused : TempFolderCheck::Unusable;
    return tmpDirWritable(dir) ? TempFolderCheck::Usable : TempFolderCheck::Unusable;
}

bool TmpDrtest(Workbench& wb, const QString& procedure) {
    TmpDrTr(wb);
    if (checkTempFolder(wb, wb.settings.cur.TmpDr) == TempFolderCheck::Usable)
        return true;
    wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = defaultTempFolder();
    TmpDrTr(wb);
    reportError(wb, procedure, QStringLiteral("TmpDr Path Incorrect  Dflt Change"), QStringLiteral("ErMsgNPg"));
    return false;
}
