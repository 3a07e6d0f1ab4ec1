// The database settings text: every message, nothing applied from a bad text, the settings line.
#include "core/workbench.h"
#include "core/db_set.h"
#include "db/db_install.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

TEST(DbSet, MessagesOfBadTexts) {
    // "None" names the first item the text lacks, "Incorrect Set" the first with a bad value. Each
    // item is checked as it is read, so "9,0,C,0,1" reports item 1 and not the absent item 6. The
    // symbols in items 7 to 9 are compared with each other only once each is valid by itself. A
    // comma in the last place is read as a symbol and refused as such, not taken for an empty
    // item.
    const struct { const char* text; const char* detail; } cases[] = {
        {"1,0,C,0,1", "DBSet   None ,  6"},
        {"1,0,C,0,1,500,;,|", "DBSet   None ,  9"},   // item 8 needs its comma
        {"1,0,C\r,0,1,500,;,|,~", "DBSet   None ,  4"},   // item 3 ends at the CR, item 4 finds none
        {"", "DBSet   None ,  1"},
        {"2,0,C,0,1,500,;,|,~", "DBSet   Incorrect Set 1"},
        {"1,x,C,0,1,500,;,|,~", "DBSet   Incorrect Set 2"},
        {"1,0,c,0,1,500,;,|,~", "DBSet   Incorrect Set 3"},
        {"1,0,C,X,1,500,;,|,~", "DBSet   Incorrect Set 4"},
        {"1,0,C,0,7,500,;,|,~", "DBSet   Incorrect Set 5"},
        {"1,0,C,0,1,0,;,|,~", "DBSet   Incorrect Set 6"},
        {"1,0,C,0,1,10001,;,|,~", "DBSet   Incorrect Set 6"},
        {"1,0,C,0,1,5.5,;,|,~", "DBSet   Incorrect Set 6"},
        {"1,0,C,0,1,500,,|,~", "DBSet   Incorrect Set 7"},
        {"1,0,C,0,1,500,;,,~", "DBSet   Incorrect Set 8"},
        {"1,0,C,0,1,500,;,|,", "DBSet   Incorrect Set 9"},
        {"1,0,C,0,1,500,;,;,~", "AND , OR  Same"},
        {"1,0,C,0,1,500,;,|,,", " [ , ]  No Use"},
        {"1,0,C,0,1,500,;,|,;", "AND , NOT  Same"},
        {"1,0,C,0,1,500,;,|,|", "OR , NOT   Same"},
        {"9,0,C,0,1", "DBSet   Incorrect Set 1"},       // items are checked in order
    };
    for (const auto& c : cases) {
        const DbSetParse p = parseDbSet(QString::fromUtf8(c.text));
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.detail, QString::fromUtf8(c.detail)) << c.text;
    }
}

TEST(DbSet, GoodTextsAndTheSettingsLine) {
    // Blanks before an item are skipped, a symbol keeps just its first character ("&&" gives &),
    // and text after the ninth item is ignored. 10000 is the largest width accepted; 10001 is
    // refused above.
    DbSetParse p = parseDbSet(QStringLiteral("  0, 1, S, CSV, 0, 10000, &&, ||, !! rest"));
    ASSERT_TRUE(p.ok) << p.detail.toStdString();
    EXPECT_FALSE(p.values.dataChange);
    EXPECT_EQ(p.values.provider, 1);
    EXPECT_EQ(p.values.cursor, u'S');
    EXPECT_EQ(p.values.copyMode, u"CSV");
    EXPECT_EQ(p.values.columnWidth, 10000);
    EXPECT_EQ(p.values.andSym, u'&');
    EXPECT_EQ(p.values.notSym, u'!');
    // Settings that are off leave blanks in the line. The two calls take opposite choices for the
    // switches, so every word is seen both present and absent.
    EXPECT_EQ(settingsLine(QStringLiteral("MSJ"), true, false, u'C', QStringLiteral("L"), true, u';', u'|', u'~'),
              QString::fromUtf8("MSJ  Change    Client  改Row  Confirmation   ;   |   ~"));
    EXPECT_EQ(settingsLine(QStringLiteral("ODBC"), false, true, u'S', QStringLiteral("0"), false, u';', u'|', u'~'),
              QString::fromUtf8("ODBC    DSN  Server       ;   |   ~"));
}

TEST(DbSet, ABadTextChangesNothingAndIsReported) {
    TestBench t;
    Workbench& wb = t.wb();
    // These values differ from those of the bad text below, so a setting applied too early would
    // show.
    ASSERT_TRUE(DBSetTr(wb, QStringLiteral("0,1,S,L,0,700,&,#,!")));
    FDtBs& d = dtbsOf(wb);
    EXPECT_EQ(d.LckTyp, u"1");
    EXPECT_EQ(d.CrsrTyp, u"1");
    // Items 1 to 6 are good and the fault is that items 7 and 8 are the same, so the refusal comes
    // after most of the text has been read.
    EXPECT_FALSE(DBSetTr(wb, QStringLiteral("1,0,C,0,1,500,;,;,~")));
    EXPECT_EQ(d.LckTyp, u"1");           // item 1 of the bad text was not applied
    EXPECT_EQ(d.AndSym, u'&');
    EXPECT_EQ(d.GrdColWdth, 700);
    // The report adds a line end to the detail that parseDbSet gives.
    EXPECT_EQ(d.LMssg2.text(), u"AND , OR  Same\r\n");
    EXPECT_EQ(d.LMssg2.colour(), 0x00FFFF);
}

TEST(DbSet, TheLanguagesSettingIsCheckedAsAWholeAndAppliedAtOnce) {
    TestBench t;
    Workbench& wb = t.wb();
    installDatabase(wb);
    // Kept for comparison: a refused text must leave the stored setting as it was, besides
    // stopping the run.
    const QString before = wb.settings.cur.DBSet;
    RunResult r = t.run(QStringLiteral("#DBSet[1,0,C,0,1,500,;,;,~]"));
    EXPECT_TRUE(r.transcript().contains(QStringLiteral("AND , OR  Same"))) << r.transcript().toStdString();
    EXPECT_NE(r.stopSw, 0);
    EXPECT_EQ(wb.settings.cur.DBSet, before);
    // The same workbench runs again after the stopped run, and one good command must change both
    // the stored text and the window's values.
    r = t.run(QStringLiteral("#DBSet[0,0,S,0,1,800,&,|,~]"));
    EXPECT_EQ(wb.settings.cur.DBSet, u"0,0,S,0,1,800,&,|,~");
    FDtBs& d = dtbsOf(wb);
    EXPECT_EQ(d.GrdColWdth, 800);
    EXPECT_EQ(d.AndSym, u'&');
    EXPECT_EQ(d.UseCrsr, u"S");
    EXPECT_EQ(d.LckTyp, u"1");
}

TEST(DbSet, NumberErrorsOfJMemoriesReportInTheMainWindowWhileTheDatabaseWindowIsShown) {
    TestBench t;
    Workbench& wb = t.wb();
    // The flags are set directly, so the window counts as shown without a data file being opened.
    wb.f.FDtBsEnbl = wb.f.FDtBsVsbl = 1;
    // This text is no number, so the run that reads it has to fail.
    wb.m.MmryJ[1] = QStringLiteral("x");
    const RunResult r = t.run(QStringLiteral("1JM2 "));
    EXPECT_NE(r.stopSw, 0);
    EXPECT_FALSE(r.printed.isEmpty());   // the message is printed in the main window
}
