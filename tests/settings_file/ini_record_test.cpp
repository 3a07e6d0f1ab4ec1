// Tests of "Current Set   INIFile Record": head and tail go back byte for byte, recording
// twice gives the same bytes, links and modes are kept, and a failure leaves the old file.
#include "ini_fixture.h"
#include "app/settings_record.h"
#include "core/errors.h"

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

namespace {

using IniRecord = IniFixture;

// Recording puts the current settings between two parts kept from the old file: the head before
// the first [Main] and the tail from the [Comment] line on. The tests write a file, load it, run
// the INIFRc command and compare the bytes on disk. The load has to come first, since the command
// writes the values in memory. If the old file cannot be read or decoded, or the new one cannot be
// written, the disk stays as it was and StopSw holds an error code.
struct RoundTrip {
    const char* name;
    QByteArray bytes;
    QByteArray head;   // expected at the start of the recorded file
    QByteArray tail;   // expected at its end
};

// The byte order mark comes first, then two bytes for each UTF-16 unit. An expected tail has to
// drop the mark with mid(2), as it occurs only at the start of a file.
QByteArray utf16le(const QString& s) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

TEST_F(IniRecord, HeadAndTailGoBackByteForByteAndRecordingIsStable) {
    const QString jHead = QStringLiteral("%1=D\n; 設定ファイル\n");
    const QString jTail = QStringLiteral("[comment]\nx=y\nTmDfT=77\n日本語のメモ\n");
    // A second [main] and an unknown section stand in the body on purpose: the head must end at
    // the first [Main], and the rest up to the comment line is written anew.
    const QString body = QStringLiteral("[Main]\nTmDfT=200\n[Odd]\nOtCnt=9\n[main]\nTxFDr=%1:/Txt\n");
    const QString crlfTail = QStringLiteral("[Comment]\r\nnote=free text\r\n");
    const RoundTrip cases[] = {
        {"windows-31j, LF, head and lower-case tail", sjis(jHead + body + jTail), sjis(jHead), sjis(jTail)},
        {"utf-8, LF", (jHead + body + jTail).toUtf8(), jHead.toUtf8(), jTail.toUtf8()},
        {"utf-8, CR LF", QByteArray("%1=D\r\n[Main]\r\nTmDfT=200\r\n") + crlfTail.toUtf8(),
         QByteArray("%1=D\r\n"), crlfTail.toUtf8()},
        {"without [Main]", QByteArray("TmDfT=200\n[Comment]\nkeep\n"), QByteArray(), QByteArray("[Comment]\nkeep\n")},
        {"without [Comment]", QByteArray("%2=E\n[Main]\nTmDfT=200\n"), QByteArray("%2=E\n"),
         QByteArray("[File]\n\n[Comment]\n")},
        {"utf-16", utf16le(QStringLiteral("%1=D\r\n[Main]\r\nTmDfT=200\r\n[Comment]\r\nメモ\r\n")),
         utf16le(QStringLiteral("%1=D\r\n")), utf16le(QStringLiteral("[Comment]\r\nメモ\r\n")).mid(2)},
    };
    for (const RoundTrip& c : cases) {
        write(c.bytes);
        INILoad(wb());
        ASSERT_EQ(wb().m.StopSw, 0) << c.name;   // x=y and TmDfT=77 of the tail are never read
        EXPECT_EQ(wb().settings.cur.TmDfT, 200) << c.name;
        menu("INIFRc");
        EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("CurrentSet   INIFile Record")) << c.name;
        const QByteArray first = read();
        // The head and tail are compared as bytes, so a change of encoding or line ends would fail
        // even if the text read the same.
        EXPECT_TRUE(first.startsWith(c.head)) << c.name;
        EXPECT_TRUE(first.endsWith(c.tail)) << c.name;
        // The second round starts from the recorded file. Its bytes must be equal, or each
        // recording would add something, such as another blank line.
        INILoad(wb());
        EXPECT_EQ(wb().m.StopSw, 0) << c.name;
        menu("INIFRc");
        EXPECT_EQ(read(), first) << c.name;
    }
}

