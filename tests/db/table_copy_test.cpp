// Whole tables copied into an SQLite file: the items and their messages, SQLite and text
// sources, an Excel sheet, and destinations, sources and names that must give a message and
// no table.
#include "db/table_copy.h"
#include "core/scratch_folder.h"
#include "db/file_tables.h"
#include "db_window_fixture.h"
#include <QDir>
#include <QProcess>
#include <QSqlRecord>
#include <gtest/gtest.h>

TEST(DbTableCopy, ItemsAndTheirMessages) {
    TestBench bench;
    const struct { TableCopyKind kind; const char* text; const char* message; QStringList items; } cases[] = {
        {TableCopyKind::Mdb, "d.db, n, s.db, t", "", {"d.db", "n", "s.db", "t"}},
        {TableCopyKind::Mdb, "d.db, n, s.db", "None [ , ]", {}},
        {TableCopyKind::Mdb, "d.db, n, s.db,", "None TableName", {}},
        {TableCopyKind::Mdb, "d.db, n, s.db,   ", "None TableName", {}},
        {TableCopyKind::Mdb, " , n, s.db, t", "None Path", {}},
        {TableCopyKind::Mdb, "d.db, , s.db, t", "None NewTableName", {}},
        {TableCopyKind::Mdb, "d.db, n, , t", "None Path", {}},
        {TableCopyKind::Mdb, "d.db, n\r, s.db, t", "None [ , ]", {}},
        {TableCopyKind::Mdb, "d.db, n, s.db, my table", "", {"d.db", "n", "s.db", "my"}},        // ends at a blank
        {TableCopyKind::Mdb, "d.db, n, s.db, \"my table\"", "", {"d.db", "n", "s.db", "my table"}},
        {TableCopyKind::Text, "d.db, n", "None [ , ] ", {}},
        {TableCopyKind::Text, "d.db, n, ", "None TextFileName", {}},
        {TableCopyKind::Text, "d.db, n, a.csv", "", {"d.db", "n", "a.csv"}},
        {TableCopyKind::Excel, "d.db, n, b.xls", "None [ , ] ", {}},
        {TableCopyKind::Excel, "d.db, n, , s", "None ExcelFileのPath", {}},
        {TableCopyKind::Excel, "d.db, n, b.xls, ", "None SheetName", {}},
    };
    for (const auto& c : cases) {
        const CopyItems r = readCopyItems(bench.wb(), QString::fromUtf8(c.text), c.kind);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.text;
        if (r.message.isEmpty())
            EXPECT_EQ(r.items, c.items) << c.text;
        EXPECT_EQ(bench.wb().m.StopSw, 0);
    }
}

