// Record changes written back into dBase and Paradox tables: only the changed record (and the
// header's update date) differs afterwards, python3-dbf and dbview read the new values, removed
// records are marked deleted and new ones appended, and the tables that cannot be written
// safely (indexed, with memos, a character outside the code page) stay byte for byte as they were;
// the grid paste and the column tools write through the same write-back as a record edit.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/record_writer.h"
#include "support/test_bench.h"
#include "db/file_tables.h"
#include "db/file_write_back.h"
#include "db/db_search.h"
#include "db/grid_paste.h"
#include <QFileInfo>
#include "db_fixture.h"
#include "db_window_fixture.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

namespace {
QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

QString run(const QTemporaryDir& dir, const QString& program, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The plain dBase table: NAME C(10), QTY N(5,0), three records, windows-1252.
QString makePlain(const QTemporaryDir& dir) {
    run(dir, python(), {QStringLiteral("-c"), QStringLiteral(R"(
import dbf
t = dbf.Table('plain.dbf', 'name C(10); qty N(5,0)', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
for r in (('a', 1), ('b', 2), ('c', 3)):
    t.append(r)
t.close()
)")});
    return dir.filePath(QStringLiteral("plain.dbf"));
}

// The file's records as python3-dbf reads them: "name qty deleted" per line.
QString pythonRecords(const QTemporaryDir& dir, const QString& file) {
    return run(dir, python(), {QStringLiteral("-c"), QStringLiteral(R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open()
for r in t:
    print(r.name.strip(), r.qty, dbf.is_deleted(r))
t.close()
)"), file});
}

struct Scratch {
    QTemporaryDir dir;
    std::unique_ptr<DbConnection> c;
    QString table;
    explicit Scratch(const QString& path, int type) {
        QString error;
        c = DbConnection::createSqlite(dir.filePath(QStringLiteral("s.sqlite")), error);
        const FileImport imported = importFileTables(path, type, *c);
        EXPECT_TRUE(imported.ok) << imported.reason.toStdString();
        if (imported.ok)
            table = imported.tables[0].name;
    }
    // Runs `sql` in a transaction and writes the table back before the commit; false (rolled
    // back) with the reason.
    bool change(const QString& sql, const QVariantList& values, const QString& path, int type, QString& reason) {
        QSqlDatabase db = c->database();
        EXPECT_TRUE(db.transaction());
        QSqlQuery q = c->newQuery();
        EXPECT_TRUE(c->exec(q, sql.arg(quoteIdent(table)), values, reason)) << reason.toStdString();
        if (!writeBackFileTable(*c, table, path, type, dir.filePath(QStringLiteral("work.tmp")), reason)) {
            db.rollback();
            return false;
        }
        return db.commit();
    }
};

// The byte positions where two files differ.
std::vector<qsizetype> differences(const QByteArray& a, const QByteArray& b) {
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            out.push_back(i);
    return out;
}
}  // namespace

TEST(FileWriteBack, OneChangedValueChangesOnlyItsRecordAndTheDate) {
    QTemporaryDir dir;
    const QString path = makePlain(dir);
    const QByteArray before = readAll(path);
    Scratch s(path, dbtype::DBase);
    QString reason;
    ASSERT_TRUE(s.change(QStringLiteral("UPDATE %1 SET QTY = ? WHERE rowid = 2"), {77}, path, dbtype::DBase, reason))
        << reason.toStdString();
    const QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), before.size());
    const int headerLength = uchar(before[8]) | uchar(before[9]) << 8;
    const int recordLength = uchar(before[10]) | uchar(before[11]) << 8;
    const qsizetype record2 = headerLength + recordLength;
    for (qsizetype at : differences(before, after))
        EXPECT_TRUE((at >= 1 && at <= 3) || (at >= record2 && at < record2 + recordLength)) << at;
    EXPECT_EQ(after.mid(record2, recordLength), QByteArray(" b            77"));
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("a 1 False\nb 77 False\nc 3 False\n"));
    EXPECT_EQ(run(dir, QStringLiteral("dbview"), {QStringLiteral("-b"), QStringLiteral("-t"), QStringLiteral("-d"), QStringLiteral("|"), path}),
              QStringLiteral("a|1|\nb|77|\nc|3|\n"));
    // Nothing changed: nothing written.
    const QByteArray written = readAll(path);
    ASSERT_TRUE(s.change(QStringLiteral("UPDATE %1 SET QTY = QTY WHERE rowid = 1"), {}, path, dbtype::DBase, reason));
    EXPECT_EQ(readAll(path), written);
}

TEST(FileWriteBack, RemovedRecordsAreMarkedAndNewOnesAppended) {
    QTemporaryDir dir;
    const QString path = makePlain(dir);
    Scratch s(path, dbtype::DBase);
    QString reason;
    ASSERT_TRUE(s.change(QStringLiteral("DELETE FROM %1 WHERE rowid = 3"), {}, path, dbtype::DBase, reason)) << reason.toStdString();
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("a 1 False\nb 2 False\nc 3 True\n"));
    // The new row takes rowid 3 in the scratch table, the number of the deleted record: it is
    // appended as record 4 and its rowid follows.
    ASSERT_TRUE(s.change(QStringLiteral("INSERT INTO %1 VALUES (?, ?)"), {QStringLiteral("d"), 4}, path, dbtype::DBase, reason))
        << reason.toStdString();
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("a 1 False\nb 2 False\nc 3 True\nd 4 False\n"));
    QSqlQuery q = s.c->newQuery();
    ASSERT_TRUE(s.c->exec(q, QStringLiteral("SELECT rowid FROM %1 WHERE NAME = 'd'").arg(quoteIdent(s.table)), {}, reason));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 4);
    // A later change to the appended row finds its record.
    ASSERT_TRUE(s.change(QStringLiteral("UPDATE %1 SET QTY = 40 WHERE NAME = 'd'"), {}, path, dbtype::DBase, reason));
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("a 1 False\nb 2 False\nc 3 True\nd 40 False\n"));
    // The file read again shows the same rows.
    Scratch again(path, dbtype::DBase);
    ASSERT_TRUE(again.c->exec(q = again.c->newQuery(), QStringLiteral("SELECT group_concat(NAME || QTY, ',') FROM %1").arg(quoteIdent(again.table)), {}, reason));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"a1,b2,d40");
}

