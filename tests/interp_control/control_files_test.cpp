// The J file and directory words against a temporary folder: each operation, its message,
// tmp, the failures that set tmp = 0 and go on, and the limits of the delete word.
#include "core/path_check.h"
#include "support/test_bench.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each test gets its own object, and with it an empty folder that is removed at the end and a
// workbench with no earlier runs. path() keeps the test files below that folder.
class ControlFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no word is run on paths without a
    // folder behind them.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // The file is closed on return, so a run that follows sees its bytes. Folders in the name must
    // exist already. ASSERT ends only this helper; the calling test goes on.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // The marker tells a missing file from an empty one, so a comparison with the expected
        // bytes fails when the file is gone.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // J12 = target (quoted and with a size mark, as users keep paths), J3 = the source (N0 = 3).
    RunResult run(const QString& program, const QString& target, const QString& source = QString()) {
        // The three memories are set anew in each call, and a call without a source empties J3. A
        // test that needs another N0 has to fill the memories itself and call bench.run().
        bench.wb().m.MmryJ[12] = QStringLiteral(" \"") + target + QStringLiteral("\" ");
        bench.wb().m.MmryJ[3] = source;
        bench.wb().m.MmryN[0] = 3;
        return bench.run(program);
    }
    QTemporaryDir dir;
    TestBench bench;
};
}  // namespace

TEST_F(ControlFiles, LengthShowAndFailuresGoOn) {
    write(QStringLiteral("a.bin"), "12345");
    RunResult r = run(QStringLiteral("%JFB12 "), path(QStringLiteral("a.bin")));
    EXPECT_EQ(r.tmp, 5);
    EXPECT_EQ(bench.wb().m.TmpD[1], 1);   // tmp was 1 at the start of the word
    EXPECT_EQ(bench.wb().f.Lbl[4].text(), QStringLiteral("5[B]"));
    EXPECT_EQ(r.status, path(QStringLiteral("a.bin")));
    r = run(QStringLiteral("%J**12 "), path(QStringLiteral("a.bin")));
    EXPECT_EQ(r.status, QStringLiteral("5[B]  ") + path(QStringLiteral("a.bin")));
    EXPECT_EQ(r.tmp, 1);
    // Missing files: tmp = 0, "None File", and the run goes on.
    for (const char* word : {"%JFB12 ", "%J**12 ", "%JFD12 ", "%JFL12T1 ", "%JFL12B0 "}) {
        // Only a tmp of 0 after the failed word lets +7= give 7, which is printed once by the '
        // and once at the end of the run.
        r = run(QString::fromLatin1(word) + QStringLiteral("+7='"), path(QStringLiteral("missing")));
        EXPECT_EQ(r.transcript(), QStringLiteral(" 7 | 7 ")) << word;
        EXPECT_EQ(r.stopSw, 0) << word;
    }
    r = run(QStringLiteral("%JFD12 "), path(QStringLiteral("missing")));
    EXPECT_EQ(r.status, QStringLiteral("None File"));
    EXPECT_EQ(r.tmp, 0);
    EXPECT_EQ(bench.wb().m.PgCtl[150], 2);
}

