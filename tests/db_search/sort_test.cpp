// Sorting the record set and the grid on a SQLite file: text order ignoring ASCII case, NULL
// placement, ties by identity, the column map's binary skip and the return to record order.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/table_edit.h"
#include "db_fixture.h"
#include "sort_fixture.h"
#include "support/test_bench.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Each test builds a SortWindow, which writes the nine-row fixture to a SQLite file, opens it
// through the workbench and shows every field of table o. A test then sets the grid's current
// column and calls sortRecordSet or sortGrid with 1 for ascending or 2 for descending;
// sortRecordSet also takes 0 to go back to record order. Reading ids from both the record set and
// the grid tells which of the two a sort has moved.
struct SortWindow {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    SortWindow() {
        path = makeFixture(dir, QStringLiteral("o.sqlite"), sortSchema(QStringLiteral("BLOB")));
        wb().settings.cur.DtBDr = dir.path() + u'/';
        deriveFolders(wb());
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
        openDataFile(wb(), path);
        d().CmbTblVw.setText(QStringLiteral("o"));
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb());
    }
    std::vector<qint64> recordIds() {
        std::vector<qint64> out;
        for (qint64 r = 0; r < d().DBRcrdSet.size(); ++r)
            out.push_back(d().DBRcrdSet.value(r, 0).toLongLong());
        return out;
    }
    std::vector<qint64> gridIds() {
        std::vector<qint64> out;
        for (int r = 1; r < d().DBGrd.gridRows(); ++r)
            out.push_back(d().DBGrd.cellText(r, 1).toLongLong());
        return out;
    }
};
}  // namespace

TEST(DbSort, RecordSetSortsByTheGridColumnPastTheBlob) {
    SortWindow w;
    FDtBs& d = w.d();
    // Fields count from 0 and grid columns from 1: id is field 0 in column 1, b is field 1 with no
    // column, name is field 2 in column 2. Taking column minus one would sort by the BLOB.
    ASSERT_EQ(d.DBGrd.gridColumnField(2), 2);   // column 2 shows `name`, the BLOB is left out
    d.DBGrd.col = 2;
    sortRecordSet(w.wb(), 1);
    EXPECT_EQ(w.recordIds(), sortedAscending());
    EXPECT_EQ(w.gridIds(), sortedAscending());
    EXPECT_EQ(d.DBGrd.row, 1);
    d.DBGrd.col = 2;
    sortRecordSet(w.wb(), 2);
    // Not the ascending list reversed: equal names keep their ids rising in both directions, so
    // 'b' and 'B' stay 1, 3 and the NULLs stay 2, 6.
    EXPECT_EQ(w.recordIds(), sortedDescending());
    sortRecordSet(w.wb(), 0);
    EXPECT_EQ(w.recordIds(), recordOrder());
}

TEST(DbSort, GridSortLeavesTheRecordSetAlone) {
    SortWindow w;
    FDtBs& d = w.d();
    d.DBGrd.col = 2;
    sortGrid(w.wb(), 1);
    EXPECT_EQ(w.gridIds(), sortedAscending());
    EXPECT_EQ(w.recordIds(), recordOrder());
    EXPECT_EQ(d.LMssg2.text(), u"Row Position    DataBase No Correspond");
    // Grid row 1 is record 2 now (a NULL name).
    EXPECT_EQ(d.DBGrd.recordOfRow(1), 1);
    d.DBGrd.col = 2;
    sortGrid(w.wb(), 2);
    EXPECT_EQ(w.gridIds(), sortedDescending());
    EXPECT_EQ(d.LMssg2.text(), u"Row Position  DataBase No Correspond");
}

TEST(DbSort, AnEditAfterAGridSortChangesTheRecordShown) {
    SortWindow w;
    FDtBs& d = w.d();
    d.DBGrd.col = 2;
    sortGrid(w.wb(), 2);   // descending: grid row 2 shows record 8 ('ä')
    // Row 2 has to be mapped back to its record before the edit. Taken as a plain position it
    // would mean the second record, id 2, and the query below would find 2 instead of 8.
    gridCellChanged(w.wb(), 2, 2);
    editRecordChange(w.wb());
    ASSERT_EQ(d.LblSrch.text(), u"RecordChange");
    d.CmbSrch.setText(QStringLiteral("changed"));
    CmbSrchRtrn(w.wb());
    QString error;
    auto c = DbConnection::openSqlite(w.path, error);
    QSqlQuery q = c->newQuery();
    ASSERT_TRUE(c->exec(q, QStringLiteral("SELECT id FROM o WHERE name = 'changed'"), {}, error));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 8);
    EXPECT_FALSE(q.next());
}

TEST(DbSort, RefusalsAndQueryResults) {
    SortWindow w;
    FDtBs& d = w.d();
    // The sort is refused while UseCrsr is "S". It goes back to "C" before the second call, so
    // that refusal can only come from the closed connection.
    d.UseCrsr = QStringLiteral("S");
    sortRecordSet(w.wb(), 1);
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("Client  Set"))) << d.LMssg2.text().toStdString();
    // The error closed the connection: nothing is open to sort.
    d.UseCrsr = QStringLiteral("C");
    sortRecordSet(w.wb(), 1);
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("DataBase  No Open"))) << d.LMssg2.text().toStdString();

    // A query's rows sort in memory in the same order.
    openDataFile(w.wb(), w.path);
    d.CmbTblVw.setText(QStringLiteral("o"));
    CmbTblVwRtrn(w.wb());
    searchKindSql(w.wb());
    // The query leaves b out, so name is now field 1 but still grid column 2, and the id readers
    // work unchanged.
    d.CmbSrch.setText(QStringLiteral("SELECT id, name FROM o"));
    CmbSrchRtrn(w.wb());
    ASSERT_EQ(d.DBRcrdSet.size(), 9);
    d.DBGrd.col = 2;
    sortRecordSet(w.wb(), 1);
    EXPECT_EQ(w.recordIds(), sortedAscending());
    d.DBGrd.col = 2;
    sortGrid(w.wb(), 2);
    EXPECT_EQ(w.gridIds(), sortedDescending());
    sortRecordSet(w.wb(), 0);
    EXPECT_EQ(w.recordIds(), recordOrder());
}
