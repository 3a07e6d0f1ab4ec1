// Control words that reach the desktop, against the fake desktop: program starts from the
// execute-file list, the send-key text, hiding the window, ending the application and the
// session words with their confirmation and setting.
#include "interp/control_words_desktop.h"
#include "interp/control_words_keys.h"
#include "support/test_bench.h"
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// Both members are built before the constructor body runs, so the workbench is handed a finished
// fake. Runs of the bench then leave their starts, keys, questions and requests in it for the test
// to count.
struct DesktopBench {
    DesktopBench() { setControlDesktop(bench.wb(), &desktop); }
    TestBench bench;
    FakeControlDesktop desktop;
};
}  // namespace

TEST(ControlDesktop, StartsEntriesOfTheExecuteFileList) {
    struct Case { const char* entry; const char* program; QStringList args; WindowStyle style; };
    // The program name ends at the first blank unless it is quoted, and a last digit with # gives
    // the window style instead of an argument: 1# minimised, 2# maximised. 5# is also taken off
    // the arguments but leaves the style normal.
    const Case cases[] = {
        {"editor", "editor", {}, WindowStyle::Normal},
        {" \"my editor\" -x \"a b\" 2#", "my editor", {"-x", "a b"}, WindowStyle::Maximised},
        {"viewer file.txt 1#", "viewer", {"file.txt"}, WindowStyle::Minimised},
        {"viewer 5#", "viewer", {}, WindowStyle::Normal},
        {"run; rm -rf x", "run;", {"rm", "-rf", "x"}, WindowStyle::Normal},   // no shell: plain arguments
    };
    for (const Case& c : cases) {
        DesktopBench d;
        d.bench.wb().settings.cur.MmryA[7] = QString::fromUtf8(c.entry);
        RunResult r = d.bench.run(QStringLiteral("%A7 "));
        ASSERT_EQ(d.desktop.started.size(), 1) << c.entry;
        EXPECT_EQ(d.desktop.started[0].program.toStdString(), c.program) << c.entry;
        EXPECT_EQ(d.desktop.started[0].arguments, c.args) << c.entry;
        EXPECT_EQ(d.desktop.started[0].style, c.style) << c.entry;
        EXPECT_EQ(r.status, QString::fromUtf8(c.entry)) << c.entry;
        EXPECT_EQ(r.stopSw, 0) << c.entry;
    }
    // Through N, an empty entry and a start that fails: tmp = 0 and the run goes on.
    DesktopBench d;
    d.bench.wb().settings.cur.MmryA[3] = QStringLiteral("calc");
    d.bench.wb().m.MmryN[9] = 3;
    d.bench.run(QStringLiteral("%AN9 "));
    ASSERT_EQ(d.desktop.started.size(), 1);
    EXPECT_EQ(d.desktop.started[0].program, QStringLiteral("calc"));
    RunResult r = d.bench.run(QStringLiteral("%A4 "));
    EXPECT_EQ(r.status, QStringLiteral("None File"));
    EXPECT_EQ(r.tmp, 0);
    d.desktop.startSucceeds = false;
    // The failed start leaves tmp at 0, so +2= gives 2; the ' prints it and the end of the run
    // prints it again.
    r = d.bench.run(QStringLiteral("%A3 +2='"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 2 | 2 "));
    // The limit is 1000, and 1000.6 has to fail: cutting off its fraction would let it pass as
    // 1000.
    d.bench.wb().m.MmryN[9] = 1000.6;
    r = d.bench.run(QStringLiteral("%AN9 "));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("%  Extent Over   XN  0 <= N <= 1000 "));
}

TEST(ControlDesktop, SendKeyTexts) {
    struct Case { const char* text; QList<KeyStroke> keys; };
    const Qt::KeyboardModifiers none;
    // A letter's key code is the capital, while its text keeps the case as written, even under +
    // (Shift). Under ^ and % the text is empty. Brackets spread one modifier over several keys, a
    // number in braces repeats the key, and braces turn + and % into plain characters.
    const Case cases[] = {
        {"ab", {{'A', none, "a"}, {'B', none, "b"}}},
        {"~", {{Qt::Key_Return, none, "\r"}}},
        {"{ENTER}{tab}", {{Qt::Key_Return, none, "\r"}, {Qt::Key_Tab, none, "\t"}}},
        {"^c", {{'C', Qt::ControlModifier, ""}}},
        {"+(ab)", {{'A', Qt::ShiftModifier, "a"}, {'B', Qt::ShiftModifier, "b"}}},
        {"{LEFT 2}", {{Qt::Key_Left, none, ""}, {Qt::Key_Left, none, ""}}},
        {"{+}{%}", {{'+', none, "+"}, {'%', none, "%"}}},
        {"%{F4}", {{Qt::Key_F4, Qt::AltModifier, ""}}},
    };
    for (const Case& c : cases) {
        QList<KeyStroke> keys;
        ASSERT_TRUE(parseSendKeys(QString::fromUtf8(c.text), keys)) << c.text;
        EXPECT_EQ(keys, c.keys) << c.text;
    }
    // In order: an unknown key name, an open brace, a modifier with no key, an open bracket, a
    // repeat count that is too large and a closing bracket with no opening one.
    for (const char* bad : {"{NOSUCH}", "{ENTER", "+", "+(ab", "{LEFT 99999}", "a)"}) {
        QList<KeyStroke> keys;
        EXPECT_FALSE(parseSendKeys(QString::fromUtf8(bad), keys)) << bad;
    }
    DesktopBench d;
    d.bench.wb().settings.cur.SndKy = QStringLiteral("5~");
    d.bench.run(QStringLiteral("%SK "));
    EXPECT_EQ(d.desktop.keysSent.size(), 2);
    d.desktop.hasFocus = false;
    RunResult r = d.bench.run(QStringLiteral("%SK "));
    EXPECT_EQ(r.status, QStringLiteral("SndKy  None Focus"));
    d.bench.wb().settings.cur.SndKy = QStringLiteral("{BAD}");
    r = d.bench.run(QStringLiteral("%SK "));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("SndKy_  {BAD} "));
    d.bench.wb().settings.cur.SndKy.clear();
    d.desktop.hasFocus = true;
    // The count of 2 checked below spans the runs so far, so it also shows that the run without
    // focus and the one with the bad text sent nothing.
    r = d.bench.run(QStringLiteral("%SK "));
    EXPECT_EQ(d.desktop.keysSent.size(), 2);   // nothing sent for an empty setting
    EXPECT_EQ(r.stopSw, 0);
}

