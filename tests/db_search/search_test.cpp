// The database window's character and field searches, SQL mode and the search history on a
// SQLite file, entered through the search combo as the user enters them.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/search_history.h"
#include "db/sql_mode.h"
#include "db_fixture.h"
#include "search_cases.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
// Adds to the shared search table one that has nothing but a binary field and an empty one. The
// second can be dropped or written to without disturbing the ids that the searches expect.
QStringList searchSchema() {
    QStringList s = searchTable(QStringLiteral("BLOB"), QStringLiteral("x'00'"));
    s << QStringLiteral("CREATE TABLE bin (b BLOB)") << QStringLiteral("INSERT INTO bin VALUES (x'01')")
      << QStringLiteral("CREATE TABLE e (k INTEGER)");
    return s;
}

// Enters searches as a user would, through the combo boxes and their Enter handlers. What was
// found is read from the window's record set, while the contents of a table are counted through a
// separate connection, so a change made by a statement is seen in the file itself.
struct SearchWindow {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    // Prepares the file and the folders but opens nothing; show does that. The folders are derived
    // after DtBDr is set, because they depend on it.
    SearchWindow() {
        path = makeFixture(dir, QStringLiteral("s.sqlite"), searchSchema());
        wb().settings.cur.DtBDr = dir.path() + u'/';
        deriveFolders(wb());
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
    }
    // Opens `table` afresh (an error report closes the connection) with `field` chosen.
    void show(const QString& table, const QString& field = QStringLiteral("*")) {
        if (!d().DBCnnctn)
            openDataFile(wb(), path);
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(field);
        FldVwEntr(wb());
    }
    // The same combo serves every kind of search, so the kind chosen before decides how the text
    // is read.
    void enter(const QString& text) {
        d().CmbSrch.setText(text);
        CmbSrchRtrn(wb());
    }
    // The first field of every record the view shows.
    std::vector<qint64> ids() {
        // Reads the records by index from 0 in the order of the view, so a comparison checks the
        // sorting too. The first field has to be the numeric id; text in its place would give 0.
        std::vector<qint64> out;
        for (qint64 r = 0; r < d().DBRcrdSet.size(); ++r)
            out.push_back(d().DBRcrdSet.value(r, 0).toLongLong());
        return out;
    }
    qint64 rowsOf(const QString& table) {
        QString error;
        auto c = DbConnection::openSqlite(path, error);
        // The count starts at -1, so a failed count cannot be taken for an empty table.
        qint64 n = -1;
        EXPECT_TRUE(c && c->count(table, QString(), n, error)) << error.toStdString();
        return n;
    }
};

}  // namespace

TEST(DbSearch, CharacterSearchTermsAndSymbols) {
    SearchWindow w;
    for (const CharacterCase& c : characterCases()) {
        w.show(QStringLiteral("s"), QString::fromUtf8(c.field));
        w.enter(QString::fromUtf8(c.text));
        // SrchG marks a result shown in the grid. It is checked even where no ids are expected,
        // because an empty result must still come from a search that ran.
        EXPECT_EQ(w.d().DtBsOpnSw, u"SrchG") << c.text;
        EXPECT_EQ(w.ids(), c.ids) << c.text;
    }
    // The last case finds 2 of the 6 records, and the label gives both numbers.
    EXPECT_TRUE(w.d().LMssg1.text().contains(QStringLiteral("2R( 6R)"))) << w.d().LMssg1.text().toStdString();
    // The search texts all differ, so each leaves one entry in the history, including the one that
    // finds nothing.
    EXPECT_EQ(w.d().CmbSrch.items().size(), qsizetype(characterCases().size()));
}

