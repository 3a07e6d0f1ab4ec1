// checkedPrivateFolder: which folders may hold the program's temporary and work files.
#include "core/private_folder.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void chmodTo(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}
}  // namespace

TEST(PrivateFolder, AcceptsOwnFoldersByTheirCanonicalPath) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString canonical = QFileInfo(tmp.path()).canonicalFilePath();
    EXPECT_EQ(checkedPrivateFolder(tmp.path()), canonical);
    EXPECT_EQ(checkedPrivateFolder(tmp.path() + QStringLiteral("/./")), canonical);
    ASSERT_TRUE(QFile::link(tmp.path(), d.filePath("link")));
    EXPECT_EQ(checkedPrivateFolder(d.filePath("link")), canonical);
    // A folder readable by others but writable only by its owner qualifies.
    ASSERT_TRUE(d.mkdir("readable"));
    chmodTo(d.filePath("readable"), 0755);
    EXPECT_EQ(checkedPrivateFolder(d.filePath("readable")), canonical + QStringLiteral("/readable"));
    // A missing folder is made private, its missing parents too.
    EXPECT_TRUE(checkedPrivateFolder(d.filePath("new/scratch")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(d.filePath("new")));
    const QString made = madePrivateFolder(d.filePath("new/scratch"));
    EXPECT_EQ(made, canonical + QStringLiteral("/new/scratch"));
    EXPECT_EQ(modeOf(made), mode_t(0700));
}

TEST(PrivateFolder, RefusesFoldersOthersCanChange) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    struct Case { const char* folder; mode_t mode; };
    const Case cases[] = {
        {"world", 0777}, {"group", 0770}, {"sticky", 01777}, {"groupsticky", 01770},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(d.mkdir(c.folder));
        chmodTo(d.filePath(c.folder), c.mode);
        QString problem;
        EXPECT_TRUE(checkedPrivateFolder(d.filePath(c.folder), &problem).isEmpty()) << c.folder;
        EXPECT_FALSE(problem.isEmpty()) << c.folder;
    }
    // A private folder below one that others can write without the sticky bit: another user
    // could rename it away and put their own in its place.
    ASSERT_TRUE(d.mkpath("open/mine"));
    chmodTo(d.filePath("open"), 0777);
    chmodTo(d.filePath("open/mine"), 0700);
    EXPECT_TRUE(checkedPrivateFolder(d.filePath("open/mine")).isEmpty());
    // Below a sticky shared folder (as /tmp) it is fine.
    chmodTo(d.filePath("open"), 01777);
    EXPECT_FALSE(checkedPrivateFolder(d.filePath("open/mine")).isEmpty());
    // Not folders at all.
    QFile file(d.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(checkedPrivateFolder(d.filePath("file")).isEmpty());
    EXPECT_TRUE(checkedPrivateFolder(d.filePath("file/below")).isEmpty());
    EXPECT_TRUE(checkedPrivateFolder(QString()).isEmpty());
    // A folder of another user (only root can make one to try).
    if (::geteuid() == 0) {
        ASSERT_TRUE(d.mkdir("theirs"));
        chmodTo(d.filePath("theirs"), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(d.filePath("theirs")).constData(), 65534, 65534), 0);
        EXPECT_TRUE(checkedPrivateFolder(d.filePath("theirs")).isEmpty());
    }
}

TEST(PrivateFolder, DefaultTempFolderIsPrivate) {
    const QString dir = defaultTempFolder();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_EQ(modeOf(dir), mode_t(0700));
    EXPECT_EQ(checkedPrivateFolder(dir), dir);
}
