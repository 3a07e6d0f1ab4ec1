// checkedPrivateFolder and the default temporary folder.
#include "core/private_folder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes and checks folders by their owner and mode bits. madePrivateFolder and defaultTempFolder
// first create what is missing through makeFolder, then hand over to checkedPrivateFolder, whose
// canonical path or empty string is the result. That check tests the folder itself with ownFolder
// and then the folders above it with safeAncestor. The first step that fails stores its reason, if
// the caller gave a place for it, and ends the chain.
bool fail(QString* problem, const QString& why) {
    if (problem)
        *problem = why;
    return false;
}

// Makes `dir` (mode 0700) and its missing parents.
bool makeFolder(const QString& dir, QString* problem) {
    const QString parent = QFileInfo(dir).absolutePath();
    if (!QFileInfo::exists(parent) && !QDir().mkpath(parent))
        return fail(problem, parent + QStringLiteral(": cannot be made"));
    // The last folder is made by mkdir so that it has its narrow mode from the start. EEXIST
    // passes because the folder may have appeared since the caller's test; both callers check the
    // result afterwards.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        return fail(problem, dir + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

bool ownFolder(const QString& path, QString* problem) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(problem, path + QStringLiteral(" is not a folder"));
    if (st.st_uid != ::geteuid())
        return fail(problem, path + QStringLiteral(" belongs to another user"));
    // Only write access counts: mode 0755 passes, 0775 does not.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return fail(problem, path + QStringLiteral(" can be written by other users"));
    return true;
}

// A folder above the temporary folder: nobody but this user and root may rename entries in it.
bool safeAncestor(const QString& path, QString* problem) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(problem, path + QStringLiteral(" cannot be read"));
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return fail(problem, path + QStringLiteral(" belongs to another user"));
    // In a sticky folder an entry can be renamed only by its owner, the folder's owner or root, so
    // mode 1777 passes where 0777 fails.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return fail(problem, path + QStringLiteral(" can be written by other users"));
    return true;
}
}  // namespace

QString madePrivateFolder(const QString& dir, QString* problem) {
    if (dir.trimmed().isEmpty()) {
        fail(problem, QStringLiteral("no folder given"));
        return QString();
    }
    const QString absolute = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    // exists() follows links and is false for a link whose target is missing. The isSymLink test
    // keeps makeFolder away from such a link, and the check below then refuses it for having no
    // canonical path.
    if (!QFileInfo::exists(absolute) && !QFileInfo(absolute).isSymLink() && !makeFolder(absolute, problem))
        return QString();
    return checkedPrivateFolder(absolute, problem);
}

QString checkedPrivateFolder(const QString& dir, QString* problem) {
    if (dir.trimmed().isEmpty()) {
        fail(problem, QStringLiteral("no folder given"));
        return QString();
    }
    const QString absolute = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    // Links are resolved before the tests, so the path returned is the one that was tested, not
    // the link that led to it.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (canonical.isEmpty()) {
        fail(problem, absolute + QStringLiteral(" is not a folder"));
        return QString();
    }
    if (!ownFolder(canonical, problem))
        return QString();
    // The root is tested too, since the break comes after the test: /home/u/x leads to /home/u,
    // /home and /.
    for (QDir up(canonical); up.cdUp();) {
        if (!safeAncestor(up.path(), problem))
            return QString();
        if (up.isRoot())
            break;
    }
    return canonical;
}

QString defaultTempFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    const QString dir = QDir(base).filePath(QStringLiteral("tovexe"));
    // A failure here needs no handling, as the final check then gives an empty string.
    if (!QFileInfo::exists(dir))
        makeFolder(dir, nullptr);
    // An older folder of ours made with the usual mode is made private.
    struct stat st {};
    // lstat reads the entry itself, so a link in this place fails S_ISDIR and no mode is changed.
    if (::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    return checkedPrivateFolder(dir);
}
