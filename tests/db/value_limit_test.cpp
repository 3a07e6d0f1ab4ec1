// The read limit of a value: a page holding a larger one is refused before it is fetched,
// and the window reports it as error 7.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/grid_copy.h"
#include "db/record_set.h"
#include "db_fixture.h"
#include "db_window_fixture.h"
#include "support/test_bench.h"
#include <QCoreApplication>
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
    ASSERT_TRUE(useDataFolder(wb, dir.path() + u'/'));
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

TEST(ValueLimit, ALaterGridPageOverTheLimitIsReportedLikeTheFirst) {
    TestBench bench;
    QTemporaryDir dir;
    Workbench& wb = bench.wb();
    ASSERT_TRUE(useDataFolder(wb, dir.path() + u'/'));
    FDtBs& d = dtbsOf(wb);
    // 300 records; the 280th, on the second page, holds a value over the limit.
    QStringList schema = {QStringLiteral("CREATE TABLE w (id INTEGER PRIMARY KEY, b BLOB, s TEXT)"),
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                         "INSERT INTO w SELECT i, CASE WHEN i = 280 THEN zeroblob(5000) END, 'r' || i FROM n")};
    const QString path = makeFixture(dir, QStringLiteral("p.sqlite"), schema);
    auto show = [&] {
        openDataFile(wb, path);
        d.DBRcrdSet.setMaxValueBytes(4000);
        d.CmbTblVw.setText(QStringLiteral("w"));
        CmbTblVwRtrn(wb);
        d.CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb);
        ASSERT_EQ(d.DBGrdCnctSw, 1) << d.LMssg2.text().toStdString();
    };
    show();
    EXPECT_EQ(d.DBGrd.data(d.DBGrd.index(0, 1)).toString(), u"r1");
    // The view paints a cell of the second page: empty at once, the report after the paint.
    int told = 0;
    QObject::connect(&d.DBGrd, &DbGridModel::readFailed, [&] { ++told; });
    EXPECT_EQ(d.DBGrd.data(d.DBGrd.index(279, 1)).toString(), QString());
    EXPECT_EQ(d.DBGrd.data(d.DBGrd.index(280, 1)).toString(), QString());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(d.DBGrdCnctSw, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.LMssg2.text().contains(QStringLiteral("Out of memory"))) << d.LMssg2.text().toStdString();
    EXPECT_TRUE(d.LMssg2.text().contains(u'7')) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.DBGrdCnctSw, 0);

    // A copy of cells on that page reports the same and leaves the clipboard alone.
    show();
    bench.fakes().clipboard.setText(QStringLiteral("kept"));
    d.DBGrd.select(279, 1, 281, 2);
    CpyGrdClpBrd(wb);
    EXPECT_EQ(bench.fakes().clipboard.text(), u"kept");
    EXPECT_TRUE(d.LMssg2.text().contains(QStringLiteral("Out of memory"))) << d.LMssg2.text().toStdString();
    EXPECT_TRUE(wb.m.TxtM[0].contains(QStringLiteral("ErrNmbr = 7"))) << wb.m.TxtM[0].toStdString();
}
