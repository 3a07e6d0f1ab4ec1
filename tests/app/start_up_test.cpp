// Start-up with a command-line file, on fake services: the preset each type asks for, what is
// loaded, shown or played, where QMXFLoadSt ends, the lines that name no usable file, and
// the texts of the activation.
#include "app/activation.h"
#include "app/command_line.h"
#include "app/start_up.h"
#include "host/engine_host.h"
#include "host/fake_engine.h"
#include "interp/control_words_desktop.h"
#include "support/test_bench.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Gives each test a temporary folder with its own settings file, a fresh workbench and a fake
// desktop that records the programs started. A test writes its files, may replace the settings
// file through writeIni(), then calls start() and reads the outcome from the workbench. Tests that
// go through many command lines build a bench for each one and share only the folder and the
// settings file.
class CommandLineStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        installEngineHost(wb());
        setControlDesktop(wb(), &desktop);
        ini = dir.filePath(QStringLiteral("QMX.INI"));
        writeIni(QString());
    }
    // desktop is declared after bench and so destroyed before it; taking it off here keeps the
    // workbench from holding a dead pointer.
    void TearDown() override { setControlDesktop(wb(), nullptr); }

    Workbench& wb() { return bench.wb(); }
    // The lines land inside [Main], straight after TmpDr, and each must end with a line feed, or
    // the [File] heading would run on from the last one. "WndSt=2\n", for example, becomes the
    // third line of the file. A call replaces the whole file, so it drops the lines of an earlier
    // call and must come before the start that is to read them.
    void writeIni(const QString& lines) {
        write(ini, (QStringLiteral("[Main]\nTmpDr=") + dir.path() + u'\n' + lines +
                    QStringLiteral("[File]\nFile0=0 ") + dir.path() + QStringLiteral("/recent.txt  T\n[Comment]\n"))
                       .toUtf8());
    }
    // ASSERT_TRUE returns without a value, so it needs a void function; file() leaves the writing
    // to this one for that reason. The QFile closes as it goes out of scope, so the bytes are in
    // the file before a start reads it.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The default text has a bare line feed, which the program box shows as CR LF: "1+2=\n'" is
    // expected as "1+2=\r\n'".
    QString file(const QString& name, const QByteArray& bytes = "1+2=\n'") {
        const QString path = dir.filePath(name);
        write(path, bytes);
        return path;
    }
    QString picture(const QString& name) {
        const QString path = dir.filePath(name);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    // run and preset stand for the separate options, as opposed to the marks "*" and "5#" inside
    // the arguments; -10 means that no preset was given. A test may start twice on the same
    // workbench, and the settings file is then named afresh.
    void start(const QStringList& arguments, bool run = false, int preset = -10) {
        StartUpOptions options;
        options.iniOption = ini;
        options.createMissingIni = false;
        options.commandLine = readCommandLine(arguments, run, preset);
        FMainLoad(wb(), options);
    }
    int lastPreset() { return wb().settings.cur.WndSt; }
    FakeServices& fakes() { return bench.fakes(); }

    QTemporaryDir dir;
    QString ini;
    TestBench bench;
    FakeControlDesktop desktop;
};

TEST_F(CommandLineStart, ATextWithTheRunMarkLoadsStandardAndRunsWhenTheBoxTakesTheFocus) {
    const QString path = file(QStringLiteral("a.txt"), "3+4=\n'");
    // The fake engine records its calls, which shows when the program runs: none after the start,
    // one after the first focus, and still one after the second.
    FakeEngine engine(wb());
    start({path, QStringLiteral("*")});
    EXPECT_EQ(lastPreset(), 0);
    EXPECT_EQ(wb().settings.cur.WndSt, 0);
    EXPECT_EQ(wb().f.TFX->text(), QStringLiteral("3+4=\r\n'"));
    // 2 means that the text is loaded and its run waits for the focus; commandLineRunOnFocus()
    // sets it back to 0, which is why its second call returns false.
    EXPECT_EQ(wb().f.QMXFLoadSt, 2);
    EXPECT_EQ(wb().f.LdCmmndStrng, path);
    EXPECT_EQ(wb().f.dirs.TxFOpnDr, dir.path() + u'/');
    EXPECT_TRUE(engine.calls.empty());   // nothing runs before the focus
    EXPECT_TRUE(commandLineRunOnFocus(wb()));
    EXPECT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(wb().f.QMXFLoadSt, 0);
    EXPECT_TRUE(wb().f.Lbl[3].text().startsWith(QStringLiteral("PgEnd (DLL)"))) << wb().f.Lbl[3].text().toStdString();
    EXPECT_FALSE(commandLineRunOnFocus(wb()));   // once only
    EXPECT_EQ(engine.calls.size(), 1u);
}

