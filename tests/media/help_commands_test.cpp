// Help in the browser: F1 opens the manual at the key word's topic with one fully encoded
// argument, Shift+F1 at its contents; without a browser or a manual the labels and reports say so.
#include "support/test_bench.h"
#include "interp/control_words_desktop.h"
#include "app/key_dispatch.h"
#include "media/help_commands.h"
#include "print/print_commands.h"
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Runs the help commands on a bench workbench with a fake desktop in place of the real one, so
// starting a browser only leaves a record of program, arguments and window style. The constructor
// hooks the fake in, points the temp folder at a fresh directory and makes a program folder with a
// stub manual. A test then changes the browser setting or the folder, calls a command, and reads
// the started list, Lbl[2] or the print log.
struct Help : ::testing::Test {
    QTemporaryDir dir;
    TestBench bench;
    Workbench& wb = bench.wb();
    FakeControlDesktop desktop;
    QString programDir;
    Help() {
        setControlDesktop(wb, &desktop);
        wb.settings.cur.TmpDr = dir.path();
        useProgramDir(QStringLiteral("tovexe"));
        // The trailing 2# is a window mark, not an argument: the browser gets only --new-window
        // and the address, and its window style becomes maximised.
        wb.settings.cur.HlpBP = QStringLiteral("/usr/bin/browser --new-window 2#");
    }
    // The fake is declared after the bench and so is destroyed first; unhooking it here keeps the
    // workbench from holding a pointer to a dead desktop.
    ~Help() override { setControlDesktop(wb, nullptr); }
    // May be called again after the constructor to switch to another folder. With withManual false
    // the folder exists but holds no TovexManual.html, which is how a missing manual is staged.
    void useProgramDir(const QString& name, bool withManual = true) {
        programDir = dir.filePath(name);
        QDir().mkpath(programDir);
        if (withManual) {
            QFile f(programDir + QStringLiteral("/TovexManual.html"));
            f.open(QIODevice::WriteOnly);
            f.write("<html/>");
        }
        wb.programDir = programDir;
    }
    QString printed() const { return wb.f.BxPctrF.printLog().join(u'|'); }
};
}  // namespace

TEST_F(Help, F1StartsTheBrowserAtTheTopicOfTheKeyWord) {
    helpOnKeyWord(wb, QStringLiteral("+"));
    ASSERT_EQ(desktop.started.size(), 1);
    const auto& s = desktop.started[0];
    EXPECT_EQ(s.program, "/usr/bin/browser");
    ASSERT_EQ(s.arguments.size(), 2);
    EXPECT_EQ(s.arguments[0], "--new-window");
    EXPECT_TRUE(s.arguments[1].startsWith("file:///"));
    EXPECT_TRUE(s.arguments[1].endsWith("TovexManual.html#CodePMXD")) << s.arguments[1].toStdString();
    EXPECT_EQ(s.style, WindowStyle::Maximised);   // window mark 2
}

TEST_F(Help, ThePrintWindowsF1OpensThePrintingChapter) {
    EXPECT_TRUE(FPrntKeyDown(wb, Qt::Key_F1, Qt::NoModifier));
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_TRUE(desktop.started[0].arguments.last().endsWith("TovexManual.html#Print"))
        << desktop.started[0].arguments.last().toStdString();
}

TEST_F(Help, OddFoldersAndKeyWordsStayOneEncodedArgument) {
    // Each odd character has its own encoding: the blank becomes %20, # becomes %23, the literal
    // text %20 becomes %2520 and the accented e becomes %C3%A9. An unencoded # would cut the path
    // short and start the topic too early.
    useProgramDir(QStringLiteral("my tools #1 %20 \u00e9"));
    // The first character, $, picks the topic CodeTime; the rest of the word must not show up in
    // the address.
    helpOnKeyWord(wb, QStringLiteral("$(rm -rf ~); \"x y\""));
    ASSERT_EQ(desktop.started.size(), 1);
    const QString url = desktop.started[0].arguments.last();
    EXPECT_TRUE(url.contains("my%20tools%20%231%20%2520%20%C3%A9/TovexManual.html")) << url.toStdString();
    EXPECT_TRUE(url.endsWith("#CodeTime")) << url.toStdString();
    EXPECT_FALSE(url.contains(u' '));
}