namespace {
QStringList destSchema() {
    return {QStringLiteral("CREATE TABLE old (k INTEGER)"), QStringLiteral("INSERT INTO old VALUES (42)"),
            QStringLiteral("CREATE VIEW oldv AS SELECT k FROM old")};
}

struct CopyWindow : DbWindowBench {
    CopyWindow() : DbWindowBench(destSchema(), QStringLiteral("dest.sqlite")) { open(); }
    // A source file in `folder` (made when missing) holding table `table` with two rows.
    QString source(const QString& folder, const QString& table) {
        QDir(dir.path()).mkpath(folder);
        return makeFixture(dir, folder + QStringLiteral("/src.sqlite"),
                           {QStringLiteral("CREATE TABLE ") + quoteIdent(table) + QStringLiteral(" (id INTEGER, \"na me\" TEXT)"),
                            QStringLiteral("INSERT INTO ") + quoteIdent(table) + QStringLiteral(" VALUES (1, 'a'), (2, 'b')")});
    }
    // The menu command, then Enter in the search combo. An error report closes the data file,
    // so it is opened again first.
    void run(TableCopyKind kind, const QString& text) {
        if (d().DtBsFlOpnSw < 3)
            open();
        tableCopyMenu(wb(), kind);
        ASSERT_EQ(d().LblSrch.text(), kind == TableCopyKind::Mdb    ? QStringLiteral("MDB Copy")
                                      : kind == TableCopyKind::Text ? QStringLiteral("Text Copy")
                                                                    : QStringLiteral("Excel Copy"));
        d().CmbSrch.setText(text);
        d().ErrFlg = 0;
        CmbSrchRtrn(wb());
    }
    // The rows of a destination table as "id|name" texts; empty when the table is missing.
    QStringList rows(const QString& table) {
        QString error;
        auto c = DbConnection::openSqlite(path, error);
        QSqlQuery q = c->newQuery();
        QStringList out;
        if (!c->exec(q, QStringLiteral("SELECT * FROM ") + quoteIdent(table), {}, error))
            return out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList columns(const QString& table) {
        QString error;
        auto c = DbConnection::openSqlite(path, error);
        std::vector<DbField> fs;
        c->fields(table, fs, error);
        QStringList names;
        for (const DbField& f : fs)
            names << f.name;
        return names;
    }
};
}  // namespace

TEST(DbTableCopy, TheMenusRunTheEditChecksAndShowTheirPrompts) {
    CopyWindow w;
    auto message = [&] { return w.d().LMssg2.text().section(QStringLiteral("\r\n"), 0, 0); };
    const struct { TableCopyKind kind; const char* label; const char* prompt; } kinds[] = {
        {TableCopyKind::Mdb, "MDB Copy", "Copy Destination Path(*.MDB), NewTableName, Former Path, Former TableName"},
        {TableCopyKind::Text, "Text Copy", "Copy Destination Path(*.MDB), NewTableName, Text File Path"},
        {TableCopyKind::Excel, "Excel Copy", "Copy Destination Path(*.MDB), NewTableName, Excel File Path, SheetName"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.label);
        w.open();
        w.show(QStringLiteral("old"));
        w.d().CmbSrch.setText(QStringLiteral("typed before"));
        tableCopyMenu(w.wb(), k.kind);
        EXPECT_EQ(w.d().ErrFlg, 0);
        EXPECT_EQ(w.d().LblSrch.text(), QString::fromUtf8(k.label));
        EXPECT_EQ(w.d().LMssg2.text(), QString::fromUtf8(k.prompt));
        EXPECT_EQ(w.d().CmbSrch.text(), QString());
        // A view, an SQL result, data change off: the edits' refusals, and the copy is not armed.
        w.show(QStringLiteral("oldv"));
        tableCopyMenu(w.wb(), k.kind);
        EXPECT_EQ(message(), u"VIEW    No Change");
        w.open();
        w.show(QStringLiteral("old"));
        w.d().DtBsOpnSw = QStringLiteral("Exct");
        tableCopyMenu(w.wb(), k.kind);
        EXPECT_EQ(message(), u"SELECT Result   No Change");
        w.d().DtBsOpnSw = QStringLiteral("SlctG");
        setDataChange(w.wb(), false);
        w.open();
        w.show(QStringLiteral("old"));
        tableCopyMenu(w.wb(), k.kind);
        EXPECT_EQ(message(), u"DataChange Set");
        setDataChange(w.wb(), true);
    }
}

TEST(DbTableCopy, SqliteToSqlite) {
    CopyWindow w;
    const QString src = w.source(QStringLiteral("s"), QStringLiteral("t1"));
    w.run(TableCopyKind::Mdb, QStringLiteral("dest.sqlite, copied, ") + src + QStringLiteral(", t1"));
    EXPECT_EQ(w.d().ErrFlg, 0) << w.d().LMssg2.text().toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("copied")), (QStringList{"1|a", "2|b"}));
    EXPECT_EQ(w.columns(QStringLiteral("copied")), (QStringList{"id", "na me"}));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("Table( copied )  Copy"));
    EXPECT_TRUE(w.d().CmbTblVw.items().contains(QStringLiteral("copied")));   // the list is read again
    EXPECT_EQ(w.d().CmbSrch.text(), QString());
    EXPECT_EQ(w.d().LblSrch.text(), QStringLiteral("Character Search"));
}

