// The column tools' reader on SQLite: a column's texts read in pieces by identity are those
// the record set's pages give, in identity order (read by key range), sorted and searched
// (read by key array) and by a text key; a row gone since the keys were read and a value over
// the limit are refused as the pages refuse them.
#include "db/column_reader.h"
#include "db/grid_model.h"
#include "db/record_set.h"
#include "db_fixture.h"
#include <gtest/gtest.h>

namespace {
QStringList schema() {
    // More rows than one piece, with every storage class and a NULL.
    return {QStringLiteral("CREATE TABLE m (id INTEGER PRIMARY KEY, v, w TEXT)"),
            QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 20000) "
                           "INSERT INTO m SELECT n * 3, CASE n % 7 WHEN 0 THEN NULL WHEN 1 THEN n WHEN 2 THEN n / 7.0 "
                           "WHEN 3 THEN 0.1 + 0.2 WHEN 4 THEN X'c3a4' WHEN 5 THEN '' ELSE 'ß日本' || n END, 'w' || n FROM s"),
            QStringLiteral("CREATE TABLE k (name TEXT PRIMARY KEY, v) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO k VALUES ('b', 2), ('a\"]', 'one'), ('c', NULL)")};
}

QStringList pageTexts(RecordSet& rs, int field) {
    QStringList out;
    rs.dropCachedPages();
    for (qint64 r = 0; r < rs.size(); ++r)
        out << valueText(rs.value(r, field));
    return out;
}

QStringList readerTexts(DbConnection& c, RecordSet& rs, int field, QString& error) {
    ColumnReader reader(c, rs, field);
    std::vector<QString> texts;
    if (!reader.read(0, rs.size(), texts, error))
        return {QStringLiteral("failed")};
    return QStringList(texts.begin(), texts.end());
}
}  // namespace

TEST(ColumnReader, TextsAreThoseOfThePages) {
    QTemporaryDir dir;
    QString error;
    auto c = DbConnection::openSqlite(makeFixture(dir, QStringLiteral("r.sqlite"), schema()), error);
    ASSERT_TRUE(c) << error.toStdString();
    RecordSet rs;
    ASSERT_TRUE(rs.open(*c, QStringLiteral("m"), QString(), error)) << error.toStdString();
    const QStringList inOrder = pageTexts(rs, 1);
    EXPECT_EQ(readerTexts(*c, rs, 1, error), inOrder) << error.toStdString();
    EXPECT_TRUE(inOrder.contains(QStringLiteral("0.3")) && inOrder.contains(QStringLiteral("ä")));
    // Part of the rows from the middle of a piece on.
    ColumnReader reader(*c, rs, 2);
    std::vector<QString> part;
    ASSERT_TRUE(reader.read(8000, 300, part, error)) << error.toStdString();
    EXPECT_EQ(part.front(), u"w8001");
    EXPECT_EQ(part.back(), u"w8300");

    ASSERT_TRUE(rs.setOrder(QStringLiteral("\"w\" DESC"), error)) << error.toStdString();
    EXPECT_EQ(readerTexts(*c, rs, 1, error), pageTexts(rs, 1)) << error.toStdString();
    RecordSet found;
    ASSERT_TRUE(found.openWhere(*c, QStringLiteral("m"), QStringLiteral("\"w\" LIKE ?"), {QStringLiteral("w1%")}, error));
    EXPECT_EQ(readerTexts(*c, found, 2, error), pageTexts(found, 2)) << error.toStdString();

    RecordSet keyed;   // a text key
    ASSERT_TRUE(keyed.open(*c, QStringLiteral("k"), QString(), error)) << error.toStdString();
    EXPECT_EQ(readerTexts(*c, keyed, 1, error), (QStringList{"one", "2", ""}));
}

TEST(ColumnReader, AGoneRowAndALongValueAreRefused) {
    QTemporaryDir dir;
    QString error;
    const QString path = makeFixture(dir, QStringLiteral("r.sqlite"), schema());
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c);
    for (const QString& order : {QString(), QStringLiteral("\"w\"")}) {
        RecordSet rs;
        ASSERT_TRUE(rs.open(*c, QStringLiteral("m"), QString(), error));
        ASSERT_TRUE(rs.setOrder(order, error));
        rs.setMaxValueBytes(6);   // "w10000" fits, "ß日本" followed by digits does not
        EXPECT_EQ(readerTexts(*c, rs, 2, error).size(), 20000);
        EXPECT_EQ(readerTexts(*c, rs, 1, error), QStringList{"failed"});
        EXPECT_EQ(error, RecordSet::tooLargeText());
        rs.setMaxValueBytes(RecordSet::kMaxValueBytes);
        auto other = DbConnection::openSqlite(path, error);
        runAll(*other, {QStringLiteral("DELETE FROM m WHERE id = 30000"), QStringLiteral("INSERT INTO m (id, w) VALUES (30001, 'new')")});
        EXPECT_EQ(readerTexts(*c, rs, 2, error), QStringList{"failed"});
        EXPECT_EQ(error, u"None Record");
        runAll(*other, {QStringLiteral("INSERT INTO m (id, w) VALUES (30000, 'w10000')"), QStringLiteral("DELETE FROM m WHERE id = 30001")});
    }
}
