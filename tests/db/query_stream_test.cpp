// A query's result streamed into a scratch table and paged from there by row number.
#include "db/connection.h"
#include "db/record_set.h"
#include "db/sql_mode.h"
#include "db_fixture.h"
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs queries on a source database, streams their rows into a table of a second, scratch database
// and reads them back through a RecordSet. The fields and the count that the streaming call fills
// in are what openResult needs, so streaming has to succeed first. Each test builds its own pair
// of databases here, and the failure cases look into both afterwards: the scratch for leftovers,
// the source for changes.
struct Stream {
    // Declared before the connections so that it is destroyed after them: both databases are
    // closed before their folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<DbConnection> source, scratch;
    Stream() {
        const QString path = makeFixture(dir, QStringLiteral("s.sqlite"), fixtureSchema());
        QString error;
        source = DbConnection::openSqlite(path, error);
        scratch = DbConnection::createSqlite(dir.filePath(QStringLiteral("result.sqlite")), error);
        // An ASSERT cannot be used in a constructor, and this EXPECT does not end the test, so the
        // tests assert the source again before they dereference it.
        EXPECT_TRUE(source && scratch) << error.toStdString();
    }
};
}  // namespace

TEST(QueryStream, RowsArePagedFromTheScratchTableInTheirOrder) {
    Stream s;
    ASSERT_TRUE(s.source);
    std::vector<DbField> fields;
    qint64 count = 0;
    QString error;
    // More rows than a page and a batch; a BLOB appears only late in the result.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70000) "
        "SELECT i, 'r' || i AS label, CASE WHEN i = 69999 THEN x'00ff' END AS bin FROM n");
    ASSERT_TRUE(streamReadOnlyQuery(*s.source, sql, *s.scratch, QStringLiteral("result"), {}, fields, count, error))
        << error.toStdString();
    EXPECT_EQ(count, 70000);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].name, u"label");
    EXPECT_EQ(fields[2].type, 205);   // binary, seen in row 69,999
    RecordSet rs;
    rs.openResult(*s.scratch, QStringLiteral("result"), fields, count);
    EXPECT_TRUE(rs.fromRows());
    EXPECT_TRUE(rs.readOnly());
    EXPECT_EQ(rs.size(), 70000);
    // Rows count from 0 while i counts from 1, so row 255 holds 256 and label r256. The jumps
    // reach rows far apart as well as neighbours.
    for (qint64 row : {qint64(0), qint64(255), qint64(256), qint64(40000), qint64(69999)}) {
        EXPECT_EQ(rs.value(row, 0).toLongLong(), row + 1);
        EXPECT_EQ(rs.value(row, 1).toString(), QStringLiteral("r") + QString::number(row + 1));
    }
    // The length is given because the first byte is NUL; without it the expected array would be
    // empty.
    EXPECT_EQ(rs.value(69998, 2).toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_TRUE(rs.value(0, 2).isNull());
    // A view order of the rows as read (a grid sort) maps positions to rows.
    std::vector<qint64> order(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        order[size_t(i)] = count - 1 - i;
    // The order is reversed: position 0 maps to row 69999, whose i is 70000.
    rs.setRowOrder(order);
    EXPECT_EQ(rs.value(0, 0).toLongLong(), 70000);
    EXPECT_EQ(rs.value(69999, 0).toLongLong(), 1);
}

TEST(QueryStream, AnEmptyResultStopAndFailureLeaveNoRows) {
    Stream s;
    ASSERT_TRUE(s.source);
    std::vector<DbField> fields;
    // Starts at -1 so that the 0 expected below must come from the call.
    qint64 count = -1;
    QString error;
    ASSERT_TRUE(streamReadOnlyQuery(*s.source, QStringLiteral("SELECT id, name FROM t1 WHERE id > 10"), *s.scratch,
                                    QStringLiteral("empty"), {}, fields, count, error));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fields.size(), 2u);
    RecordSet rs;
    rs.openResult(*s.scratch, QStringLiteral("empty"), fields, count);
    EXPECT_EQ(rs.size(), 0);

    // Stopped between batches: nothing kept, the stop's own text.
    const QString many = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT i FROM n");
    int asked = 0;
    // The callback answers true on its third call only, so the query is under way when it stops.
    // The count must then be 0, not the rows streamed so far.
    EXPECT_FALSE(streamReadOnlyQuery(*s.source, many, *s.scratch, QStringLiteral("stopped"), [&] { return ++asked == 3; },
                                     fields, count, error));
    EXPECT_EQ(error, streamStoppedText());
    EXPECT_EQ(count, 0);
    QSqlQuery q = s.scratch->newQuery();
    // The statement itself has to fail: a table left behind empty would answer 0 and succeed.
    EXPECT_FALSE(s.scratch->exec(q, QStringLiteral("SELECT count(*) FROM stopped"), {}, error));

    // A query that writes is refused and the source is unchanged.
    EXPECT_FALSE(streamReadOnlyQuery(*s.source, QStringLiteral("DELETE FROM t1 RETURNING id"), *s.scratch,
                                     QStringLiteral("w"), {}, fields, count, error));
    ASSERT_TRUE(s.source->exec(q = s.source->newQuery(), QStringLiteral("SELECT count(*) FROM t1"), {}, error));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
}
