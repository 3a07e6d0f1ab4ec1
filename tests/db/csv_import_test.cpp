// Text tables: encodings, line ends, field names and types, and the malformed files that
// import nothing.
#include "db/csv_import.h"
#include "db_fixture.h"
#include <QSqlRecord>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
// The rows are read back from the database, not taken from the importer, and stay empty when the
// import fails.
struct Imported {
    CsvImport result;
    std::vector<QVariantList> rows;
};

// The folder and counter are static, so each call gets a new database (i1.sqlite, i2.sqlite and so
// on) and no table of an earlier import can be mistaken for this one's.
Imported importBytes(const QByteArray& bytes) {
    static QTemporaryDir dir;
    static int n = 0;
    QString error;
    auto c = DbConnection::createSqlite(dir.filePath(QStringLiteral("i%1.sqlite").arg(++n)), error);
    EXPECT_TRUE(c) << error.toStdString();
    Imported out;
    out.result = importCsv(bytes, *c, QStringLiteral("t.csv"));
    if (out.result.ok) {
        QSqlQuery q = c->newQuery();
        // The table name contains a dot and must be quoted. Ordering by rowid returns the rows in
        // the order they were inserted, so rows[0] is the first record after the header.
        EXPECT_TRUE(c->exec(q, QStringLiteral("SELECT * FROM \"t.csv\" ORDER BY rowid"), {}, error));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out.rows.push_back(row);
        }
    } else {
        std::vector<DbTable> tables;
        c->tables(tables, error);
        EXPECT_TRUE(tables.empty());   // nothing imported
    }
    return out;
}
}  // namespace

TEST(CsvImport, EncodingsAndLineEnds) {
    const QString text = QStringLiteral("名前,値\r\n漢字,1\r\nかな,2\r\n");
    // This encoder writes no byte-order mark, so the importer has to recognise the encoding from
    // the bytes alone.
    QStringEncoder sjis("windows-31j");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QByteArray lf = text.toUtf8();
    lf.replace("\r\n", "\n");
    const QByteArray files[] = {text.toUtf8(), lf, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), sjis.encode(text),
                                utf16.encode(text)};
    for (const QByteArray& f : files) {
        const Imported i = importBytes(f);
        ASSERT_TRUE(i.result.ok) << i.result.message.toStdString();
        ASSERT_EQ(i.result.fields.size(), 2u);
        EXPECT_EQ(i.result.fields[0].name, u"名前");
        EXPECT_EQ(i.result.fields[1].type, 3);
        ASSERT_EQ(i.rows.size(), 2u);
        EXPECT_EQ(i.rows[0][0].toString(), u"漢字");
        EXPECT_EQ(i.rows[1][1].toInt(), 2);
    }
}

TEST(CsvImport, NamesShapesAndTypes) {
    // The third line has seven values against six header names, so the table grows to seven
    // columns. An empty, repeated or absent name is made from its position: F2, a_3, F7.
    const QByteArray f = "a,,a,d,e,f\n"
                         "1,007,x,3000000000,0.5,\n"
                         "2,8,\"q,\"\"z\"\"\",1,1e3,,extra\n"
                         "3\n";
    const Imported i = importBytes(f);
    ASSERT_TRUE(i.result.ok) << i.result.message.toStdString();
    std::vector<QString> names;
    std::vector<int> types;
    for (const DbField& fd : i.result.fields) {
        names.push_back(fd.name);
        types.push_back(fd.type);
    }
    EXPECT_EQ(names, (std::vector<QString>{"a", "F2", "a_3", "d", "e", "f", "F7"}));
    // A column takes a type that fits all its values: 3000000000 is beyond 32 bits and gives 20,
    // 0.5 with 1e3 gives 5, and column f, with no value at all, becomes text.
    EXPECT_EQ(types, (std::vector<int>{3, 202, 202, 20, 5, 202, 202}));
    ASSERT_EQ(i.rows.size(), 3u);
    EXPECT_EQ(i.rows[0][1].toString(), u"007");            // a leading zero keeps the text
    EXPECT_EQ(i.rows[1][2].toString(), u"q,\"z\"");
    EXPECT_EQ(i.rows[1][6].toString(), u"extra");
    EXPECT_TRUE(i.rows[2][1].isNull());                     // a short row gets NULLs
    EXPECT_EQ(i.rows[0][3].toLongLong(), 3000000000LL);
    // A value of 300 characters moves a text column from type 202 to 203.
    const Imported longText = importBytes("t\n" + QByteArray(300, 'x') + "\n");
    ASSERT_TRUE(longText.result.ok);
    EXPECT_EQ(longText.result.fields[0].type, 203);
}

TEST(CsvImport, MalformedFilesImportNothing) {
    // Rows are counted from the header as 1. An unclosed quote is reported at the row where it
    // opens, although it runs on to the end of the file. The third case gives its size, 8, because
    // the zero byte would otherwise cut it short.
    const struct { QByteArray bytes; const char* message; } cases[] = {
        {"a,b\n1,\"open\n2,3\n", "CSV  Incorrect  ( Row 2 )"},
        {"a,b\n1,2\n3,x\"y\n", "CSV  Incorrect  ( Row 3 )"},
        {QByteArray("a,b\n1,\0\n", 8), "CSV  Incorrect  ( Row 2 )"},
        {"a,b\n1,2\n\x81\xFF,3\n", "Character Code  Incorrect  ( Row 3 )"},
    };
    for (const auto& c : cases) {
        const Imported i = importBytes(c.bytes);
        EXPECT_FALSE(i.result.ok) << c.message;
        EXPECT_EQ(i.result.message.toStdString(), c.message);
    }
}