TEST(DbSearch, CharacterSearchRefusals) {
    SearchWindow w;
    // A binary field chosen by itself is refused here. With "*" on table bin no searchable field
    // is left, which has a message of its own.
    w.show(QStringLiteral("s"), QStringLiteral("b"));
    w.enter(QStringLiteral("x"));
    EXPECT_EQ(w.d().LMssg2.text(), u"BinaryData  No Search");
    w.show(QStringLiteral("bin"));
    w.enter(QStringLiteral("x"));
    EXPECT_EQ(w.d().LMssg2.text(), u"BinaryField Only");
    w.show(QStringLiteral("s"));
    QStringList many;
    // Sixteen terms are one more than allowed. The whole search is refused instead of using the
    // first fifteen.
    for (int i = 0; i < 16; ++i)
        many << QStringLiteral("a");
    w.enter(many.join(u'|'));
    EXPECT_TRUE(w.d().LMssg2.text().startsWith(QStringLiteral("15  Over")));
    w.show(QStringLiteral("s"));
    w.enter(many.mid(1).join(u'|'));   // 15 terms are allowed
    // No wildcard is given, so a would have to be a whole value, and no record has one. An empty
    // result is not an error, and the view stays open.
    EXPECT_EQ(w.d().DBRcrdSet.size(), 0);
    EXPECT_EQ(w.d().DtBsFlOpnSw, 3);
    w.show(QStringLiteral("s"));
    // SQLite limits the length of a LIKE pattern and names the pattern in its error. Seeing that
    // message shows that the text reached the provider at full length.
    w.enter(QString(1 << 20, u'%'));   // a 1 MB pattern: the provider's error, nothing cut
    EXPECT_TRUE(w.d().LMssg2.text().contains(QStringLiteral("pattern"))) << w.d().LMssg2.text().toStdString();
}

TEST(DbSearch, FieldSearchConditionsAndMessages) {
    SearchWindow w;
    // Conditions name fields by number from 1: id, name, n, d and b are 1 to 5, so 0 and 6 are
    // refused. In "3[>10;<20]" field n must lie between 10 and 20, which holds for 15, 12 and 18,
    // the ids 2, 3 and 5.
    for (const FieldCase& c : fieldCases()) {
        w.show(QStringLiteral("s"));
        searchKindField(w.wb());
        w.enter(QString::fromUtf8(c.text));
        // A null message marks a search that must succeed, even with no ids. For an error the ids
        // are not compared.
        if (c.message) {
            EXPECT_TRUE(w.d().LMssg2.text().startsWith(QString::fromUtf8(c.message)))
                << c.text << " -> " << w.d().LMssg2.text().toStdString();
        } else {
            EXPECT_EQ(w.ids(), c.ids) << c.text << " -> " << w.d().LMssg2.text().toStdString();
        }
    }
    // All six records are still there, so the cases that carry DROP TABLE or an extra OR changed
    // nothing.
    EXPECT_EQ(w.rowsOf(QStringLiteral("s")), 6);
    // Sixteen groups are refused, never cut.
    QStringList groups;
    for (int i = 0; i < 16; ++i)
        groups << QStringLiteral("1[>0]");
    w.show(QStringLiteral("s"));
    w.enter(groups.join(u';'));
    EXPECT_TRUE(w.d().LMssg2.text().startsWith(QStringLiteral("15  Over")));
}

TEST(DbSearch, SearchSymbolsFromTheMenu) {
    SearchWindow w;
    w.show(QStringLiteral("s"), QStringLiteral("name"));
    FDtBs& d = w.d();
    d.OrSymI = u'/';   // as a DBSet with its own OR symbol gives it
    // True takes the symbol from the initial setting, here "/", and false goes back to the
    // built-in one. The change applies from the next search on.
    setSearchSymbol(w.wb(), 'O', true);
    EXPECT_EQ(d.LMssg3.text(), u"OR  InitialSetting");
    w.enter(QStringLiteral("apple/o'neil"));
    EXPECT_EQ(w.ids(), (Ids{1, 2}));
    setSearchSymbol(w.wb(), 'O', false);
    EXPECT_EQ(d.LMssg3.text(), u"OR  |");
    setSearchSymbol(w.wb(), 'A', true);
    EXPECT_EQ(d.LMssg3.text(), u"AND  InitialSettingt");
    // The AND symbol was reset just before, and "|" still works as OR: the two symbols are set
    // independently.
    w.enter(QStringLiteral("apple|o'neil"));
    EXPECT_EQ(w.ids(), (Ids{1, 2}));
}

TEST(DbSearch, SearchInTheTextView) {
    SearchWindow w;
    w.show(QStringLiteral("s"));
    // The text view is switched on first and the table then shown again with one field, so the
    // search below puts its result in the text box and not in the grid.
    textView(w.wb());
    w.show(QStringLiteral("s"), QStringLiteral("name"));
    w.enter(QStringLiteral("%apple%"));
    EXPECT_EQ(w.d().DtBsOpnSw, u"SrchT");
    // The values of the chosen field for ids 1 and 3 are written one to a line, each ended by CR
    // LF, the last one too.
    EXPECT_EQ(w.wb().f.BxTxD->text(), u"apple\r\nApple pie\r\n");
    EXPECT_EQ(w.wb().f.DtFNm, u"DtBsSrch.TXT");
    EXPECT_EQ(w.d().DtBsFlOpnSw, 4);
    // An empty Enter is answered with a message instead of a search for everything.
    w.enter(QString());
    EXPECT_EQ(w.d().LMssg2.text(), u"None Character");
}