TEST(FileWriteBack, RefusalsLeaveTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = makePlain(dir);
    const QByteArray before = readAll(path);
    QString reason;
    {
        // A character windows-1252 cannot hold; a value too wide for its field.
        Scratch s(path, dbtype::DBase);
        EXPECT_FALSE(s.change(QStringLiteral("UPDATE %1 SET NAME = ? WHERE rowid = 1"), {QStringLiteral("x名")}, path, dbtype::DBase, reason));
        EXPECT_EQ(reason, u"Character  No Code [名]");
        EXPECT_FALSE(s.change(QStringLiteral("UPDATE %1 SET QTY = ? WHERE rowid = 1"), {1234567}, path, dbtype::DBase, reason));
        EXPECT_EQ(reason, u"Field Size  Over  ( QTY )");
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(QDir(s.dir.path()).entryList({QStringLiteral("work*")}, QDir::Files), QStringList());   // no work copy left
    }
    {
        // An index file beside the table.
        QFile mdx(dir.filePath(QStringLiteral("PLAIN.MDX")));
        ASSERT_TRUE(mdx.open(QIODevice::WriteOnly));
        mdx.close();
        Scratch s(path, dbtype::DBase);
        EXPECT_FALSE(s.change(QStringLiteral("UPDATE %1 SET QTY = 9"), {}, path, dbtype::DBase, reason));
        EXPECT_EQ(reason, u"Data   No Change File");
        EXPECT_EQ(readAll(path), before);
        QFile::remove(mdx.fileName());
    }
    {
        // A table with memos.
        run(dir, python(), {QStringLiteral("-c"), QStringLiteral(R"(
import dbf
t = dbf.Table('memo.dbf', 'name C(10); note M', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('a', 'text'))
t.close()
)")});
        const QString memo = dir.filePath(QStringLiteral("memo.dbf"));
        const QByteArray memoBefore = readAll(memo);
        Scratch s(memo, dbtype::DBase);
        EXPECT_FALSE(s.change(QStringLiteral("UPDATE %1 SET NAME = 'b'"), {}, memo, dbtype::DBase, reason));
        EXPECT_EQ(reason, u"Data   No Change File");
        EXPECT_EQ(readAll(memo), memoBefore);
    }
}

namespace {
QString makeParadox(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("p.db"));
    pxdoc_t* px = PX_new();
    auto* fields = static_cast<pxfield_t*>(px->malloc(px, 2 * sizeof(pxfield_t), "fields"));
    fields[0] = {PX_strdup(px, "name"), pxfAlpha, 10, 0};
    fields[1] = {PX_strdup(px, "qty"), pxfLong, 4, 0};
    EXPECT_EQ(PX_create_file(px, fields, 2, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    PX_set_value(px, "codepage", 1252);
    for (const auto& [name, qty] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"c", 3}}) {
        char data[14] = {};
        PX_put_data_alpha(px, data, 10, const_cast<char*>(name));
        PX_put_data_long(px, data + 10, 4, qty);
        PX_put_record(px, data);
    }
    PX_close(px);
    PX_delete(px);
    return path;
}

QString rowsOf(const QString& path) {
    Scratch s(path, dbtype::Db);
    QSqlQuery q = s.c->newQuery();
    QString error;
    EXPECT_TRUE(s.c->exec(q, QStringLiteral("SELECT group_concat(name || qty, ',') FROM %1").arg(quoteIdent(s.table)), {}, error));
    return q.next() ? q.value(0).toString() : QString();
}
}  // namespace

TEST(FileWriteBack, ParadoxRecords) {
    QTemporaryDir dir;
    const QString path = makeParadox(dir);
    ASSERT_EQ(rowsOf(path), u"a1,b2,c3");
    Scratch s(path, dbtype::Db);
    QString reason;
    ASSERT_TRUE(s.change(QStringLiteral("UPDATE %1 SET qty = 20, name = 'Bé' WHERE rowid = 2"), {}, path, dbtype::Db, reason))
        << reason.toStdString();
    EXPECT_EQ(rowsOf(path), u"a1,Bé20,c3");
    ASSERT_TRUE(s.change(QStringLiteral("INSERT INTO %1 VALUES ('d', 4)"), {}, path, dbtype::Db, reason)) << reason.toStdString();
    EXPECT_EQ(rowsOf(path), u"a1,Bé20,c3,d4");
    ASSERT_TRUE(s.change(QStringLiteral("DELETE FROM %1 WHERE rowid = 1"), {}, path, dbtype::Db, reason)) << reason.toStdString();
    EXPECT_EQ(rowsOf(path), u"Bé20,c3,d4");
    // The rows took the numbers of their records again: the next change finds the right one.
    ASSERT_TRUE(s.change(QStringLiteral("UPDATE %1 SET qty = 30 WHERE name = 'c'"), {}, path, dbtype::Db, reason));
    EXPECT_EQ(rowsOf(path), u"Bé20,c30,d4");
    const QByteArray before = readAll(path);
    EXPECT_FALSE(s.change(QStringLiteral("UPDATE %1 SET name = '名' WHERE name = 'c'"), {}, path, dbtype::Db, reason));
    EXPECT_EQ(reason, u"Character  No Code [名]");
    EXPECT_EQ(readAll(path), before);
}

TEST(FileWriteBack, TheWindowWritesThroughItsEditHook) {
    TestBench bench;
    QTemporaryDir dir;
    Workbench& wb = bench.wb();
    ASSERT_TRUE(useDataFolder(wb, dir.path() + u'/'));
    FDtBs& d = dtbsOf(wb);
    const QString path = makePlain(dir);
    bench.fakes().dialogs.queueMessage(IDialogs::Answer::Yes);   // dBase
    openDataFile(wb, path);
    d.CmbTblVw.setText(QStringLiteral("plain.dbf"));
    CmbTblVwRtrn(wb);
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    ASSERT_EQ(d.RcrdSum, 3);
    ASSERT_TRUE(bool(d.FileWriteBack));
    RecordWriter w(*d.DBCnnctn, d.DBRcrdSet.table(), d.DBRcrdSet.identity());
    w.setHook(d.FileWriteBack);
    QString error;
    ASSERT_TRUE(w.update({{d.DBRcrdSet.rowIdentity(2), QStringLiteral("QTY"), 99}}, error)) << error.toStdString();
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("a 1 False\nb 2 False\nc 99 False\n"));
    // Refused by the file: the scratch table keeps its old value too.
    const QByteArray before = readAll(path);
    EXPECT_FALSE(w.update({{d.DBRcrdSet.rowIdentity(0), QStringLiteral("NAME"), QStringLiteral("名")}}, error));
    EXPECT_EQ(error, u"Character  No Code [名]");
    EXPECT_EQ(readAll(path), before);
    ASSERT_TRUE(d.DBRcrdSet.refresh(error));
    EXPECT_EQ(d.DBRcrdSet.value(0, 0).toString(), u"a");
    // A table with an index file beside it takes no changes.
    DBCnctOFF(wb);
    EXPECT_FALSE(bool(d.FileWriteBack));
    QFile ndx(dir.filePath(QStringLiteral("plain.ndx")));
    ASSERT_TRUE(ndx.open(QIODevice::WriteOnly));
    ndx.close();
    bench.fakes().dialogs.queueMessage(IDialogs::Answer::Yes);
    openDataFile(wb, path);
    EXPECT_EQ(d.DtBsFlOpnSw, 3);
    EXPECT_FALSE(bool(d.FileWriteBack));
}

