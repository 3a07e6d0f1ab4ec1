// The settings strings CmSet and CmCnt: what they apply, the labels, and every refusal with
// its detail, by the menu's initialise and by the language's `#` settings.
#include "comm_fixture.h"
#include "graph/pictures_mouse.h"
#include "core/workbench.h"
#include <gtest/gtest.h>

namespace {
// One case sets either CmSet or CmCnt and leaves the other null. The detail is a fragment to look
// for, not the whole message, so a row can name just the part that tells one refusal from another.
struct Row {
    const char* cmSet;
    const char* cmCnt;
    const char* detail;   // empty: accepted
};

// The caption names the port by number and the tooltip names its device. Ports count from 1 and
// the devices from 0, so port 3 is /dev/ttyS2.
TEST(SerialSettings, DefaultsShowPortAndTransferSettings) {
    CommBench b;
    ASSERT_TRUE(CmmStINI0(b.wb(), 0));
    EXPECT_EQ(b.wb().f.Lbl[3].text(), u"COM3,32500,32500,2,19200,N,8,1");
    EXPECT_EQ(b.wb().f.Lbl[3].toolTip(), u"/dev/ttyS2");
    EXPECT_EQ(b.wb().f.Lbl[4].text(), u"d,1000,0,0,T,BF,100,N,E");
    EXPECT_TRUE(b.printed().contains(u"RS-232C OFF"));
}

TEST(SerialSettings, RowsOfAcceptedAndRefusedSettings) {
    // The digit that ends a detail tells which field was refused. For CmCnt it is the field's
    // position, 1 to 9; for CmSet, baud, parity, data bits and stop bits share 5. A string with
    // too few fields is refused as a whole, without a digit. The piece size 32501 has its own
    // message because it is measured against the send buffer, which is 32500 in the default CmSet.
    const Row rows[] = {
        {"17,32500,32500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 1"},
        {"3,1000,32500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 2"},
        {"3,32500,500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 3"},
        {"3,32500,32500,4,19200,N,8,1", nullptr, "CmSet のSet Incorrect 4"},
        {"3,32500,32500,2,19200,N,8,1.5", nullptr, "CmSet のSet Incorrect 5"},
        {"3,32500,32500,2,19200,N,4,1", nullptr, "CmSet のSet Incorrect 5"},
        {"3,32500,32500,2,19200,X,8,1", nullptr, "CmSet のSet Incorrect 5"},
        {"3,32500,32500,2,0,N,8,1", nullptr, "CmSet のSet Incorrect 5"},
        {"3,32500,32500", nullptr, "CmSet の記述  Incorrect"},
        {"3\r,32500,32500,2,19200,N,8,1", nullptr, "CmSet の記述  Incorrect"},
        {"1e300,32500,32500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 1"},
        {"-3,32500,32500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 1"},
        {"abc,32500,32500,2,19200,N,8,1", nullptr, "CmSet のSet Incorrect 1"},
        {" 16.4 , 1024,512,3,  115200,e,7,2", nullptr, ""},
        {nullptr, "d,1000,0,0,T,BF,100,N", ",None"},
        {nullptr, "d,1000,0,0,T,BF,100,N", "CmCnt の記述 Incorrect"},
        {nullptr, "d,-500,0,0,T,BF,100,N,E", ""},
        {nullptr, "#0,1000,0,0,T,BF,100,N,E", ""},
        {nullptr, "+3,1000,0,0,J12,BF,100,T,TE", ""},
        {nullptr, "j,1000,0,0,T,BF,100,N,E", "CmCnt のSet Incorrect 1"},
        {nullptr, "Q,1000,0,0,T,BF,100,N,E", "CmCnt のSet Incorrect 1"},
        {nullptr, "d,5,0,0,T,BF,100,N,E", "CmCnt のSet Incorrect 2"},
        {nullptr, "d,1000,2,0,T,BF,100,N,E", "CmCnt のSet Incorrect 3"},
        {nullptr, "d,1000,0,-1,T,BF,100,N,E", "CmCnt のSet Incorrect 4"},
        {nullptr, "d,1000,0,0,j5,BF,100,N,E", "CmCnt のSet Incorrect 5"},
        {nullptr, "d,1000,0,0,T,XF,100,N,E", "CmCnt のSet Incorrect 6"},
        {nullptr, "d,1000,0,0,T,BF,0,N,E", "CmCnt のSet Incorrect 7"},
        {nullptr, "d,1000,0,0,T,BF,32501,N,E", "Character Number > Send Buffer"},
        {nullptr, "d,1000,0,0,T,BF,100,n,E", "CmCnt のSet Incorrect 8"},
        {nullptr, "d,1000,0,0,T,BF,100,N,ET", "CmCnt のSet Incorrect 9"},
    };
    for (const Row& r : rows) {
        // A fresh bench for each row keeps the state a refusal leaves behind out of the next row.
        CommBench b(r.cmCnt ? QString::fromUtf8(r.cmCnt) : QString(), r.cmSet ? QString::fromUtf8(r.cmSet) : QString());
        const bool ok = CmmStINI0(b.wb(), 0);
        const QString detail = QString::fromUtf8(r.detail);
        const QString label = QString::fromUtf8(r.cmSet ? r.cmSet : r.cmCnt);
        // Accepted rows end here; the checks below hold for refusals only.
        if (detail.isEmpty()) {
            EXPECT_TRUE(ok) << label.toStdString() << " " << b.errorText().toStdString();
            continue;
        }
        EXPECT_FALSE(ok) << label.toStdString();
        // The detail may stand in the error text or among the printed lines, so both are searched.
        // That is why the CmCnt with eight fields has two rows: each looks for another part of the
        // same refusal.
        EXPECT_TRUE(b.errorText().contains(detail) || b.printed().join(u'|').contains(detail))
            << label.toStdString() << " gave " << b.errorText().toStdString();
        // Both kinds of refusal must end the same way, a bad CmCnt as well as a bad CmSet: CmcStt
        // at 9 and no port caption.
        EXPECT_EQ(b.wb().m.CmcStt, 9);
        EXPECT_TRUE(b.wb().f.Lbl[3].text().isEmpty());
    }
}

// The strings are odd on purpose, to show what is normalised: 16.4 becomes port 16, blanks around
// numbers are dropped, the parity letter e is stored as E, and the interval -500 is stored as 500.
TEST(SerialSettings, AcceptedValuesAreKeptAsApplied) {
    CommBench b(QStringLiteral("d,-500,1,7,J12,BF,100,T,TE"), QStringLiteral(" 16.4 , 1024,512,3,  115200,e,7,2"));
    ASSERT_TRUE(CmmStINI0(b.wb(), 0));
    const CommState& c = b.state();
    EXPECT_EQ(c.CmcPrt, 16);
    EXPECT_EQ(c.line_.inBufferSize, 1024);
    EXPECT_EQ(c.line_.outBufferSize, 512);
    EXPECT_EQ(c.line_.handshaking, 3);
    EXPECT_EQ(c.line_.baud, 115200);
    EXPECT_EQ(c.line_.parity, 'E');
    EXPECT_EQ(c.line_.dataBits, 7);
    EXPECT_EQ(c.line_.stopBits, 2);
    EXPECT_EQ(c.CmcRcvDtRcIntrvl, 500);
    EXPECT_EQ(b.wb().f.Lbl[4].text(), u"d,500,1,7,J12,BF,100,T,TE");
    // The caption is not built from the applied values alone. The port and the buffer sizes appear
    // cleaned up, while the part from the baud rate on keeps its typed form, with the two blanks
    // and the small e.
    EXPECT_EQ(b.wb().f.Lbl[3].text(), u"COM16,1024,512,3,  115200,e,7,2");
}

TEST(SerialSettings, PortDeviceComesFromItsSetting) {
    CommBench b;
    b.wb().settings.cur.CmDv[3] = QStringLiteral("/dev/ttyUSB0");
    // A device set in CmDv wins; with none set, port n falls back to /dev/ttyS(n-1), so port 16
    // gives /dev/ttyS15.
    EXPECT_EQ(portDevice(b.wb(), 3), u"/dev/ttyUSB0");
    EXPECT_EQ(portDevice(b.wb(), 1), u"/dev/ttyS0");
    EXPECT_EQ(portDevice(b.wb(), 16), u"/dev/ttyS15");
    QString normalised;
    // The blanks around the path are trimmed, and the caller gets the trimmed form back through
    // the last argument.
    ASSERT_TRUE(setSetting(b.wb().settings.ini, u"CmDv16", QStringLiteral(" /dev/pts/7 "), &normalised));
    EXPECT_EQ(normalised, u"/dev/pts/7");
    // Device settings exist for ports 1 to 16, so the numbers just outside both ends are refused.
    EXPECT_FALSE(setSetting(b.wb().settings.ini, u"CmDv17", QStringLiteral("/dev/x")));
    EXPECT_FALSE(setSetting(b.wb().settings.ini, u"CmDv0", QStringLiteral("/dev/x")));
}

TEST(SerialSettings, LanguageSettingsApplyAtOnce) {
    CommBench b;
    // CmSet applies the port's settings (mode 1): a bad one stops the run with its detail.
    RunResult r = b.bench.run(QStringLiteral("#CmSet[3,32500,32500,2,9600,N,8,2] 1'"));
    EXPECT_EQ(r.stopSw, 0) << b.errorText().toStdString();
    EXPECT_EQ(b.state().line_.baud, 9600);
    EXPECT_EQ(b.state().line_.stopBits, 2);
    // The same string with 1.5 stop bits: the run must stop, and the setting accepted before must
    // survive.
    r = b.bench.run(QStringLiteral("#CmSet[3,32500,32500,2,9600,N,8,1.5] 1'"));
    EXPECT_NE(r.stopSw, 0);
    EXPECT_TRUE(b.errorText().contains(u"CmSet のSet Incorrect 5"));
    EXPECT_EQ(b.wb().settings.cur.CmSet, u"3,32500,32500,2,9600,N,8,2");   // the refused value is not kept
    // CmCnt applies the transfer's (mode 2) without touching an open port.
    b.wb().m.StopSw = 0;
    // The refused CmSet ended the last run, so StopSw is cleared before the port is opened and
    // another run begins.
    b.start();
    ASSERT_TRUE(b.line->isOpen());
    r = b.bench.run(QStringLiteral("#CmCnt[#2,50,1,0,D,BF,10,T,T] 1'"));
    EXPECT_EQ(r.stopSw, 0) << b.errorText().toStdString();
    EXPECT_TRUE(b.line->isOpen());
    EXPECT_EQ(b.state().CmcRcvRcMmry, u"#2");
    EXPECT_EQ(b.state().CmcRcvDtRcIntrvl, 50);
}

TEST(SerialSettings, InitializeWordCopiesLoadedValues) {
    CommBench b;
    // The value x could not be applied as a CmCnt, so a run without an error already shows that
    // the loaded value was copied before the settings were applied.
    b.wb().settings.cur.CmCnt = QStringLiteral("x");   // a current value the word replaces
    b.wb().settings.ini.CmCnt = QStringLiteral("T,200,0,0,D,BF,50,T,TE");
    RunResult r = b.bench.run(QStringLiteral("%CI 1'"));
    EXPECT_EQ(r.stopSw, 0) << b.errorText().toStdString();
    EXPECT_EQ(b.wb().settings.cur.CmCnt, u"T,200,0,0,D,BF,50,T,TE");
    // The word also applies what it copies: the seventh field, 50, has reached the transfer state.
    EXPECT_EQ(b.state().CmcSndChrNmb, 50);
}
}  // namespace