TEST_F(CommandLineStart, EachTypeTakesItsPresetAndItsOpening) {
    // The settings file asks for preset 2, so a 4, 1 or 0 in the table shows that the file type
    // overrode it. The player line holds a program and an option, which must arrive apart, with
    // the media path after them.
    writeIni(QStringLiteral("WndSt=2\nMdPyP=/opt/player --fullscreen\n"));
    struct Case {
        const char* name;
        QStringList args;
        int preset;          // the preset laid out
        const char* tfx;     // the program box afterwards
        bool played;         // the outer player got (program, [--fullscreen, path])
        int loadSt;          // QMXFLoadSt after the start
    };
    const QString txt = file(QStringLiteral("a.txt"));
    const QString other = file(QStringLiteral("b.qmx"));
    // QFile makes no folders, so each one must exist before file() writes into it.
    QDir(dir.path()).mkdir(QStringLiteral("x.y"));
    const QString dotted = file(QStringLiteral("x.y/readme"));   // a dot only in the folder: type -10
    QDir(dir.path()).mkdir(QStringLiteral("my.dir"));
    const QString inDotDir = file(QStringLiteral("my.dir/c.txt"));
    const QString video = file(QStringLiteral("v.mp4"), "media");
    const QString sound = file(QStringLiteral("s.wav"), "media");
    const QString mp3 = file(QStringLiteral("m.mp3"), "media");
    // A text takes preset 4 unless one is asked for, so the 2 of "--run --preset" comes from the
    // option. Video and sound ignore the "3#" and take 1 and 0, while mp3 follows it and gives 3.
    // The run mark leaves 2 in the last column for .txt but 0 for .qmx.
    const Case cases[] = {
        {"txt", {txt}, 4, "1+2=\r\n'", false, 0},
        {"txt with preset and run", {txt, QStringLiteral("*"), QStringLiteral("5#")}, 5, "1+2=\r\n'", false, 2},
        {"txt, marks in one argument", {txt + QStringLiteral(" * 3#")}, 3, "1+2=\r\n'", false, 2},
        {"txt, --run --preset", {txt}, 2, "1+2=\r\n'", false, 2},
        {"other text", {other, QStringLiteral("*")}, 4, "1+2=\r\n'", false, 0},
        {"dotted folder", {inDotDir}, 4, "1+2=\r\n'", false, 0},
        {"no suffix: the preset falls back to Standard", {dotted}, 0, "", false, 0},
        {"video", {video, QStringLiteral("3#")}, 1, "", true, 0},
        {"sound", {sound, QStringLiteral("3#")}, 0, "", true, 0},
        {"mp3 as asked", {mp3, QStringLiteral("3#")}, 3, "", true, 0},
        {"mp3 without preset: Standard", {mp3}, 0, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBench b;
        installEngineHost(b.wb());
        FakeControlDesktop d;
        setControlDesktop(b.wb(), &d);
        StartUpOptions options;
        options.iniOption = ini;
        options.createMissingIni = false;
        // The case is picked out by its name, so the string here and the one in the table must
        // stay equal; otherwise it would start without the run option and preset 2.
        const bool explicitForms = QLatin1String(c.name) == QLatin1String("txt, --run --preset");
        options.commandLine = readCommandLine(c.args, explicitForms, explicitForms ? 2 : -10);
        FMainLoad(b.wb(), options);
        EXPECT_EQ(b.wb().settings.cur.WndSt, c.preset);
        EXPECT_EQ(b.wb().f.TFX->text(), QString::fromUtf8(c.tfx));
        EXPECT_EQ(b.wb().f.QMXFLoadSt, c.loadSt);
        // The status shows the arguments joined with blanks, marks included, as in "a.txt * 5#"
        // after the folder; the separate options do not appear in it.
        EXPECT_EQ(b.wb().f.Lbl[3].text(), c.args.join(u' '));
        if (c.played) {
            // This must stop the test on a mismatch, because the next lines index the first entry.
            ASSERT_EQ(d.started.size(), 1);
            EXPECT_EQ(d.started[0].program, QStringLiteral("/opt/player"));
            EXPECT_EQ(d.started[0].arguments, (QStringList{QStringLiteral("--fullscreen"), QFileInfo(c.args[0]).absoluteFilePath()}));
            EXPECT_EQ(b.wb().f.dirs.PcFOpnNm, QFileInfo(c.args[0]).fileName());
        } else {
            EXPECT_TRUE(d.started.isEmpty());
        }
        setControlDesktop(b.wb(), nullptr);
    }
}

TEST_F(CommandLineStart, APictureOpensInTheAddedBoxAndADatabaseWaitsForTheActivation) {
    const QString bmp = picture(QStringLiteral("p.bmp"));
    start({bmp, QStringLiteral("5#")});
    EXPECT_EQ(lastPreset(), 5);
    EXPECT_EQ(wb().f.AddPctrFName, QFileInfo(bmp).absoluteFilePath());
    EXPECT_EQ(wb().f.LoadAddPctr, 1);
    EXPECT_TRUE(wb().f.TFX->text().isEmpty());   // never opened as text
    EXPECT_EQ(wb().f.QMXFLoadSt, 0);

    TestBench b;
    installEngineHost(b.wb());
    // The file has no bytes, so there is no header from which the type 107 could be read.
    const QString db = file(QStringLiteral("d.sqlite"), QByteArray());
    StartUpOptions options;
    options.iniOption = ini;
    options.createMissingIni = false;
    options.commandLine = readCommandLine({db});
    FMainLoad(b.wb(), options);
    EXPECT_EQ(b.wb().settings.cur.WndSt, 0);
    // The start leaves the window's name, the type and the path in the workbench; FMainActivate()
    // looks at the same LstFrm.
    EXPECT_EQ(b.wb().f.LstFrm, QStringLiteral("FDtBs"));
    EXPECT_EQ(b.wb().f.DBFTyp, 107);
    EXPECT_EQ(b.wb().f.dirs.DBFPth, QFileInfo(db).absoluteFilePath());
    EXPECT_EQ(b.wb().f.QMXFLoadSt, 0);
    EXPECT_TRUE(b.wb().f.TFX->text().isEmpty());
}

TEST_F(CommandLineStart, LinesThatNameNoUsableFileLoadNothingAndTheStartCompletes) {
    // With preset 2 in the settings file, a 2 in the table means that the failed line left the
    // user's own preset in force. A lone "5#" still lays out 5, and the "9#" ends at 0, not at 2.
    writeIni(QStringLiteral("WndSt=2\n"));
    // The folder carries a text suffix, so its name alone looks like a usable file.
    const QString folder = dir.filePath(QStringLiteral("folder.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    const QString spaced = file(QStringLiteral("a b.txt"));
    const QString marked = file(QStringLiteral("!x#1.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    struct Case {
        const char* name;
        QStringList args;
        // Compared only where tfx is empty; for a text that loads, the status must end with ".txt"
        // instead.
        const char* lbl2;
        int preset;
        const char* tfx;
    };
    const Case cases[] = {
        {"missing", {missing, QStringLiteral("*")}, "None File", 2, ""},
        {"folder", {folder}, "None File", 2, ""},
        {"empty", {QString()}, "", 2, ""},
        {"run mark alone", {QStringLiteral("*")}, "None File", 2, ""},
        {"preset mark alone", {QStringLiteral("5#")}, "", 5, ""},
        {"preset 9", {missing, QStringLiteral("9#")}, "None File", 0, ""},
        {"100 kB", {QString(100000, u'a') + QStringLiteral(".txt")}, "None File", 2, ""},
        {"not UTF-8", {QString::fromLocal8Bit("\xff\xfe.txt")}, "None File", 2, ""},
        {"quotes and blanks in one argument", {QStringLiteral("  \"'") + spaced + QStringLiteral("'\"  ")}, "", 4, "1+2=\r\n'"},
        {"a name with marks in it, as it stands", {marked}, "", 4, "1+2=\r\n'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBench b;
        installEngineHost(b.wb());
        StartUpOptions options;
        options.iniOption = ini;
        options.createMissingIni = false;
        options.commandLine = readCommandLine(c.args);
        FMainLoad(b.wb(), options);
        if (*c.tfx)   // a text loaded: the status shows its file
            EXPECT_TRUE(b.wb().f.Lbl[2].text().endsWith(QStringLiteral(".txt"))) << b.wb().f.Lbl[2].text().toStdString();
        else
            EXPECT_EQ(b.wb().f.Lbl[2].text(), QString::fromUtf8(c.lbl2));
        EXPECT_EQ(b.wb().settings.cur.WndSt, c.preset);
        EXPECT_EQ(b.wb().f.TFX->text(), QString::fromUtf8(c.tfx));
        EXPECT_EQ(b.wb().f.QMXFLoadSt, 0);
        // These states must all be back at 0, so that a failed line leaves no pending load, stop
        // or busy mark behind.
        EXPECT_EQ(b.wb().f.LdDlPgSt, 0);
        EXPECT_EQ(b.wb().m.StopSw, 0);
        EXPECT_EQ(b.wb().m.BsySw, 0);
    }
    if (geteuid() != 0) {   // root reads every file
        const QString locked = file(QStringLiteral("locked.txt"));
        // With write permission alone the file exists but cannot be opened for reading, and it
        // must be reported like a missing one.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        start({locked});
        EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None File"));
        EXPECT_EQ(wb().f.QMXFLoadSt, 0);
    }
}

TEST_F(CommandLineStart, AMediaPlayerThatIsEmptyOrMissingIsSaidInTheStatusLine) {
    const QString video = file(QStringLiteral("v.avi"), "media");
    writeIni(QStringLiteral("MdPyP=\"\"\n"));   // an empty value keeps the default; quotes give none
    start({video});
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None Path for MediaPlayer"));
    EXPECT_TRUE(desktop.started.isEmpty());
    // The video's preset is laid out even though no player could be started.
    EXPECT_EQ(lastPreset(), 1);

    // A player that is not there, started for real: the reason is said.
    writeIni(QStringLiteral("MdPyP=/nonexistent/player\n"));
    setControlDesktop(wb(), nullptr);
    start({video});
    // The wording of the reason is left open. Both starts use the same workbench, so the second
    // check also rules out a leftover of the first message.
    EXPECT_FALSE(wb().f.Lbl[2].text().isEmpty());
    EXPECT_NE(wb().f.Lbl[2].text(), QStringLiteral("None Path for MediaPlayer"));
    EXPECT_EQ(wb().f.QMXFLoadSt, 0);
}

TEST_F(CommandLineStart, OnlyTheTemporaryFolderTestReportsTheFolderChange) {
    // An unknown key is the settings file's own report; the start goes on to the layout.
    writeIni(QStringLiteral("Unknown=1\n"));
    start({});
    EXPECT_EQ(lastPreset(), 0);
    EXPECT_FALSE(wb().f.BxPctrF.printLog().join(u'|').contains(QStringLiteral("TmpDr Path Incorrect")));
    EXPECT_TRUE(wb().f.OSVr.startsWith(QStringLiteral("OSVr "))) << wb().f.OSVr.toStdString();

    TestBench b;
    const QString ini2 = dir.filePath(QStringLiteral("other.ini"));
    // Written directly, because writeIni() always names the test's own folder as TmpDr. Under
    // /proc no folder can be made, not even by root, so the start has to fall back to another one.
    write(ini2, "[Main]\nTmpDr=/proc/no-such-folder\n");
    StartUpOptions options;
    options.iniOption = ini2;
    options.createMissingIni = false;
    FMainLoad(b.wb(), options);
    EXPECT_TRUE(b.wb().f.BxPctrF.printLog().join(u'|').contains(QStringLiteral("TmpDr Path Incorrect  Dflt Change")))
        << b.wb().f.BxPctrF.printLog().join(u'|').toStdString();
    // Only the change is checked, not which folder took its place.
    EXPECT_NE(b.wb().settings.cur.TmpDr, QStringLiteral("/proc/no-such-folder"));
    EXPECT_EQ(b.wb().settings.cur.WndSt, 0);
}

}  // namespace

namespace {
TEST(Activation, TheToolWindowUsedLastIsNamedOnlyWhileItIsInUse) {
    struct Case { const char* lstFrm; int enabled; const char* lbl2; };
    const Case cases[] = {
        {"FSrch", 1, "Search Window  -->  F2  or  Shift + F2"},
        {"FSrch", 0, ""},
        {"FPrnt", 1, "Print Window  -->  F2  or  Alt + F2"},
        {"FPrnt", 0, ""},
        {"FDtBs", 1, "DataBase Window  -->  F2  or  Ctrl + F2"},
        {"FDtBs", 0, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lstFrm) + " " + std::to_string(c.enabled));
        TestBench b;
        FMain& f = b.wb().f;
        f.LstFrm = QString::fromLatin1(c.lstFrm);
        // All three flags get the same value, so LstFrm alone must pick the text: with "FSrch" and
        // 1 the other two windows count as in use as well, yet only the search text may appear.
        // With an empty name nothing is said even though all flags are 1.
        f.FSrchEnbl = f.FPrntEnbl = f.FDtBsEnbl = int16_t(c.enabled);
        FMainActivate(b.wb());
        EXPECT_EQ(f.Lbl[2].text(), QString::fromUtf8(c.lbl2));
    }
}
}  // namespace
