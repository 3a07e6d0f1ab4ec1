// atomicReplace: what it refuses to replace, what it keeps (link, permissions, old content on
// a failure), and the modes of new files. Everything happens inside a throw-away folder.
#include "core/atomic_file.h"
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct stat lstatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

mode_t modeOf(const QString& path) {
    return lstatOf(path).st_mode & 07777;
}

mode_t currentUmask() {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}
}  // namespace

// A name that is a folder, a FIFO, a socket, a device or a link to one of them is never
// replaced by a regular file, and nothing is left behind in the folder.
TEST(AtomicReplace, RefusesWhatIsNotARegularFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("fifo")).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(d.filePath("sock"));
    ASSERT_LT(size_t(sockPath.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    QStringList names = {"folder", "fifo", "sock", "link-to-fifo", "link-to-folder"};
    ASSERT_TRUE(QFile::link(d.filePath("fifo"), d.filePath("link-to-fifo")));
    ASSERT_TRUE(QFile::link(d.filePath("folder"), d.filePath("link-to-folder")));
    // A private null device inside the folder stands for /dev/null (only root may make one).
    if (::mknod(QFile::encodeName(d.filePath("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        names << "null";

    for (const QString& name : names) {
        const QString path = d.filePath(name);
        const struct stat before = lstatOf(path);
        for (FileKind kind : {FileKind::User, FileKind::Work}) {
            const ReplaceResult r = atomicReplace(path, "new content", kind);
            EXPECT_FALSE(r) << name.toStdString();
            EXPECT_EQ(r.status, ReplaceResult::NotRegularFile) << name.toStdString();
            EXPECT_FALSE(r.error.isEmpty());
            const struct stat after = lstatOf(path);
            EXPECT_EQ(after.st_mode, before.st_mode) << name.toStdString();
            EXPECT_EQ(after.st_ino, before.st_ino) << name.toStdString();
        }
    }
    ::close(sock);
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), names.size());
}

// A link stays a link and its target gets the content; an existing file keeps its mode.
TEST(AtomicReplace, KeepsLinksAndPermissions) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(d.mkdir("real"));
    const QString target = d.filePath("real/data.txt");
    put(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link("real/data.txt", d.filePath("link1")));   // relative link
    ASSERT_TRUE(QFile::link(d.filePath("link1"), d.filePath("link2")));   // a link to the link

    const ReplaceResult r = atomicReplace(d.filePath("link2"), "through the links");
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(r.writtenPath, QFileInfo(target).canonicalFilePath());
    EXPECT_TRUE(S_ISLNK(lstatOf(d.filePath("link1")).st_mode));
    EXPECT_TRUE(S_ISLNK(lstatOf(d.filePath("link2")).st_mode));
    EXPECT_EQ(readAll(target), "through the links");
    EXPECT_EQ(modeOf(target), mode_t(0640));

    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    ASSERT_TRUE(atomicReplace(target, "direct"));
    EXPECT_EQ(readAll(target), "direct");
    EXPECT_EQ(modeOf(target), mode_t(0604));
    EXPECT_EQ(QDir(d.filePath("real")).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no temporary left
}

// A work file never follows a link: the file the link points to stays as it was. A link that
// points to nothing is refused for user files too.
TEST(AtomicReplace, WorkFilesRefuseLinks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString victim = d.filePath("victim.txt");
    put(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, d.filePath("work.txt")));
    const ReplaceResult r = atomicReplace(d.filePath("work.txt"), "planted", FileKind::Work);
    EXPECT_EQ(r.status, ReplaceResult::NotRegularFile);
    EXPECT_EQ(readAll(victim), "keep me");
    EXPECT_TRUE(S_ISLNK(lstatOf(d.filePath("work.txt")).st_mode));

    ASSERT_TRUE(QFile::link(d.filePath("missing/none.txt"), d.filePath("dangling")));
    EXPECT_FALSE(atomicReplace(d.filePath("dangling"), "x"));
    EXPECT_FALSE(QFileInfo::exists(d.filePath("missing")));
}

TEST(AtomicReplace, ModesOfNewFiles) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(atomicReplace(d.filePath("user.txt"), "u"));
    EXPECT_EQ(modeOf(d.filePath("user.txt")), mode_t(0666 & ~currentUmask()));
    const mode_t old = ::umask(0);   // even with no umask at all
    const ReplaceResult work = atomicReplace(d.filePath("work.txt"), "w", FileKind::Work);
    ::umask(old);
    ASSERT_TRUE(work);
    EXPECT_EQ(modeOf(d.filePath("work.txt")), mode_t(0600));
    EXPECT_EQ(readAll(d.filePath("work.txt")), "w");
}

// A failure while writing, or a folder that does not exist, leaves the destination as it was.
TEST(AtomicReplace, FailureKeepsTheOldContent) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString path = d.filePath("keep.txt");
    put(path, "old content");
    const ReplaceResult r = atomicReplace(path, [](QIODevice& out) {
        out.write("half of the ");
        return false;
    });
    EXPECT_EQ(r.status, ReplaceResult::Failed);
    EXPECT_EQ(readAll(path), "old content");
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(atomicReplace(d.filePath("no/such/folder.txt"), "x"));
    EXPECT_FALSE(atomicReplace(QString(), "x"));
}