TEST_F(ControlFiles, CopyOverwritesAndRenamesRefuseAnExistingDestination) {
    write(QStringLiteral("src.txt"), "new");
    write(QStringLiteral("dst.txt"), "old");
    // The copy goes from J3, found through N0, to J12, the number in the word. The destination
    // exists, hence the (OverWrite) in the message.
    RunResult r = run(QStringLiteral("%JFC12 "), path(QStringLiteral("dst.txt")), path(QStringLiteral("src.txt")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(read(QStringLiteral("dst.txt")), QByteArray("new"));
    EXPECT_EQ(r.status, path(QStringLiteral("src.txt")) + QStringLiteral("     ") + path(QStringLiteral("dst.txt")) +
                            QStringLiteral(" Copy  (OverWrite)"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no temporary file left behind
    // A missing source leaves the destination as it was.
    r = run(QStringLiteral("%JFC12 "), path(QStringLiteral("dst.txt")), path(QStringLiteral("none")));
    EXPECT_EQ(r.tmp, 0);
    EXPECT_EQ(r.status, QStringLiteral("None File"));
    // The missing source has to be noticed before the destination is emptied or replaced, or the
    // "new" of the first copy would be lost.
    EXPECT_EQ(read(QStringLiteral("dst.txt")), QByteArray("new"));

    r = run(QStringLiteral("%JFN12 "), path(QStringLiteral("dst.txt")), path(QStringLiteral("src.txt")));
    EXPECT_EQ(r.tmp, 0);   // the destination exists
    EXPECT_EQ(read(QStringLiteral("src.txt")), QByteArray("new"));
    r = run(QStringLiteral("%JFN12 "), path(QStringLiteral("moved.txt")), path(QStringLiteral("src.txt")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(r.status, QStringLiteral("FileName ") + path(QStringLiteral("moved.txt")) + QStringLiteral("   Convert"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src.txt"))));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d1")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d2")));
    // Both folders are empty. A plain POSIX rename would replace the empty d2 without an error, so
    // the word has to look for the destination itself.
    r = run(QStringLiteral("%JDN12 "), path(QStringLiteral("d2")), path(QStringLiteral("d1")));
    EXPECT_EQ(r.tmp, 0);   // an empty destination folder is not replaced either
    EXPECT_EQ(r.status, QStringLiteral("None Directory"));
    r = run(QStringLiteral("%JDN12 "), path(QStringLiteral("d3")), path(QStringLiteral("d1")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(r.status, QStringLiteral("DirectoryName  ") + path(QStringLiteral("d3")) + QStringLiteral("   Convert"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("d3"))).isDir());
}

TEST_F(ControlFiles, MakeAndRemoveDirectories) {
    RunResult r = run(QStringLiteral("%JMD12 "), path(QStringLiteral("new")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(r.status, path(QStringLiteral("new")) + QStringLiteral(" Make"));
    r = run(QStringLiteral("%JMD12 "), path(QStringLiteral("new")));
    EXPECT_EQ(r.status, QStringLiteral("None File"));
    write(QStringLiteral("new/keep"), "x");
    r = run(QStringLiteral("%JRD12 "), path(QStringLiteral("new")));
    EXPECT_EQ(r.status, QStringLiteral("None Directory"));   // not empty: kept
    EXPECT_EQ(read(QStringLiteral("new/keep")), QByteArray("x"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("new/keep"))));
    r = run(QStringLiteral("%JRD12 "), path(QStringLiteral("new")));
    EXPECT_EQ(r.status, path(QStringLiteral("new")) + QStringLiteral(" Delete"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("new"))));
}

TEST_F(ControlFiles, DeleteTouchesOnlyMatchingFilesOfOneFolder) {
    write(QStringLiteral("a.dat"), "1");
    write(QStringLiteral("b.dat"), "2");
    write(QStringLiteral("c.txt"), "3");
    // The folder x.dat matches *.dat by its name and holds a matching file further down, so it
    // shows both that folders are passed over and that the delete does not go down into them.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x.dat/sub")));
    write(QStringLiteral("x.dat/sub/d.dat"), "4");
    RunResult r = run(QStringLiteral("%JFD12 "), path(QStringLiteral("*.dat")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(r.status, path(QStringLiteral("*.dat")) + QStringLiteral(" Delete"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.dat"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("b.dat"))));
    EXPECT_EQ(read(QStringLiteral("c.txt")), QByteArray("3"));
    EXPECT_EQ(read(QStringLiteral("x.dat/sub/d.dat")), QByteArray("4"));
    // Refused: an empty pattern, a bare root, the root folder, a pattern in a folder part.
    for (const QString& p : {path(QString()), QStringLiteral("/"), QStringLiteral("/*"), QString(),
                             path(QStringLiteral("*/d.dat")), path(QStringLiteral("x.dat"))}) {
        // The patterns go to the real word, with the real root among them, so the refusal must
        // come before anything is removed. The last one has no wildcard but names a folder, and
        // the delete word takes only files.
        r = run(QStringLiteral("%JFD12 "), p);
        EXPECT_EQ(r.tmp, 0) << p.toStdString();
        EXPECT_EQ(r.status, QStringLiteral("None File")) << p.toStdString();
    }
    EXPECT_EQ(read(QStringLiteral("c.txt")), QByteArray("3"));
    EXPECT_EQ(read(QStringLiteral("x.dat/sub/d.dat")), QByteArray("4"));
    r = run(QStringLiteral("%JFD12 "), path(QStringLiteral("*.*")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.txt"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x.dat"))).isDir());
}

TEST_F(ControlFiles, SaveAndLoadTheStores) {
    Workbench& wb = bench.wb();
    // 8 + 2 + 8 characters, with the line end kept as two bytes, give the 18[B] reported when the
    // file is loaded.
    wb.m.TxtM[1] = QStringLiteral("line one\r\nline two");
    RunResult r = run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("t.txt")));
    EXPECT_EQ(r.status, QStringLiteral("[TxtM1] ") + path(QStringLiteral("t.txt")) + QStringLiteral(" Save"));
    EXPECT_EQ(wb.m.TxtMF[1], path(QStringLiteral("t.txt")));
    r = run(QStringLiteral("%JFL12T3 "), path(QStringLiteral("t.txt")));
    EXPECT_EQ(wb.m.TxtM[3], wb.m.TxtM[1]);
    EXPECT_EQ(r.status, QStringLiteral("18[B]"));
    EXPECT_EQ(wb.f.Lbl[4].text(), path(QStringLiteral("t.txt")) + QStringLiteral(" (TxtM3)"));

    // The length is given to QByteArray because the data starts with a zero byte; read as a C
    // string it would be empty. Slot 2 is saved and slot 0 loaded, so the bytes found there must
    // have come through the file.
    wb.m.BnryM[2] = Module::BinaryMemory{QByteArray("\x00\x01\xff", 3), 3, 1, QString()};
    r = run(QStringLiteral("%JFS12B2 "), path(QStringLiteral("b.bin")));
    EXPECT_EQ(r.status, QStringLiteral("[BnryM2] ") + path(QStringLiteral("b.bin")) + QStringLiteral("  Save"));
    r = run(QStringLiteral("%JFL12B0 "), path(QStringLiteral("b.bin")));
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt, QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(wb.m.BnryM[0].BnryMLn, 3);
    EXPECT_EQ(wb.m.BnryM[0].BnryMSw, 1);
    EXPECT_EQ(r.status, QStringLiteral("3[B]  ") + path(QStringLiteral("b.bin")));

    wb.f.BxTxD->setText(QStringLiteral("data"));
    r = run(QStringLiteral("%JFS12DT %DC %JFL12DT "), path(QStringLiteral("d.txt")));
    EXPECT_EQ(wb.f.BxTxD->text(), QStringLiteral("data"));
    EXPECT_EQ(wb.f.DtFNm, path(QStringLiteral("d.txt")));

    // A folder that cannot be written: tmp = 0, the run goes on, nothing is created.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    QFile::setPermissions(path(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root may write in spite of the permission bits, so the refusal cannot be tested under that
    // user.
    if (geteuid() != 0) {
        r = run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("ro/t.txt")));
        EXPECT_EQ(r.tmp, 0);
        EXPECT_EQ(r.status, QStringLiteral("None File"));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ro/t.txt"))));
    }
    // With write permission back, the removal of the test folder can also clear a file that a
    // failed check left in here.
    QFile::setPermissions(path(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ControlFiles, WordErrors) {
    struct Case { const char* program; const char* first; };
    // 22001 and 2051 are one above the highest index of J and N. The number of twenty nines does
    // not fit in 64 bits and must still end in the range message, not wrap to a valid index. T0 is
    // refused although B0 is a valid slot.
    const Case cases[] = {
        {"%JXX1 ", "%J_ "},
        {"%JFD ", "%JFD_ "},
        {"%JFDx ", "%JFD_ "},
        {"%JFD1x ", "%JFD_ "},
        {"%JFD22001 ", "%  Extent Over   JX  0 <= X <= 22000 "},
        {"%JFD99999999999999999999 ", "%  Extent Over   JX  0 <= X <= 22000 "},
        {"%JFDN2051 ", "%  Extent Over   NX  0 <= X <= 2050 "},
        {"%JFS12QQ ", "%JFS_ "},
        {"%JFL12T0 ", "%JFL_ "},
        {"%JFLTx12 ", "%JFL_ "},
        {"%JFL12Pq ", "%JFL_ "},
        {"%JFL12 ", "%JFL_ "},
        {"%JFL1 ", "%JFL_ "},
    };
    for (const Case& c : cases) {
        write(QStringLiteral("f"), "x");
        RunResult r = run(QString::fromUtf8(c.program), path(QStringLiteral("f")));
        ASSERT_GE(r.printed.size(), 1) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        // An error in the word stops the run, unlike a failed file operation, which leaves stopSw
        // at 0.
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
    // Loading the program box is refused during a run; N0 outside the J memories.
    RunResult r = run(QStringLiteral("%JFL12Tx "), path(QStringLiteral("f")));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("Invalid [Program in Process] "));
    // Filled by hand, as run() would put N0 back to 3. The value is one above the last J index, so
    // the word fails on its source.
    bench.wb().m.MmryN[0] = 22001;
    bench.wb().m.MmryJ[12] = path(QStringLiteral("f"));
    r = bench.run(QStringLiteral("%JFC12 "));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("%  Extent Over   JX  0 <= X <= 22000 "));
    // Indirect index through N: J[N7].
    bench.wb().m.MmryN[7] = 12;
    // N7 leads to J12 and thus to the file f with its one byte "x", hence a length of 1.
    r = bench.run(QStringLiteral("%JFBN7 "));
    EXPECT_EQ(r.tmp, 1);
}

// The protected folders in every spelling. A folder tree inside the test folder stands in for
// the root and the home folder (given to the check as protected folders), so that a delete
// that got through could only reach files of the test folder.
TEST_F(ControlFiles, ProtectedFoldersInEverySpelling) {
    const QString root = path(QStringLiteral("root"));
    for (const char* folder : {"root/home", "root/lib", "root/D/E"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
    for (const char* file : {"root/a.txt", "root/.hidden", "root/home/h.txt", "root/D/d.txt"})
        write(QString::fromLatin1(file), "keep");
    ASSERT_TRUE(QFile::link(root, path(QStringLiteral("root/D/up"))));   // a link to the stand-in root
    bench.wb().extraProtectedFolders = {root, root + QStringLiteral("/home"), root + QStringLiteral("/lib")};
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("root/D/E"))));

    const QStringList deletes = {
        root + QStringLiteral("/D/../*"), root + QStringLiteral("/./*"), root + QStringLiteral("/D/./../*"),
        root + QStringLiteral("//D/..//*.*"), root + QStringLiteral("/D/up/*"), root + QStringLiteral("/D/up/.*"),
        QStringLiteral("../../*"), QStringLiteral("../up/*"), root + QStringLiteral("/home/../home/*"),
        root + QStringLiteral("/D/up/home/h.txt"),
    };
    for (const QString& p : deletes) {
        const RunResult r = run(QStringLiteral("%JFD12 "), p);
        EXPECT_EQ(r.tmp, 0) << p.toStdString();
        EXPECT_EQ(r.status, QStringLiteral("None File")) << p.toStdString();
    }
    // Removing or renaming a protected folder, or one that holds one, is refused too.
    const struct { const char* word; QString target; QString source; } moves[] = {
        {"%JRD12 ", root + QStringLiteral("/D/../lib"), QString()},
        {"%JRD12 ", QStringLiteral("../../lib/"), QString()},
        {"%JDN12 ", path(QStringLiteral("moved")), root + QStringLiteral("/D/..")},
        {"%JDN12 ", path(QStringLiteral("moved")), root + QStringLiteral("/D/up/lib")},
        {"%JDN12 ", path(QStringLiteral("moved")), QStringLiteral("../../home")},
    };
    // root/lib is empty, so an ordinary remove would succeed and only the protection stands in its
    // way. root/D/.. is root itself, which also holds the other two.
    for (const auto& m : moves) {
        const RunResult r = run(QString::fromLatin1(m.word), m.target, m.source);
        EXPECT_EQ(r.tmp, 0) << m.word << m.target.toStdString();
        EXPECT_EQ(r.status, QStringLiteral("None Directory")) << m.word << m.target.toStdString();
    }
    ASSERT_TRUE(QDir::setCurrent(oldCurrent));
    for (const char* file : {"root/a.txt", "root/.hidden", "root/home/h.txt", "root/D/d.txt"})
        EXPECT_EQ(read(QString::fromLatin1(file)), QByteArray("keep")) << file;
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("root/lib"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("moved"))));
    // A folder that is not protected is still deleted in, by any spelling.
    const RunResult r = run(QStringLiteral("%JFD12 "), root + QStringLiteral("/D/E/../*.txt"));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("root/D/d.txt"))));
}

// The real root and home folder, asked of the check alone (nothing is deleted here).
TEST(PathCheck, RootAndHomeInEverySpelling) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), tmp.filePath(QStringLiteral("to-root"))));
    ASSERT_TRUE(QFile::link(QDir::homePath(), tmp.filePath(QStringLiteral("to-home"))));
    // More steps up than the folder is deep: a .. at the root stays at the root.
    const QString dotsToRoot = tmp.path() + QString(QStringLiteral("/..")).repeated(40);
    for (const QString& p : {QStringLiteral("/"), QStringLiteral("/.."), QStringLiteral("/./"), QStringLiteral("//"),
                             QStringLiteral("/tmp/.."), dotsToRoot, tmp.filePath(QStringLiteral("to-root")),
                             tmp.filePath(QStringLiteral("to-root/.")), QDir::homePath() + QStringLiteral("/."),
                             tmp.filePath(QStringLiteral("to-home")), QDir::homePath() + QStringLiteral("/../") +
                                                                         QFileInfo(QDir::homePath()).fileName()}) {
        // With an empty list only the built-in root and home folder count. A protected folder also
        // counts as holding one, so both questions get the same answer here.
        EXPECT_TRUE(isProtectedFolder(p, {})) << p.toStdString();
        EXPECT_TRUE(holdsProtectedFolder(p, {})) << p.toStdString();
    }
    EXPECT_FALSE(isProtectedFolder(tmp.path() + QStringLiteral("/./"), {}));
    // to-root and to-home lie in this folder, yet links do not make it a holder of what they point
    // to.
    EXPECT_FALSE(holdsProtectedFolder(tmp.path(), {}));
    EXPECT_TRUE(holdsProtectedFolder(QFileInfo(tmp.path()).canonicalPath(), {tmp.path()}));   // its parent holds it
    EXPECT_TRUE(isProtectedFolder(tmp.filePath(QStringLiteral("missing")), {}));   // not resolvable: not acted on
}