namespace {
// A table file of three records open in the window's grid, with data change on.
FDtBs& openInGrid(TestBench& bench, const QTemporaryDir& dir, const QString& path) {
    Workbench& wb = bench.wb();
    EXPECT_TRUE(useDataFolder(wb, dir.path() + u'/'));
    FDtBs& d = dtbsOf(wb);
    d.GrdCpyCnfrm = 0;
    d.DtChngSw = 1;
    if (path.endsWith(QStringLiteral(".dbf")))
        bench.fakes().dialogs.queueMessage(IDialogs::Answer::Yes);   // dBase
    openDataFile(wb, path);
    d.CmbTblVw.setText(QFileInfo(path).fileName());
    CmbTblVwRtrn(wb);
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    EXPECT_EQ(d.RcrdSum, 3);
    return d;
}
}  // namespace

// The grid paste and the column tools commit through the same write-back as a record edit:
// the file gets what the message says was recorded, and a value the file refuses changes neither.
TEST(FileWriteBack, PasteAndColumnToolsWriteTheFile) {
    TestBench bench;
    QTemporaryDir dir;
    const QString path = makePlain(dir);
    FDtBs& d = openInGrid(bench, dir, path);
    Workbench& wb = bench.wb();
    // NAME and QTY of rows 1-2.
    d.DBGrd.select(1, 1, 2, 2);
    bench.fakes().clipboard.setText(QStringLiteral("x\t7\r\nx\t8"));
    CpyClpBrdGrdRcrd(wb);
    EXPECT_EQ(d.LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard  ( & FileRecord )"));
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("x 7 False\nx 8 False\nc 3 False\n"));
    // The count of equal names of rows 1-3 into QTY.
    EqRcrdSum(wb, QStringLiteral("1, E, 1, 2"));
    EXPECT_EQ(pythonRecords(dir, path), QStringLiteral("x 2 False\nx 2 False\nc 1 False\n"));
    // A character the code page cannot hold: reported as a failure, not as recorded, and the
    // file keeps its bytes.
    const QByteArray before = readAll(path);
    d.ErrFlg = 0;
    d.LMssg2.setText(QString());
    d.DBGrd.select(3, 1, 3, 1);
    bench.fakes().clipboard.setText(QStringLiteral("名"));
    CpyClpBrdGrdRcrd(wb);
    EXPECT_EQ(d.ErrFlg, 1);
    EXPECT_FALSE(d.LMssg2.text().contains(QStringLiteral("FileRecord")));
    EXPECT_EQ(readAll(path), before);
}