TEST(DbSqlMode, StatementsAreClassifiedByTheirLeadingKeyword) {
    struct Case {
        const char* sql;
        bool query;
    };
    // Comments, blanks and opening brackets are skipped before the first word, which must match as
    // a whole: selectx is no SELECT. INTO turns a SELECT into a command unless it stands in a
    // string or in an inner subquery; brackets around the whole statement do not hide it. WITH and
    // EXPLAIN count as queries even around a DELETE, so the read-only run has to stop the writing.
    const Case cases[] = {
        {"SELECT * FROM t", true},
        {"  -- note\n/* x */ ( select 1 )", true},
        {"WITH a AS (SELECT 1) SELECT * FROM a", true},
        {"VALUES (1)", true},
        {"TABLE t", true},
        {"EXPLAIN ANALYZE DELETE FROM t", true},   // read-only, so the DELETE cannot run
        {"WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", true},
        {"SELECT * INTO t2 FROM t", false},
        {"(SELECT * INTO t2 FROM t)", false},
        {"SELECT 'INTO' FROM t", true},
        {"SELECT * FROM t WHERE a IN (SELECT b INTO c FROM d)", true},
        {"DELETE FROM t WHERE id IN (SELECT id FROM t)", false},
        {"/**/DROP TABLE t", false},
        {"INSERT INTO t SELECT 1", false},
        {"", false},
        {"selectx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSqlQuery(QString::fromUtf8(c.sql)), c.query) << c.sql;
}

TEST(DbSqlMode, QueriesReadCommandsRun) {
    SearchWindow w;
    FDtBs& d = w.d();
    w.show(QStringLiteral("s"));
    searchKindSql(w.wb());
    // The menu prepares a statement with the current table's name in quotes, so it also fits names
    // that need quoting.
    EXPECT_EQ(d.CmbSrch.text(), u"SELECT * FROM \"s\" WHERE");
    EXPECT_EQ(d.LMssg2.text(), u"SQL Sentence");
    EXPECT_EQ(d.DtBsOpnSw, u"Exct");
    w.enter(QStringLiteral("SELECT id, name FROM s WHERE id < 3 ORDER BY id DESC"));
    EXPECT_EQ(w.ids(), (Ids{2, 1}));
    // The grid points to the window's own record set and holds no copy, so the addresses are
    // compared.
    EXPECT_EQ(d.DBGrd.recordSet(), &d.DBRcrdSet);
    // Grid cells count from 1: row 1 is id 2, which comes first in descending order, and column 2
    // is its name.
    EXPECT_EQ(d.DBGrd.cellText(1, 2), u"o'neil");

    // A command runs and the table list is read again.
    w.enter(QStringLiteral("/**/DROP TABLE e"));
    EXPECT_FALSE(d.CmbTblVw.items().contains(QStringLiteral("e")));
    EXPECT_EQ(d.DBGrd.recordSet(), nullptr);

    // Deletes one row and does not show the table in its place.
    w.enter(QStringLiteral("DELETE FROM s WHERE id IN (SELECT id FROM s WHERE id=1)"));
    EXPECT_EQ(w.rowsOf(QStringLiteral("s")), 5);
    EXPECT_EQ(d.DBGrd.recordSet(), nullptr);

    // A failing query reports the provider's error and shows no table.
    w.enter(QStringLiteral("SELECT * FROM nosuch"));
    EXPECT_TRUE(d.LMssg2.text().contains(QStringLiteral("nosuch"))) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.DBGrd.recordSet(), nullptr);
    EXPECT_EQ(d.CmbSrch.text(), u"SELECT * FROM nosuch");   // kept for mending

    // Both begin with SELECT, so they are taken for queries, and both have to fail. The first
    // carries a second statement that would drop the table, and SQLite does not permit
    // load_extension unless extension loading has been enabled.
    const char* refused[] = {"SELECT 1; DROP TABLE s", "SELECT load_extension('x')"};
    for (const char* sql : refused) {
        // An error report closes the connection, so the table is opened again and SQL mode chosen
        // anew for each statement.
        w.show(QStringLiteral("s"));
        searchKindSql(w.wb());
        w.enter(QString::fromUtf8(sql));
        EXPECT_EQ(d.LMssg2.colour(), 0x00FFFF) << sql;   // an error report
        EXPECT_EQ(w.rowsOf(QStringLiteral("s")), 5) << sql;
    }
    // Without data change a command is refused.
    w.show(QStringLiteral("s"));
    searchKindSql(w.wb());
    // The switch is cleared last, so the command itself meets it. The count below shows that the
    // table is still there.
    d.DtChngSw = 0;
    w.enter(QStringLiteral("DROP TABLE s"));
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("DataChange Set")));
    EXPECT_EQ(w.rowsOf(QStringLiteral("s")), 5);
}