TEST(DbTableCopy, PathsAndNamesThatMustNotChangeTheStatement) {
    CopyWindow w;
    const QString names[] = {QStringLiteral("a\"b"), QStringLiteral("a]b"), QStringLiteral("x;DROP")};
    int n = 0;
    for (const QString& folder : {QStringLiteral("it's"), QStringLiteral("a]b;c"), QStringLiteral("file:x?mode=memory")}) {
        const QString table = names[n++];
        w.source(folder, table);
        // A relative source path starts at the database folder; the new name is quoted in the file.
        w.run(TableCopyKind::Mdb, w.path + QStringLiteral(", \"") + table + QStringLiteral(" new\", ") + folder
                                      + QStringLiteral("/src.sqlite, \"") + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"');
        // The new table's name is the second item as read: up to its comma, quotes and all.
        EXPECT_EQ(w.d().ErrFlg, 0) << folder.toStdString() << ": " << w.d().LMssg2.text().toStdString();
        EXPECT_EQ(w.rows(QStringLiteral("\"") + table + QStringLiteral(" new\"")), (QStringList{"1|a", "2|b"})) << folder.toStdString();
    }
    EXPECT_EQ(w.rows(QStringLiteral("old")), QStringList{"42"});
}

TEST(DbTableCopy, FailuresLeaveNoTable) {
    CopyWindow w;
    const QString src = w.source(QStringLiteral("s"), QStringLiteral("t1"));
    const QByteArray before = DbWindowBench::bytesOf(w.path);
    // A missing destination is not created; a file that is no SQLite file is left as it is.
    const QString missing = w.dir.filePath(QStringLiteral("none.sqlite"));
    w.run(TableCopyKind::Mdb, missing + QStringLiteral(", n, ") + src + QStringLiteral(", t1"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(w.wb().m.TxtM[0].contains(QStringLiteral("ErrNmbr = 53")));
    QFile text(w.dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    w.run(TableCopyKind::Mdb, text.fileName() + QStringLiteral(", n, ") + src + QStringLiteral(", t1"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_EQ(DbWindowBench::bytesOf(text.fileName()), QByteArray("not a database"));
    // A missing source file is not created either.
    w.open();
    w.run(TableCopyKind::Mdb, w.path + QStringLiteral(", n, nosuch.sqlite, t1"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_FALSE(QFile::exists(w.dir.filePath(QStringLiteral("nosuch.sqlite"))));
    // A missing source table, and a new table that exists already.
    w.open();
    w.run(TableCopyKind::Mdb, w.path + QStringLiteral(", n, ") + src + QStringLiteral(", nosuch"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    w.run(TableCopyKind::Mdb, w.path + QStringLiteral(", old, ") + src + QStringLiteral(", t1"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_EQ(w.rows(QStringLiteral("old")), QStringList{"42"});
    EXPECT_EQ(w.columns(QStringLiteral("n")), QStringList());
    // A malformed text table leaves no table behind.
    QFile bad(w.dir.filePath(QStringLiteral("bad.csv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("a,b\r\n1,\"2\r\n");
    bad.close();
    w.open();
    w.run(TableCopyKind::Text, w.path + QStringLiteral(", fromcsv, bad.csv"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_EQ(w.columns(QStringLiteral("fromcsv")), QStringList());
    (void)before;
}

TEST(DbTableCopy, TextFileToSqlite) {
    CopyWindow w;
    QFile csv(w.dir.filePath(QStringLiteral("in.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("id,name\r\n1,x\r\n2,\"y,z\"\r\n");
    csv.close();
    w.run(TableCopyKind::Text, QStringLiteral("dest.sqlite, fromcsv, in.csv"));
    EXPECT_EQ(w.d().ErrFlg, 0) << w.d().LMssg2.text().toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("fromcsv")), (QStringList{"1|x", "2|y,z"}));
    EXPECT_EQ(w.columns(QStringLiteral("fromcsv")), (QStringList{"id", "name"}));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("Table( fromcsv )  Copy"));
}

TEST(DbTableCopy, ExcelSheetToSqlite) {
    CopyWindow w;
    QProcess py;
    py.setWorkingDirectory(w.dir.path());
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import xlwt
wb = xlwt.Workbook(encoding='utf-8')
wb.add_sheet('Other').write(0, 0, 'z')
s = wb.add_sheet('My Sheet')
for c, h in enumerate(['id', 'name']):
    s.write(0, c, h)
s.write(1, 0, 1); s.write(1, 1, 'one')
s.write(2, 0, 2); s.write(2, 1, '二')
wb.save('book.xls')
)")});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

    // The sheet named in quotes (it holds a blank) becomes the new table, and nothing else does.
    w.run(TableCopyKind::Excel, QStringLiteral("dest.sqlite, fromxls, book.xls, \"My Sheet\""));
    EXPECT_EQ(w.d().ErrFlg, 0) << w.d().LMssg2.text().toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("fromxls")), (QStringList{"1|one", "2|二"}));
    EXPECT_EQ(w.columns(QStringLiteral("fromxls")), (QStringList{"id", "name"}));
    EXPECT_EQ(w.columns(QStringLiteral("Other")), QStringList());

    // A sheet the workbook does not have, and a file that is no workbook: no table.
    w.run(TableCopyKind::Excel, QStringLiteral("dest.sqlite, missing, book.xls, NoSheet"));
    EXPECT_EQ(w.columns(QStringLiteral("missing")), QStringList());
    QFile fake(w.dir.filePath(QStringLiteral("fake.xls")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a workbook");
    fake.close();
    w.run(TableCopyKind::Excel, QStringLiteral("dest.sqlite, fromfake, fake.xls, Data"));
    EXPECT_EQ(w.columns(QStringLiteral("fromfake")), QStringList());
    EXPECT_NE(w.d().ErrFlg, 0);
    // No scratch copy of the workbook is left behind.
    EXPECT_TRUE(QDir(scratchFolder(w.wb())).entryList({QStringLiteral("XlsCopy*")}, QDir::Files).isEmpty());
}

TEST(DbTableCopy, AnAccessFileTheReaderCannotReadLeavesNoTable) {
    CopyWindow w;
    // Neither SQLite nor Access: the reader's reason, no table, no scratch copy left.
    QFile fake(w.dir.filePath(QStringLiteral("fake.mdb")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QByteArray(4096, 'x'));
    fake.close();
    w.run(TableCopyKind::Mdb, QStringLiteral("dest.sqlite, frommdb, fake.mdb, t1"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_TRUE(w.wb().m.TxtM[0].contains(QStringLiteral("Non Process File  ( MDB  Format  Incorrect )"))) << w.wb().m.TxtM[0].toStdString();
    EXPECT_EQ(w.columns(QStringLiteral("frommdb")), QStringList());
    EXPECT_EQ(DbWindowBench::bytesOf(fake.fileName()), QByteArray(4096, 'x'));
    EXPECT_TRUE(QDir(scratchFolder(w.wb())).entryList({QStringLiteral("MdbCopy*")}, QDir::Files).isEmpty());
    // An SQLite file named .mdb is still copied as SQLite.
    const QString src = w.source(QStringLiteral("s"), QStringLiteral("t1"));
    ASSERT_TRUE(QFile::rename(src, w.dir.filePath(QStringLiteral("s/src.mdb"))));
    w.run(TableCopyKind::Mdb, QStringLiteral("dest.sqlite, fromsqlite, s/src.mdb, t1"));
    EXPECT_EQ(w.d().ErrFlg, 0) << w.d().LMssg2.text().toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("fromsqlite")), (QStringList{"1|a", "2|b"}));
}

TEST(DbTableCopy, AccessFileNamedByTheEnvironment) {
    const QString mdb = QString::fromLocal8Bit(qgetenv("TOVEXE_MDB_FIXTURE"));
    if (mdb.isEmpty())
        GTEST_SKIP() << "No Access file can be made on Debian: set TOVEXE_MDB_FIXTURE to an .mdb file to run this test";
    CopyWindow w;
    // What the reader gives for the file's first table, read on its own.
    QString error;
    auto scratch = DbConnection::createSqlite(w.dir.filePath(QStringLiteral("whole.sqlite")), error);
    ASSERT_TRUE(scratch) << error.toStdString();
    const FileImport whole = importFileTables(mdb, dbtype::Mdb, *scratch);
    ASSERT_TRUE(whole.ok) << whole.reason.toStdString();
    ASSERT_FALSE(whole.tables.empty());
    const FileTable& first = whole.tables.front();
    QSqlQuery count = scratch->newQuery();
    ASSERT_TRUE(scratch->exec(count, QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdent(first.name), {}, error));
    ASSERT_TRUE(count.next());
    const qint64 rows = count.value(0).toLongLong();
    count.finish();
    scratch.reset();

    // The table named in quotes (Access names may hold blanks) becomes the new table, whole.
    w.run(TableCopyKind::Mdb, QStringLiteral("dest.sqlite, frommdb, ") + mdb + QStringLiteral(", \"")
                                  + QString(first.name).replace(u'"', QStringLiteral("\"\"")) + u'"');
    ASSERT_EQ(w.d().ErrFlg, 0) << w.d().LMssg2.text().toStdString();
    QStringList names;
    for (const DbField& f : first.fields)
        names << f.name;
    EXPECT_EQ(w.columns(QStringLiteral("frommdb")), names);
    EXPECT_EQ(w.rows(QStringLiteral("frommdb")).size(), rows);
    // A table the file does not have: the reader says so, and nothing is created.
    w.run(TableCopyKind::Mdb, QStringLiteral("dest.sqlite, nosuch, ") + mdb + QStringLiteral(", NoSuchTable_x"));
    EXPECT_EQ(w.d().ErrFlg, 1);
    EXPECT_TRUE(w.wb().m.TxtM[0].contains(QStringLiteral("MDB  Table  None  ( NoSuchTable_x )")));
    EXPECT_EQ(w.columns(QStringLiteral("nosuch")), QStringList());
    EXPECT_TRUE(QDir(scratchFolder(w.wb())).entryList({QStringLiteral("MdbCopy*")}, QDir::Files).isEmpty());
}
