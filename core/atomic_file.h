// atomicReplace: the one way the program rewrites a whole file. The bytes go to a temporary
// file beside the destination, which is renamed over it once complete: the destination holds
// either its old content or the whole new one, never a part.
//
// - A destination that exists and is not a regular file (a folder, FIFO, device or socket) is
//   refused: it is never replaced by a file. The caller shows its own message ("None File").
// - A symbolic link keeps being a link: its final target is written. A link that points to
//   nothing is refused.
// - An existing file keeps its permissions. A new user file gets 0666 less the umask; a work
//   file (FileKind::Work) gets 0600.
// - FileKind::Work is for the program's own files in its private folders (recovery copies,
//   the data record): a link at the name is refused, never followed.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

enum class FileKind {
    User,   // a file the user named: links are followed, new files get the usual mode
    Work,   // the program's own file: links refused, mode 0600
};

struct ReplaceResult {
    enum Status { Written, NotRegularFile, Failed };
    Status status = Failed;
    QString error;   // why it failed, in plain English (for logs and message boxes); empty when written
    // The file that was written: the link's final target for a link.
    QString writtenPath;
    explicit operator bool() const { return status == Written; }
};

ReplaceResult atomicReplace(const QString& path, const QByteArray& bytes, FileKind kind = FileKind::User);

// The same for content written in pieces (a copy of a large file): `write` writes all of it
// into the device and returns false on a failure, which leaves the destination as it was.
ReplaceResult atomicReplace(const QString& path, const std::function<bool(QIODevice&)>& write,
                            FileKind kind = FileKind::User);