// While the port is on, a click on Lbl3 shows the port settings and one on Lbl4 the
// transfer settings, each taking its turn with the other captions.
TEST(SerialSettings, LabelClicksShowTheSettingsWhileThePortIsOn) {
    CommBench b;
    Workbench& w = b.wb();
    // With the port off, a click shows this caption and no port settings. Once the port is on,
    // clicks alternate between the settings and this caption, hence the two clicks after the
    // start.
    w.f.L3Cptn = QStringLiteral("PgEnd  VB");
    Lbl3Click(w, Qt::NoModifier);
    EXPECT_EQ(w.f.Lbl[3].text(), u"PgEnd  VB");
    b.start();
    Lbl3Click(w, Qt::NoModifier);
    EXPECT_EQ(w.f.Lbl[3].text(), u"COM3,32500,32500,2,19200,N,8,1");
    Lbl3Click(w, Qt::NoModifier);
    EXPECT_EQ(w.f.Lbl[3].text(), u"PgEnd  VB");
    // Lbl4 keeps its own place in the turn; setting it to 0 makes the next click the one that
    // shows the transfer settings.
    w.f.Lbl4ClkSw = 0;
    Lbl4Click(w, Qt::NoModifier);
    EXPECT_EQ(w.f.Lbl[4].text(), u"d,1000,0,0,T,BF,100,N,E");
}