TEST(DbSqlMode, AQueryInTheTextViewShowsTheFirstValue) {
    SearchWindow w;
    w.show(QStringLiteral("s"));
    textView(w.wb());
    w.show(QStringLiteral("s"), QStringLiteral("name"));
    searchKindSql(w.wb());
    // Two records match, with n = 25 and n = 50. The text view shows one value, the first field of
    // the first record, which is a\b. The file name and the label combine the field's name with
    // row 1.
    w.enter(QStringLiteral("SELECT name, n FROM s WHERE n > 20 ORDER BY n"));
    EXPECT_EQ(w.d().DBRcrdSet.size(), 2);
    EXPECT_EQ(w.wb().f.BxTxD->text(), u"a\\b");
    EXPECT_EQ(w.wb().f.DtFNm, u"DB_name1.TXT");
    EXPECT_EQ(w.wb().f.Lbl[2].text(), u"name 1");
}

TEST(DbSqlMode, AQueryCannotWriteOnSqlite) {
    QTemporaryDir dir;
    QString error;
    auto c = DbConnection::openSqlite(makeFixture(dir, QStringLiteral("q.sqlite"), searchSchema()), error);
    ASSERT_TRUE(c);
    std::vector<DbField> fields;
    std::vector<QVariantList> rows;
    // A statement that writes never runs as a query, whatever its words.
    EXPECT_FALSE(runReadOnlyQuery(*c, QStringLiteral("INSERT INTO e VALUES (1) RETURNING k"), fields, rows, error));
    EXPECT_TRUE(runReadOnlyQuery(*c, QStringLiteral("SELECT count(*) FROM e"), fields, rows, error)) << error.toStdString();
    // An ASSERT is needed here, because the next line indexes the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toLongLong(), 0);
    // The connection writes again afterwards.
    runAll(*c, {QStringLiteral("INSERT INTO e VALUES (2)")});
}

TEST(DbSearchHistory, ListRules) {
    QStringList list;
    // New entries go to the front and the list holds 150. After 0 to 150 have been added, 0 has
    // dropped off the end and 1 is the last.
    for (int i = 0; i < 151; ++i)
        historyAdd(list, QString::number(i));
    EXPECT_EQ(list.size(), 150);
    EXPECT_EQ(list.front(), u"150");
    EXPECT_EQ(list.back(), u"1");
    // Index 4 holds 146, so the list still begins with 150 afterwards. Blank and empty texts are
    // not added either.
    historyAdd(list, list[4]);   // among the first ten: not again
    historyAdd(list, QStringLiteral(" "));
    historyAdd(list, QString());
    EXPECT_EQ(list.front(), u"150");
    // Index 10 holds 150 - 10 = 140. It lies outside the first ten, so it is added at the front
    // once more.
    historyAdd(list, list[10]);  // the eleventh is
    EXPECT_EQ(list.front(), u"140");

    QStringList small = {QStringLiteral("old")};
    // A line counts when CR LF ends it, so the unfinished "last" is left out, and the empty line
    // is skipped. The lines taken keep their order in front of the old entries. Export ends its
    // last line too, so its text can be imported whole.
    EXPECT_EQ(historyImport(small, QStringLiteral("a\r\n\r\nb\r\nlast")), 2);
    EXPECT_EQ(small, (QStringList{"a", "b", "old"}));
    EXPECT_EQ(historyExport(small), u"a\r\nb\r\nold\r\n");
    EXPECT_EQ(historyImport(list, QStringLiteral("x\r\n")), 0);   // full
}