// A table the file cannot take changes for (an index beside it): the paste shows in the grid
// only, without claiming a record, and the column tools refuse.
TEST(FileWriteBack, AnIndexedTableIsPastedIntoTheGridOnly) {
    TestBench bench;
    QTemporaryDir dir;
    const QString path = makePlain(dir);
    QFile ndx(dir.filePath(QStringLiteral("plain.ndx")));
    ASSERT_TRUE(ndx.open(QIODevice::WriteOnly));
    ndx.close();
    const QByteArray before = readAll(path);
    FDtBs& d = openInGrid(bench, dir, path);
    Workbench& wb = bench.wb();
    ASSERT_FALSE(bool(d.FileWriteBack));
    d.DBGrd.select(1, 2, 1, 2);
    bench.fakes().clipboard.setText(QStringLiteral("9"));
    CpyClpBrdGrdRcrd(wb);
    EXPECT_EQ(d.LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard"));
    EXPECT_EQ(d.DBGrd.cellText(1, 2), u"9");
    d.ErrFlg = 0;
    EqRcrdSum(wb, QStringLiteral("1, E, 1, 2"));
    EXPECT_EQ(d.ErrFlg, 1);
    EXPECT_EQ(readAll(path), before);
}

TEST(FileWriteBack, PasteIntoAParadoxTable) {
    TestBench bench;
    QTemporaryDir dir;
    const QString path = makeParadox(dir);
    FDtBs& d = openInGrid(bench, dir, path);
    ASSERT_TRUE(bool(d.FileWriteBack));
    d.DBGrd.select(2, 1, 3, 2);
    bench.fakes().clipboard.setText(QStringLiteral("y\t8\r\nz\t9"));
    CpyClpBrdGrdRcrd(bench.wb());
    EXPECT_EQ(d.LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard  ( & FileRecord )"));
    EXPECT_EQ(rowsOf(path), u"a1,y8,z9");
}