TEST(ControlDesktop, SessionWordsAskAndCanBeSwitchedOff) {
    DesktopBench d;
    Workbench& wb = d.bench.wb();
    RunResult r = d.bench.run(QStringLiteral("%WSD "));
    ASSERT_EQ(d.desktop.confirmations.size(), 1);
    ASSERT_EQ(d.desktop.sessionRequests.size(), 1);
    EXPECT_EQ(d.desktop.sessionRequests[0], SessionAction::ShutDown);
    EXPECT_EQ(r.status, QStringLiteral("%WSD  Shut Down   Request"));
    // The forced log off is an ordinary one.
    d.bench.run(QStringLiteral("%WPE "));
    EXPECT_EQ(d.desktop.sessionRequests.value(1), SessionAction::ForcedLogOff);
    // Cancelled: no request.
    d.desktop.confirmAnswer = false;
    r = d.bench.run(QStringLiteral("%WRB "));
    EXPECT_EQ(d.desktop.sessionRequests.size(), 2);
    EXPECT_EQ(r.status, QStringLiteral("%WRB  Restart   Cancel"));
    // Nobody to confirm (a batch run): only the report.
    d.desktop.confirmAnswer = true;
    d.desktop.confirmable = false;
    r = d.bench.run(QStringLiteral("%WLO "));
    EXPECT_EQ(d.desktop.sessionRequests.size(), 2);
    EXPECT_EQ(r.status, QStringLiteral("%WLO  Log Off   would be requested  ( No Confirmation Here )"));
    // Switched off by the setting: not even a confirmation.
    d.desktop.confirmable = true;
    wb.settings.cur.SsnCm = 0;
    r = d.bench.run(QStringLiteral("%WPO 5"));
    // The count is over the whole test: %WSD, %WPE and the cancelled %WRB asked, the two runs
    // after them did not.
    EXPECT_EQ(d.desktop.confirmations.size(), 3);
    EXPECT_EQ(r.status, QStringLiteral("%WPO  Power Off   Off  ( SsnCm = 0 )"));
    EXPECT_EQ(r.tmp, 5);
    // A refused request is reported and the run goes on.
    wb.settings.cur.SsnCm = 1;
    d.desktop.sessionSucceeds = false;
    r = d.bench.run(QStringLiteral("%WRB 5"));
    EXPECT_EQ(r.status, QStringLiteral("%WRB  Restart   Refused  refused"));
    EXPECT_EQ(r.tmp, 5);
}

TEST(ControlDesktop, EndKeepsTheTextAndQuits) {
    // Test mode moves the standard locations away from the user's own data, so it has to be on
    // before the folder is worked out and cleared.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
    QDir(folder).removeRecursively();
    DesktopBench d;
    RunResult r = d.bench.run(QStringLiteral("7 %E 8'"));
    EXPECT_EQ(d.desktop.quits, 1);
    EXPECT_TRUE(r.printed.isEmpty());   // the run ended at the word
    EXPECT_EQ(r.report.left(3), QStringLiteral("E ("));
    const QStringList kept = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile f(folder + u'/' + kept[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("7 %E 8'"));
    // Program texts are kept for this user only.
    EXPECT_EQ(f.permissions() & 0x0077, QFileDevice::Permissions());
    // In these flags 0x0070 covers the group and 0x0007 all others; the folder must shut both out
    // as well as the file.
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions());
    QDir(folder).removeRecursively();
}

TEST(ControlDesktop, HideForSecondsThenShowAgain) {
    DesktopBench d;
    Workbench& wb = d.bench.wb();
    const int shownBefore = d.bench.fakes().window.showCount();
    d.bench.run(QStringLiteral("2 %V0 "));
    EXPECT_EQ(d.desktop.hides, 1);
    ASSERT_TRUE(wb.timers[5]->isActive());
    // The hide time of 2 s is not the timer's interval: the timer ticks every 100 ms until the
    // time is up. After 1900 ms it still waits; after 2100 ms the 2000 are over and it has
    // stopped.
    EXPECT_EQ(wb.timers[5]->interval(), 100);
    d.bench.fakes().advance(1900);
    EXPECT_TRUE(wb.timers[5]->isActive());
    d.bench.fakes().advance(200);
    EXPECT_FALSE(wb.timers[5]->isActive());
    EXPECT_GT(d.bench.fakes().window.showCount(), shownBefore);
    // V1 shows it at once; tmp is clamped to at least 0.1 s.
    d.bench.run(QStringLiteral("-5 %V0 %V1 "));
    EXPECT_FALSE(wb.timers[5]->isActive());
    // The -5 becomes 0.1 s, thus 100 ms from the time of the run. %V1 has stopped the timer but
    // left this value in place, and the comparison relies on the fake clock standing still between
    // the run and this line.
    EXPECT_EQ(wb.f.ReShowDl, d.bench.fakes().clock.msecs() + 100);
}