TEST(DbSearchHistory, MenusAndEnter) {
    SearchWindow w;
    FDtBs& d = w.d();
    w.show(QStringLiteral("s"), QStringLiteral("name"));
    w.enter(QStringLiteral("apple"));
    w.enter(QStringLiteral("%pie"));
    // The latest search comes first.
    EXPECT_EQ(d.CmbSrch.items(), (QStringList{"%pie", "apple"}));
    historyToClipboard(w.wb());
    EXPECT_EQ(w.bench.fakes().clipboard.text(), u"%pie\r\napple\r\n");
    EXPECT_EQ(d.LMssg2.text(), u"List Data   Copy to Clipboard");
    d.CmbSrch.setText(QStringLiteral("apple"));
    // The entry to remove is the one whose text stands in the combo. The text is cleared with it,
    // so a following Enter cannot search for it again.
    historyRemoveCurrent(w.wb());
    EXPECT_EQ(d.CmbSrch.items(), (QStringList{"%pie"}));
    EXPECT_EQ(d.CmbSrch.text(), QString());
    EXPECT_EQ(d.LMssg2.text(), u"apple  Delete from List");
    w.bench.fakes().clipboard.setText(QStringLiteral("one\r\ntwo\r\n"));
    historyFromClipboard(w.wb());
    EXPECT_EQ(d.CmbSrch.items(), (QStringList{"one", "two", "%pie"}));
    // The number at the end is the count of lines taken from the clipboard, not the new length of
    // the list, which is 3.
    EXPECT_EQ(d.LMssg2.text(), u"Item Record    ( ItemNumber <= 150 )2");
    historyClear(w.wb());
    EXPECT_TRUE(d.CmbSrch.items().isEmpty());
    EXPECT_EQ(d.LMssg2.text(), u"SearchList  Delete");

    // Ctrl+U runs the clipboard's text without its line ends; in SQL mode it only fills the combo.
    w.bench.fakes().clipboard.setText(QStringLiteral("o'neil\r\n"));
    CmbSrchRtrnClipboard(w.wb());
    EXPECT_EQ(w.ids(), (Ids{2}));
    searchKindSql(w.wb());
    w.bench.fakes().clipboard.setText(QStringLiteral("SELECT 1\r\n"));
    CmbSrchRtrnClipboard(w.wb());
    EXPECT_EQ(d.CmbSrch.text(), u"SELECT 1");
    // The one record is o'neil from the search before. SELECT 1 would also give one record, so it
    // is the text left in the combo that shows the statement waiting.
    EXPECT_EQ(d.DBRcrdSet.size(), 1);   // still the search's result
}

TEST(DbSearchHistory, TheEnterThatChoseFromTheListIsNoCommand) {
    SearchWindow w;
    FDtBs& d = w.d();
    w.show(QStringLiteral("s"), QStringLiteral("name"));
    w.enter(QStringLiteral("apple"));
    w.enter(QStringLiteral("%pie"));
    // The ids of the last search are kept, to show below that an Enter without effect leaves the
    // view as it was.
    const Ids pies = w.ids();
    // "apple" chosen from the list: the Enter that closed it runs nothing, the next one does.
    d.CmbSrch.setText(QStringLiteral("apple"));
    d.CmbSrch.markListChoice();
    // The first Enter uses up the mark, so the same text runs on the second one. The history keeps
    // its order in between, as a skipped Enter records nothing.
    CmbSrchRtrn(w.wb());
    EXPECT_EQ(w.ids(), pies);
    EXPECT_EQ(d.CmbSrch.items(), (QStringList{"%pie", "apple"}));
    CmbSrchRtrn(w.wb());
    EXPECT_EQ(w.ids(), (Ids{1}));
    // A mark cleared before the Enter (the window clears it once the choice's events ran).
    d.CmbSrch.setText(QStringLiteral("%pie"));
    d.CmbSrch.markListChoice();
    // With the mark gone the next Enter is an ordinary one and searches at once.
    d.CmbSrch.clearListChoice();
    CmbSrchRtrn(w.wb());
    EXPECT_EQ(w.ids(), pies);
    // The table combo follows the same rule.
    d.CmbTblVw.setText(QStringLiteral("e"));
    d.CmbTblVw.markListChoice();
    CmbTblVwRtrn(w.wb());
    // TblName still names the table on view: the first Enter has not switched it, although the
    // combo already shows e.
    EXPECT_EQ(d.TblName, u"s");
    CmbTblVwRtrn(w.wb());
    EXPECT_EQ(d.TblName, u"e");
}