// A save or copy onto something that is not a regular file is refused and leaves it as it
// was; onto a link it writes the link's target and keeps the link.
TEST_F(ControlFiles, SavesReplaceOnlyRegularFiles) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("to-fifo"))));
    write(QStringLiteral("src.txt"), "source");
    bench.wb().m.TxtM[1] = QStringLiteral("text");
    for (const char* name : {"fifo", "to-fifo", "folder"}) {
        // An ordinary open for writing on a fifo without a reader blocks, so the kind of the
        // target has to be checked before it is opened. to-fifo shows that the check follows the
        // link. The source is a readable file throughout, so only the target can cause the
        // refusal.
        for (const char* word : {"%JFS12T1 ", "%JFS12DT ", "%JFS12B0 ", "%JFC12 "}) {
            const RunResult r = run(QString::fromLatin1(word), path(QString::fromLatin1(name)),
                                    path(QStringLiteral("src.txt")));
            EXPECT_EQ(r.status, QStringLiteral("None File")) << word << name;
            EXPECT_EQ(r.stopSw, 0) << word << name;
            EXPECT_EQ(r.tmp, 0) << word << name;
        }
    }
    struct stat st {};
    // A save that writes a new file and moves it into place would leave a regular file here,
    // without any error.
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("to-fifo"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder"))).isDir());

    write(QStringLiteral("target.txt"), "old");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target.txt")), path(QStringLiteral("link.txt"))));
    // Moving a new file onto the link's own path would replace the link and leave "old" in
    // target.txt; the name has to be resolved first.
    RunResult r = run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("link.txt")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(read(QStringLiteral("target.txt")), QByteArray("text"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    r = run(QStringLiteral("%JFC12 "), path(QStringLiteral("link.txt")), path(QStringLiteral("src.txt")));
    EXPECT_EQ(r.tmp, 1);
    EXPECT_EQ(read(QStringLiteral("target.txt")), QByteArray("source"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
}
