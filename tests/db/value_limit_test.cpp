// The read limit of a value: a page holding a larger one is refused before it is fetched,
// and the window reports it as error 7.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/record_set.h"
#include "db_fixture.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
QStringList limitSchema() {
    return {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, b BLOB, s TEXT)"),
            QStringLiteral("INSERT INTO t VALUES (1, zeroblob(10), 'x'), (2, zeroblob(5000), 'y')"),
            QStringLiteral("CREATE TABLE u (b BLOB)"),
            QStringLiteral("INSERT INTO u VALUES (zeroblob(3000))"),
            QStringLiteral("CREATE VIEW v AS SELECT s FROM t")};
}
}  // namespace

TEST(ValueLimit, PagesWithALargerValueAreRefused) {
    QTemporaryDir dir;
    const QString path = makeFixture(dir, QStringLiteral("l.sqlite"), limitSchema());
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c);
    RecordSet rs;
    rs.setMaxValueBytes(4000);
    ASSERT_TRUE(rs.open(*c, QStringLiteral("t"), QString(), error)) << error.toStdString();
    EXPECT_FALSE(rs.value(0, 0, &error).isValid());
    EXPECT_EQ(error, RecordSet::tooLargeText());
    // Under the limit the same page reads; a view (paged by row number) is checked as well.
    rs.setMaxValueBytes(5000);
    error.clear();
    EXPECT_EQ(rs.value(1, 1, &error).toByteArray().size(), 5000);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(rs.open(*c, QStringLiteral("v"), QString(), error));
    rs.setMaxValueBytes(0);
    EXPECT_FALSE(rs.value(0, 0, &error).isValid());
    EXPECT_EQ(error, RecordSet::tooLargeText());
}

TEST(ValueLimit, TheWindowReportsErrorSeven) {
    TestBench bench;
    QTemporaryDir dir;
    Workbench& wb = bench.wb();
    wb.settings.cur.DtBDr = dir.path() + u'/';
    deriveFolders(wb);
    ASSERT_TRUE(DBSetTr(wb, wb.settings.cur.DBSet));
    FDtBs& d = dtbsOf(wb);
    openDataFile(wb, makeFixture(dir, QStringLiteral("l.sqlite"), limitSchema()));
    d.DBRcrdSet.setMaxValueBytes(2000);
    d.CmbTblVw.setText(QStringLiteral("u"));
    CmbTblVwRtrn(wb);
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    EXPECT_TRUE(d.LMssg2.text().contains(QStringLiteral("Out of memory"))) << d.LMssg2.text().toStdString();
    EXPECT_TRUE(d.LMssg2.text().contains(u'7')) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.DBGrdCnctSw, 0);
}