TEST_F(Help, TheGenericOpenerGetsAForwardingPage) {
    wb.settings.cur.HlpBP = QStringLiteral("xdg-open");
    helpOnKeyWord(wb, QStringLiteral("WndXY"));
    ASSERT_EQ(desktop.started.size(), 1);
    const QStringList args = desktop.started[0].arguments;
    ASSERT_EQ(args.size(), 1);
    // The opener gets the address of a local page without a topic; the topic stands inside that
    // page's HTML, in the address it forwards to.
    EXPECT_FALSE(args[0].contains(u'#'));
    QFile page(QUrl(args[0]).toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << args[0].toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("TovexManual.html#TitlIWindow")) << html.toStdString();
    // This browser setting has no window mark, so the style stays normal.
    EXPECT_EQ(desktop.started[0].style, WindowStyle::Normal);
}

TEST_F(Help, ContentsOpenWithoutATopic) {
    HlpHtml_Click(wb);
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_TRUE(desktop.started[0].arguments.last().endsWith("TovexManual.html"));
}

TEST_F(Help, NoBrowserSetStartsNothing) {
    // A setting of blanks alone counts as no browser. The two commands report it with different
    // texts.
    wb.settings.cur.HlpBP = QStringLiteral("  ");
    helpOnKeyWord(wb, QStringLiteral("M"));
    EXPECT_EQ(wb.f.Lbl[2].text(), "None  Browser Path ");
    EXPECT_EQ(wb.f.Lbl[2].colour(), wb.f.Lbl2Clr);
    HlpHtml_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), "None Path for Browser");
    EXPECT_TRUE(desktop.started.isEmpty());
}

TEST_F(Help, AMissingManualOrBrowserIsReported) {
    // The same missing manual is reported in two ways: F1 prints error number 53, the contents
    // command prints "Path Incorrect".
    useProgramDir(QStringLiteral("empty"), false);
    helpOnKeyWord(wb, QStringLiteral("M"));
    EXPECT_TRUE(printed().contains("ErrNmbr = 53")) << printed().toStdString();
    HlpHtml_Click(wb);
    EXPECT_TRUE(printed().endsWith("Path Incorrect")) << printed().toStdString();
    EXPECT_TRUE(desktop.started.isEmpty());

    useProgramDir(QStringLiteral("full"));
    desktop.startSucceeds = false;
    // The first half already printed ErrNmbr = 53, so the log is emptied first; the last check
    // then needs a new report, from the failed start.
    wb.f.BxPctrF.takePrintLog();
    helpOnKeyWord(wb, QStringLiteral("M"));
    EXPECT_TRUE(printed().contains("ErrNmbr = 53")) << printed().toStdString();
}

TEST_F(Help, TheLicenceBoxShowsTheLicence) {
    HlpLcns_Click(wb);
    const auto& asked = bench.fakes().dialogs.asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, "[ License ]");
    EXPECT_TRUE(asked.back().text.contains("MIT License"));
    EXPECT_TRUE(asked.back().text.contains("TovexE developers"));
}

TEST_F(Help, FileInformationShowsTheVersions) {
    wb.f.OSVr = QStringLiteral("OSVr 6.1_linux");
    HlpFlInf_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("OSVr 6.1_linux    Tovex Version 1.4022[4437]  tovexe ") +
                                      QStringLiteral(TOVEXE_VERSION) + QStringLiteral("  TovexE developers"));
    EXPECT_EQ(wb.f.Lbl[2].colour(), wb.f.LblClr);
}

TEST_F(Help, F1InTheWindowTakesTheWordAtTheCursor) {
    wb.f.TFX->setText(QStringLiteral("2+3 WndXY=1"));
    // In "2+3 WndXY=1" position 1 stands before the +, and position 4 before the W. The second
    // word must end at the = for WndXY to match as a whole word.
    wb.f.TFX->setSelStart(1);
    ASSERT_TRUE(runWindowKey(wb, Qt::Key_F1, Qt::NoModifier));
    wb.f.TFX->setSelStart(4);
    ASSERT_TRUE(runWindowKey(wb, Qt::Key_F1, Qt::NoModifier));
    ASSERT_EQ(desktop.started.size(), 2);
    EXPECT_TRUE(desktop.started[0].arguments.last().endsWith("#CodePMXD"));
    EXPECT_TRUE(desktop.started[1].arguments.last().endsWith("#TitlIWindow"));
}