TEST_F(IniRecord, TheWrittenFileHoldsTheCurrentValues) {
    load(QStringLiteral("[Main]\nTmDfT=200\nFile3=/a/recent.qmx\n[Comment]\n"));
    wb().settings.cur.OtCnt = 77;
    // Numbers are written with 15 significant digits, which turns 0.30000000000000004 into 0.3.
    wb().settings.cur.ScrGX = 0.1 + 0.2;   // 0.30000000000000004
    wb().settings.cur.MmryA[12] = QStringLiteral("prog -x");
    wb().settings.cur.CmDv[2] = QStringLiteral("/dev/ttyUSB0");
    menu("INIFRc");
    const QString text = QString::fromUtf8(read());
    // The line ends on both sides make each text match whole lines, so OtCnt=77 cannot be found
    // inside OtCnt=770. The long entry also fixes the order of the keys and the blank line between
    // two sections. CmcBT is written in full here, while the displays show stars, because stars
    // could not be read back as its value.
    for (const char* line : {"\nOtCnt=77\n", "\nScrGX=0.3\n", "\nExctF12=prog -x\n", "\nCmcBT=3948106275\n",
                             "\nFile3=/a/recent.qmx\n", "\nXYPtC=2\nSsnCm=1\nCmDv2=/dev/ttyUSB0\n\n[Window]\nWndSt=0\n",
                             "\n[CrPtR]\nCrsR0=0\n", "\nTFClr=FF0000\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    // Read back, the file gives the same values.
    INILoad(wb());
    EXPECT_EQ(wb().settings.cur.OtCnt, 77);
    EXPECT_EQ(wb().settings.cur.MmryA[12], QStringLiteral("prog -x"));
    EXPECT_EQ(wb().settings.cur.CmDv[2], QStringLiteral("/dev/ttyUSB0"));
}

TEST_F(IniRecord, ExtremeNumbersRecordTheSameTwice) {
    // 1e400 is beyond the range of a double, -0 has a sign that must not be written, and the last
    // number has more digits than are kept. Each must settle in the first recording, so that the
    // second finds nothing left to change.
    load(QStringLiteral("[Main]\nPrUSp=1e400\nPrDSp=-0\nTFnSz=0.1234567890123456789\n[Comment]\n"));
    menu("INIFRc");
    const QByteArray first = read();
    EXPECT_FALSE(first.contains("e+")) << first.constData();
    EXPECT_TRUE(first.contains("\nPrDSp=0\n"));
    EXPECT_TRUE(first.contains("\nTFnSz=0.123456789012346\n"));
    INILoad(wb());
    menu("INIFRc");
    EXPECT_EQ(read(), first);
}

// The record has to go through the link to the real file. A new file put in the link's place would
// break the link and lose the mode of the target.
TEST_F(IniRecord, ALinkStaysALinkWithItsMode) {
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("[Main]\nTmDfT=200\n");
    t.close();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(QFile::link(target, wb().iniPath));
    INILoad(wb());
    menu("INIFRc");
    EXPECT_TRUE(QFileInfo(wb().iniPath).isSymLink());
    // Qt reports the rights of the current user in addition to the owner's, so two flags more come
    // back than were set.
    EXPECT_EQ(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile back(target);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The target had no [Printer] section before, so finding one shows that the new text arrived
    // there.
    EXPECT_TRUE(back.readAll().contains("[Printer]"));
}

// A file-size limit makes the write fail as a full disk would, also for root.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead. Only the soft limit is lowered, so the
    // destructor may raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(IniRecord, AFailedWriteLeavesTheFileAndSaysSo) {
    const QByteArray before("[Main]\nTmDfT=200\n[Comment]\nkeep me\n");
    write(before);
    INILoad(wb());
    {
        // The old file has 35 bytes and would fit, but a full set of settings is far longer than
        // 64, so the write breaks off partway. The block ends before the checks, so the limit does
        // not touch later writes.
        FileSizeLimit limit(64);
        menu("INIFRc");
    }
    // A file truncated first and written afterwards would be damaged by now, so the new text must
    // not replace the old before it is complete.
    EXPECT_EQ(read(), before);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None QMX.INI"));
    EXPECT_EQ(wb().f.Lbl[2].colour(), wb().f.Lbl2Clr);
    EXPECT_EQ(wb().m.StopSw, 53);
    EXPECT_EQ(wb().m.BsySw, 0);
}

TEST_F(IniRecord, RecordRefusesWhatItCannotWriteBackUnchanged) {
    // Bytes that are neither UTF-8 nor windows-31j, and a folder in the file's place.
    const QByteArray bad("[Main]\nTmDfT=200\n[Comment]\n\x81\n");
    write(bad);
    INILoad(wb());
    menu("INIFRc");
    EXPECT_EQ(read(), bad);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None QMX.INI"));
    EXPECT_EQ(wb().m.StopSw, 53);

    QFile::remove(wb().iniPath);
    menu("INIFRc");   // deleted before Record: its read fails and nothing is written
    EXPECT_FALSE(QFileInfo::exists(wb().iniPath));
    // A failed read gives 10000, while text that cannot be written back gives 53 as above.
    EXPECT_EQ(wb().m.StopSw, 10000);
    EXPECT_TRUE(wb().m.TxtM[0].contains(QStringLiteral("File not found")));
}

TEST_F(IniRecord, RecordNeedsTheProgramToEnd) {
    write("[Main]\n");
    // A running program blocks recording, and the short file must stay as it is, without even the
    // missing sections being added.
    wb().f.PgON = 1;
    menu("INIFRc");
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Program End Need"));
    EXPECT_EQ(read(), QByteArray("[Main]\n"));
}

TEST_F(IniRecord, AWindowStartCreatesAMissingFileAndCompletes) {
    // The folder "sub" does not exist yet, so the start has to make it before it can write the
    // file.
    const QString path = dir.filePath(QStringLiteral("sub/QMX.INI"));
    // The last argument allows a missing file to be created. The batch case below passes false and
    // expects neither a file nor an error.
    loadSettingsAtStartup(wb(), path, true);
    EXPECT_EQ(wb().iniPath, path);
    EXPECT_EQ(wb().m.StopSw, 0);
    const QByteArray made = read();
    // A new file has neither head nor tail to keep, so it begins with [Main] and ends with an
    // empty [Comment] section.
    EXPECT_TRUE(made.startsWith("[Main]\nTxFDr="));
    EXPECT_TRUE(made.endsWith("\n[Comment]\n"));
    // The folder defaults: home (not portable); TmpDr the private cache folder.
    EXPECT_EQ(wb().settings.cur.PrgDr, QDir::homePath());
    EXPECT_NE(wb().settings.cur.TmpDr, QDir::homePath());
    // A batch start never creates one.
    TestBench other;
    const QString none = dir.filePath(QStringLiteral("none/QMX.INI"));
    loadSettingsAtStartup(other.wb(), none, false);
    EXPECT_FALSE(QFileInfo::exists(none));
    EXPECT_EQ(other.wb().m.StopSw, 0);
    EXPECT_EQ(other.wb().settings.cur.OtCnt, 500);
}

}  // namespace
