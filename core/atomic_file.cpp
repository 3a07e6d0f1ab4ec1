// atomicReplace: the destination is resolved and checked, the content goes through QSaveFile.
#include "core/atomic_file.h"
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
// Replaces a file as a whole by way of QSaveFile. The version that takes bytes wraps them in a
// writer and calls the other, which does the work in a fixed order: find the real target and its
// type, open a temporary file, set its mode, let the writer fill it, then commit. Each early exit
// comes before the commit, so the destination keeps its old content, and the caller gets a status
// with a reason.
ReplaceResult failure(ReplaceResult::Status status, const QString& error) {
    ReplaceResult r;
    r.status = status;
    r.error = error;
    return r;
}

// Reads errno, so it has to be called before another system call can overwrite the value.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Carries over the nine read, write and execute bits only. Qt has separate Owner and User flags,
// so each owner bit sets both: 0640 becomes read and write for Owner and User plus ReadGroup.
QFileDevice::Permissions permissionsOf(mode_t mode) {
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IXGRP) p |= QFileDevice::ExeGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    if (mode & S_IXOTH) p |= QFileDevice::ExeOther;
    return p;
}
}  // namespace

ReplaceResult atomicReplace(const QString& path, const QByteArray& bytes, FileKind kind) {
    // A short write returns a smaller count than bytes.size(), which makes the writer report
    // failure.
    return atomicReplace(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, kind);
}

ReplaceResult atomicReplace(const QString& path, const std::function<bool(QIODevice&)>& write, FileKind kind) {
    if (path.isEmpty())
        return failure(ReplaceResult::Failed, QStringLiteral("no file name"));
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    QString target = QFileInfo(path).absoluteFilePath();
    bool exists = false;
    // lstat looks at the name itself; stat would follow a link and hide that it is one.
    if (::lstat(name.constData(), &st) == 0) {
        exists = true;
        if (S_ISLNK(st.st_mode)) {
            if (kind == FileKind::Work)
                return failure(ReplaceResult::NotRegularFile, path + QStringLiteral(" is a symbolic link"));
            // Writing to the final target keeps the link in place. The stat call refills `st`, so
            // the type check and the copied permissions below are those of the target, not of the
            // link.
            target = QFileInfo(path).canonicalFilePath();
            if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0)
                return failure(ReplaceResult::Failed, path + QStringLiteral(" is a link to no file"));
        }
        if (!S_ISREG(st.st_mode))
            return failure(ReplaceResult::NotRegularFile, path + QStringLiteral(" is not a regular file"));
    } else if (errno != ENOENT) {
        // ENOENT simply means a new file. With another error it is unknown what stands at the
        // name, so nothing is written.
        return failure(ReplaceResult::Failed, path + QStringLiteral(": ") + systemError());
    }

    QSaveFile out(target);
    // Without this ban QSaveFile could write straight into the destination where no temporary file
    // can be created, and a failure would then leave a part of the content.
    out.setDirectWriteFallback(false);
    // Unbuffered: a short write (a full disk, a file-size limit) shows in write()'s count.
    // Buffered, the flush inside commit() drops what did not fit and still renames the
    // truncated file over the old one.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(ReplaceResult::Failed, target + QStringLiteral(": ") + out.errorString());
    // The temporary file is open: its mode is set before any content is in it.
    const QFileDevice::Permissions mode =
        exists ? permissionsOf(st.st_mode)
               : kind == FileKind::Work ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser
                                        : QFileDevice::Permissions();
    // A zero mode stands for a new user file, which keeps the permissions QSaveFile gives it.
    if (mode.toInt() != 0 && !out.setPermissions(mode)) {
        out.cancelWriting();
        return failure(ReplaceResult::Failed, target + QStringLiteral(": cannot set the file mode"));
    }
    // The device's own error is checked as well, in case a writer returns true after a failed
    // write.
    if (!write(out) || out.error() != QFileDevice::NoError) {
        // The reason is fetched first because cancelWriting puts its own error text in the device.
        const QString why = out.errorString();
        out.cancelWriting();
        return failure(ReplaceResult::Failed, target + QStringLiteral(": ") + why);
    }
    if (!out.commit())
        return failure(ReplaceResult::Failed, target + QStringLiteral(": ") + out.errorString());
    ReplaceResult r;
    r.status = ReplaceResult::Written;
    r.writtenPath = target;
    return r;
}
