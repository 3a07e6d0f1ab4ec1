// File tables read into the scratch file: dBase and FoxPro tables (made by python3-dbf), an
// Excel workbook (python3-xlwt), a Paradox table (written through pxlib here) and, when a file
// is named, an Access file; the values and types read back, and the damaged files that import
// nothing and say why.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/file_tables.h"
#include "db_fixture.h"
#include "db_window_fixture.h"
#include "support/test_bench.h"
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <cstring>
#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

namespace {
// Debian's interpreter, where python3-dbf and python3-xlwt are installed.
QString python() {
    // Without that file the bare name is left to the search path.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// The scripts save under relative names, so the working directory decides that their files land in
// dir. An ASSERT in a helper leaves the helper but not the calling test: a failed script is
// recorded as a failure and the test then runs on.
void runPython(const QTemporaryDir& dir, const QString& script) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(python(), {QStringLiteral("-c"), script});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The old content is dropped, so one file name can serve for damaged bytes of different lengths.
// The file is closed on return, which puts the bytes on disk before the import opens it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// rows and rowIds run in parallel, one entry per record read. Both stay empty when the import
// failed, so a test has to assert result.ok before it indexes them.
struct Read {
    FileImport result;
    std::vector<QVariantList> rows;   // of the first table, by rowid
    std::vector<qint64> rowIds;
};

// Imports into a new scratch database and reads the first table back through SQL, so the tests see
// what was stored and not just what the importer reports. On the way it checks that a refused file
// left no table behind, and that an accepted one made as many tables as the result lists.
Read importFile(const QTemporaryDir& dir, const QString& path, int type) {
    // The counter gives each call its own file (scratch1.sqlite, scratch2.sqlite and so on), so a
    // test can import several times into one folder without meeting the tables of an earlier call.
    static int n = 0;
    QString error;
    auto c = DbConnection::createSqlite(dir.filePath(QStringLiteral("scratch%1.sqlite").arg(++n)), error);
    EXPECT_TRUE(c) << error.toStdString();
    Read out;
    out.result = importFileTables(path, type, *c);
    std::vector<DbTable> tables;
    c->tables(tables, error);
    if (!out.result.ok) {
        EXPECT_TRUE(tables.empty());   // nothing imported
        return out;
    }
    EXPECT_EQ(tables.size(), out.result.tables.size());
    QSqlQuery q = c->newQuery();
    // Table names are file names such as db3.dbf, and the dot makes the quoting necessary. rowid
    // is selected first, which puts the record number in column 0 and the fields from column 1 on.
    EXPECT_TRUE(c->exec(q, QStringLiteral("SELECT rowid, * FROM ") + quoteIdent(out.result.tables[0].name) + QStringLiteral(" ORDER BY rowid"), {}, error))
        << error.toStdString();
    while (q.next()) {
        out.rowIds.push_back(q.value(0).toLongLong());
        QVariantList row;
        for (int i = 1; i < q.record().count(); ++i)
            row << q.value(i);
        out.rows.push_back(row);
    }
    return out;
}

// The codes come out in field order, so one comparison covers both the types and their sequence.
std::vector<int> typesOf(const FileTable& t) {
    std::vector<int> out;
    for (const DbField& f : t.fields)
        out.push_back(f.type);
    return out;
}

// The four N fields differ in width and decimals because these decide the type code: N(5,0) is
// expected as 3, N(12,0) as 20, N(19,0) as 131 and N(8,2) as 5. The second record is deleted
// before closing, and the third has nothing but a name, to show how blank fields read.
const char* kDbaseScript = R"(
import dbf, datetime
t = dbf.Table('db3.dbf', 'name C(10); qty N(5,0); big N(12,0); huge N(19,0); price N(8,2); ok L; born D; note M',
              dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('Café', 5, 123456789012, 1152921504606846976, 3.25, True, datetime.date(2020, 1, 31), 'memo text'))
t.append(('gone', 1, 1, 1, 1, False, None, None))
t.append(('two', None, None, None, None, None, None, None))
dbf.delete(t[1])
t.close()
)";

// Both the character field and the memo hold Japanese text, so the code page has to be applied to
// the table and to its memo file.
const char* kFoxProScript = R"(
import dbf, datetime
t = dbf.Table('vfp.dbf', 'name C(8); i I; b B; y Y; ts T; d D; m M', dbf_type='vfp', codepage='cp932')
t.open(dbf.READ_WRITE)
t.append(('名前', -7, 2.5, 12.25, datetime.datetime(2021, 2, 3, 4, 5, 6), datetime.date(1999, 12, 31), 'ふぉ'))
t.close()
)";

// A table without memos, used as the base for damage. One record takes 1 + 10 + 5 = 16 bytes: the
// deletion mark, NAME and QTY.
const char* kPlainScript = R"(
import dbf
t = dbf.Table('plain.dbf', 'name C(10); qty N(5,0)', dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
for r in (('a', 1), ('b', 2), ('c', 3)):
    t.append(r)
t.close()
)";
}  // namespace

TEST(FileTables, DbaseValuesTypesAndDeletedRecords) {
    QTemporaryDir dir;
    runPython(dir, QString::fromUtf8(kDbaseScript));
    const Read r = importFile(dir, dir.filePath(QStringLiteral("db3.dbf")), dbtype::DBase);
    ASSERT_TRUE(r.result.ok) << r.result.reason.toStdString();
    ASSERT_EQ(r.result.tables.size(), 1u);
    EXPECT_EQ(r.result.tables[0].name, u"db3.dbf");
    EXPECT_EQ(typesOf(r.result.tables[0]), (std::vector<int>{202, 3, 20, 131, 5, 11, 133, 203}));
    EXPECT_EQ(r.result.tables[0].fields[0].size, 10);
    EXPECT_EQ(r.result.tables[0].fields[0].name, u"NAME");
    // The deleted second record is left out; the others keep their record numbers.
    ASSERT_EQ(r.rowIds, (std::vector<qint64>{1, 3}));
    const QVariantList& a = r.rows[0];
    EXPECT_EQ(a[0].toString(), u"Café");
    EXPECT_EQ(a[1].toLongLong(), 5);
    EXPECT_EQ(a[2].toLongLong(), 123456789012LL);
    // Compared as text so that each of the 19 digits counts.
    EXPECT_EQ(a[3].toString(), u"1152921504606846976");
    EXPECT_DOUBLE_EQ(a[4].toDouble(), 3.25);
    EXPECT_EQ(a[5].toLongLong(), 1);
    EXPECT_EQ(a[6].toString(), u"2020-01-31");
    EXPECT_EQ(a[7].toString(), u"memo text");
    const QVariantList& b = r.rows[1];
    EXPECT_EQ(b[0].toString(), u"two");
    // Blank number, logical and date fields must read as NULL. The memo after them has just to
    // give empty text, which NULL would satisfy as well.
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(b[i].isNull()) << i;
    EXPECT_TRUE(b[7].toString().isEmpty());
}

TEST(FileTables, FoxProBinaryTypesMemosAndCodePage) {
    QTemporaryDir dir;
    runPython(dir, QString::fromUtf8(kFoxProScript));
    const QString path = dir.filePath(QStringLiteral("vfp.dbf"));
    const Read r = importFile(dir, path, dbtype::FoxPro);
    ASSERT_TRUE(r.result.ok) << r.result.reason.toStdString();
    EXPECT_EQ(typesOf(r.result.tables[0]), (std::vector<int>{202, 3, 5, 6, 135, 133, 203}));
    ASSERT_EQ(r.rows.size(), 1u);
    const QVariantList& a = r.rows[0];
    EXPECT_EQ(a[0].toString(), u"名前");   // language byte 0x13: windows-31j
    EXPECT_EQ(a[1].toLongLong(), -7);
    EXPECT_DOUBLE_EQ(a[2].toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 12.25);
    EXPECT_EQ(a[4].toString(), u"2021-02-03 04:05:06");
    EXPECT_EQ(a[5].toString(), u"1999-12-31");
    EXPECT_EQ(a[6].toString(), u"ふぉ");
    // The same file answered "dBase" is refused, not read as a guess.
    const Read asDbase = importFile(dir, path, dbtype::DBase);
    EXPECT_FALSE(asDbase.result.ok);
    EXPECT_EQ(asDbase.result.reason, u"FoxPro File  ( dBase No )");
}

// Each case changes one thing in a good file, so the reason reported can be tied to that change.
// The reasons are compared by their start.
TEST(FileTables, DamagedDbfFilesImportNothing) {
    QTemporaryDir dir;
    runPython(dir, QString::fromUtf8(kPlainScript));
    runPython(dir, QString::fromUtf8(kDbaseScript));
    const QByteArray plain = readAll(dir.filePath(QStringLiteral("plain.dbf")));
    const QByteArray memo = readAll(dir.filePath(QStringLiteral("db3.dbf")));
    ASSERT_FALSE(plain.isEmpty());
    // Header bytes 8 and 9 hold the header's length, low byte first; the first record starts at
    // that offset.
    const int headerLength = uchar(plain[8]) | uchar(plain[9]) << 8;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;   // the start of the reason
    };
    QByteArray unknownType = plain;
    // A 32-byte file header is followed by field descriptors of 32 bytes each, with the type
    // letter at byte 11. The second field's type is therefore at 32 + 32 + 11 = 75.
    unknownType[32 + 32 + 11] = 'Q';             // the second field's type
    QByteArray moreRecords = plain;
    // Byte 4 is the low byte of the record count. Nine records would need 9 * 16 = 144 bytes where
    // the file has 48.
    moreRecords[4] = 9;                          // nine records in a file of three
    QByteArray badNumber = plain;
    // Offset 11 skips the mark and the ten characters of NAME. The number is right-aligned, so "
    // 1" becomes "x   1".
    badNumber[headerLength + 11] = 'x';          // inside the first record's qty
    QByteArray badMark = plain;
    // A record's first byte is its deletion mark, a blank or an asterisk; '#' is neither.
    badMark[headerLength] = '#';
    QByteArray memoBeyond = memo;
    {
        const int hl = uchar(memo[8]) | uchar(memo[9]) << 8;
        // The sum is the mark plus the widths of the seven fields before the memo, 64 in total.
        // There the record holds the memo's block number as ten characters, and block 9999 lies
        // far past the end of the small memo file.
        const int memoOffset = 1 + 10 + 5 + 12 + 19 + 8 + 1 + 8;
        memoBeyond.replace(hl + memoOffset, 10, QByteArray("      9999"));
    }
    // Twenty bytes end inside the 32-byte file header. Cutting ten bytes off the end removes part
    // of the last 16-byte record, so the count no longer fits the file.
    const Case cases[] = {
        {"empty", QByteArray(), "DBF  Header  Truncated"},
        {"short header", plain.left(20), "DBF  Header  Truncated"},
        {"truncated records", plain.left(plain.size() - 10), "DBF  Record Count  Beyond File"},
        {"count beyond file", moreRecords, "DBF  Record Count  Beyond File"},
        {"unknown type", unknownType, "DBF  Field Type  Unknown [Q]"},
        {"bad number", badNumber, "Number  Incorrect  ( QTY )  ( Record 1 )"},
        {"bad record mark", badMark, "DBF  Record Mark  Incorrect  ( Record 1 )"},
        {"memo beyond its file", memoBeyond, "Memo Block  Beyond File"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.dbf"));
        writeAll(path, c.bytes);
        // The memo is looked up under the table's own name, so this case needs a bad.dbt; without
        // it the reason would be the missing memo file and not the block number. db3.dbt must
        // still exist here, which is why it is removed after the loop.
        if (std::strcmp(c.name, "memo beyond its file") == 0)
            QFile::copy(dir.filePath(QStringLiteral("db3.dbt")), dir.filePath(QStringLiteral("bad.dbt")));
        const Read r = importFile(dir, path, dbtype::DBase);
        EXPECT_FALSE(r.result.ok) << c.name;
        EXPECT_TRUE(r.result.reason.startsWith(QString::fromUtf8(c.reason))) << c.name << ": " << r.result.reason.toStdString();
    }
    // A memo table without its memo file.
    QFile::remove(dir.filePath(QStringLiteral("db3.dbt")));
    const Read noMemo = importFile(dir, dir.filePath(QStringLiteral("db3.dbf")), dbtype::DBase);
    EXPECT_FALSE(noMemo.result.ok);
    EXPECT_EQ(noMemo.result.reason, u"DBT  None File");
}

TEST(FileTables, ExcelSheetsAreTables) {
    QTemporaryDir dir;
    // The Data sheet has a column without a heading, a missing cell in its second row (None is
    // skipped, not written) and a column that mixes text with a number.
    runPython(dir, QStringLiteral(R"(
import xlwt, datetime
wb = xlwt.Workbook(encoding='utf-8')
s = wb.add_sheet('Data')
for c, h in enumerate(['id', 'name', 'when', '', 'mixed']):
    s.write(0, c, h)
date = xlwt.easyxf(num_format_str='yyyy-mm-dd')
rows = [(1, 'one', datetime.date(2020, 5, 6), 1.5, 'x'), (2, '漢字', datetime.date(2021, 1, 2), None, 7)]
for r, row in enumerate(rows, 1):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            s.write(r, c, v, date)
        else:
            s.write(r, c, v)
wb.add_sheet('Empty')
t = wb.add_sheet('Two')
t.write(0, 0, 'k')
t.write(1, 0, 'v')
wb.save('book.xls')
)"));
    const Read r = importFile(dir, dir.filePath(QStringLiteral("book.xls")), dbtype::Xls);
    ASSERT_TRUE(r.result.ok) << r.result.reason.toStdString();
    ASSERT_EQ(r.result.tables.size(), 2u);   // the empty sheet has no fields
    EXPECT_EQ(r.result.tables[0].name, u"Data");
    EXPECT_EQ(r.result.tables[1].name, u"Two");
    const FileTable& t = r.result.tables[0];
    QStringList names;
    for (const DbField& f : t.fields)
        names << f.name;
    // The column without a heading is named by its position: the fourth becomes F4.
    EXPECT_EQ(names, (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("when"), QStringLiteral("F4"), QStringLiteral("mixed")}));
    // Workbook numbers are floating point, so the whole numbers of id give 5 and not 3. A date is
    // a number too, and its cell format makes the column 133. One text among the values makes
    // mixed a text column, where 7 reads back as "7".
    EXPECT_EQ(typesOf(t), (std::vector<int>{5, 202, 133, 5, 202}));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 1);
    EXPECT_EQ(r.rows[1][1].toString(), u"漢字");
    EXPECT_EQ(r.rows[0][2].toString(), u"2020-05-06");
    EXPECT_TRUE(r.rows[1][3].isNull());
    EXPECT_EQ(r.rows[1][4].toString(), u"7");
    // A file that is no workbook.
    writeAll(dir.filePath(QStringLiteral("no.xls")), "x,y\n");
    const Read bad = importFile(dir, dir.filePath(QStringLiteral("no.xls")), dbtype::Xls);
    EXPECT_FALSE(bad.result.ok);
    EXPECT_TRUE(bad.result.reason.startsWith(QStringLiteral("XLS  Format  Incorrect")));
}

namespace {
// A Paradox table written through pxlib: alpha, short, long, number, date and logical fields.
void makeParadox(const QString& path) {
    pxdoc_t* px = PX_new();
    // pxlib owns the field list it is given.
    auto* fields = static_cast<pxfield_t*>(px->malloc(px, 6 * sizeof(pxfield_t), "fields"));
    const struct {
        const char* name;
        char type;
        int len;
    } defs[] = {{"name", pxfAlpha, 10}, {"small", pxfShort, 2}, {"big", pxfLong, 4},
                {"real", pxfNumber, 8}, {"day", pxfDate, 4}, {"flag", pxfLogical, 1}};
    for (int i = 0; i < 6; ++i) {
        // The names are allocated through the document for the same reason as the list.
        fields[i].px_fname = PX_strdup(px, defs[i].name);
        fields[i].px_ftype = defs[i].type;
        fields[i].px_flen = defs[i].len;
        fields[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_file(px, fields, 6, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    // The first name is given as raw bytes, and \xE9 is é in windows-1252. The reader needs this
    // code page from the file to return "Café".
    PX_set_value(px, "codepage", 1252);
    PX_set_tablename(px, "t");
    // day counts days with 1 January of the year 1 as day 1, so 737425 is 2020-01-01.
    const struct {
        const char* name;
        short s;
        int l;
        double d;
        int day;
        char flag;
    } rows[] = {{"Caf\xE9", 7, -100000, 2.5, 737425, 1}, {"second", -3, 42, -0.25, 1, 0}};
    for (const auto& r : rows) {
        // The record is packed without gaps in field order: 10 + 2 + 4 + 8 + 4 + 1 = 29 bytes. The
        // offsets below (0, 10, 12, 16, 24, 28) are the running sums of the lengths in defs, so a
        // changed length moves the fields after it.
        char data[29] = {};
        PX_put_data_alpha(px, data, 10, const_cast<char*>(r.name));
        PX_put_data_short(px, data + 10, 2, r.s);
        PX_put_data_long(px, data + 12, 4, r.l);
        PX_put_data_double(px, data + 16, 8, r.d);
        PX_put_data_long(px, data + 24, 4, r.day);
        PX_put_data_byte(px, data + 28, 1, r.flag);
        ASSERT_GE(PX_put_record(px, data), 0);
    }
    PX_close(px);
    PX_delete(px);
}
}  // namespace

TEST(FileTables, ParadoxValuesTypesAndDamage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    makeParadox(path);
    const Read r = importFile(dir, path, dbtype::Db);
    ASSERT_TRUE(r.result.ok) << r.result.reason.toStdString();
    EXPECT_EQ(typesOf(r.result.tables[0]), (std::vector<int>{202, 2, 3, 5, 133, 11}));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toString(), u"Café");
    EXPECT_EQ(r.rows[0][1].toLongLong(), 7);
    EXPECT_EQ(r.rows[0][2].toLongLong(), -100000);
    EXPECT_DOUBLE_EQ(r.rows[0][3].toDouble(), 2.5);
    EXPECT_EQ(r.rows[0][4].toString(), u"2020-01-01");
    EXPECT_EQ(r.rows[0][5].toLongLong(), 1);
    EXPECT_EQ(r.rows[1][0].toString(), u"second");
    EXPECT_EQ(r.rows[1][5].toLongLong(), 0);
    const QByteArray good = readAll(path);
    QByteArray moreRecords = good;
    // The record count starts at header byte 6, low byte first. Two bytes of 0xFF turn the count
    // of 2 into 65535.
    moreRecords[6] = char(0xFF);
    moreRecords[7] = char(0xFF);
    // The first is cut inside the header, the second loses the end of its data, and the third
    // claims more records than it holds. They share just the start of the reason, which is what
    // gets compared.
    const QByteArray damaged[] = {good.left(40), good.left(good.size() - 100), moreRecords};
    for (const QByteArray& bytes : damaged) {
        writeAll(dir.filePath(QStringLiteral("bad.db")), bytes);
        const Read bad = importFile(dir, dir.filePath(QStringLiteral("bad.db")), dbtype::Db);
        EXPECT_FALSE(bad.result.ok);
        EXPECT_TRUE(bad.result.reason.startsWith(QStringLiteral("Paradox  "))) << bad.result.reason.toStdString();
    }
}

TEST(FileTables, AccessFileNamedByTheEnvironment) {
    // The contents of the named file are not known here, so the test asks for no more than one
    // table at least, and at least one field in each.
    const QByteArray path = qgetenv("TOVEXE_MDB_FIXTURE");
    if (path.isEmpty())
        GTEST_SKIP() << "No Access file can be made on Debian: set TOVEXE_MDB_FIXTURE to an .mdb file to run this test";
    QTemporaryDir dir;
    const Read r = importFile(dir, QString::fromLocal8Bit(path), dbtype::Mdb);
    ASSERT_TRUE(r.result.ok) << r.result.reason.toStdString();
    EXPECT_FALSE(r.result.tables.empty());
    for (const FileTable& t : r.result.tables)
        EXPECT_FALSE(t.fields.empty()) << t.name.toStdString();
    // Not an Access file: refused.
    writeAll(dir.filePath(QStringLiteral("no.mdb")), QByteArray(4096, 'x'));
    EXPECT_FALSE(importFile(dir, dir.filePath(QStringLiteral("no.mdb")), dbtype::Mdb).result.ok);
}

TEST(FileTables, TheWindowShowsTheTableOrTheReason) {
    TestBench bench;
    QTemporaryDir dir;
    Workbench& wb = bench.wb();
    ASSERT_TRUE(useDataFolder(wb, dir.path() + u'/'));
    runPython(dir, QString::fromUtf8(kPlainScript));
    FDtBs& d = dtbsOf(wb);
    const QString path = dir.filePath(QStringLiteral("plain.dbf"));
    // Opening a .dbf asks which kind it is, and Yes means dBase. The answer has to be queued
    // before openDataFile runs.
    bench.fakes().dialogs.queueMessage(IDialogs::Answer::Yes);
    openDataFile(wb, path);
    EXPECT_EQ(d.DtBsFlOpnSw, 3) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.CmbTblVw.items(), QStringList{QStringLiteral("plain.dbf")});
    d.CmbTblVw.setText(QStringLiteral("plain.dbf"));
    CmbTblVwRtrn(wb);
    // The 4 in brackets is the size of the LONG type, not the field's width of 5 in the file.
    EXPECT_TRUE(d.FldVwShw.contains(QStringLiteral("QTY(4)   LONGType (IntType) 4Byte Sign Integer"))) << d.FldVwShw.toStdString();
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    EXPECT_EQ(d.RcrdSum, 3);
    // Grid rows and columns count from 1 here: row 3, column 1 is NAME of the third record.
    EXPECT_EQ(d.DBGrd.cellText(3, 1), u"c");
    // The path is copied first because the check after DBCnctOFF needs it to see that the scratch
    // file is gone.
    const QString scratch = d.ScratchDb;
    DBCnctOFF(wb);
    EXPECT_FALSE(QFile::exists(scratch));
    // A damaged file: "Non Process File", the reason in LMssg3, no scratch file left.
    QByteArray bytes = readAll(path);
    // The count now says 50 records while the file still holds three.
    bytes[4] = 50;
    writeAll(dir.filePath(QStringLiteral("bad.dbf")), bytes);
    bench.fakes().dialogs.queueMessage(IDialogs::Answer::Yes);
    openDataFile(wb, dir.filePath(QStringLiteral("bad.dbf")));
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("Non Process File"))) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.LMssg3.text(), u"DBF  Record Count  Beyond File");
    EXPECT_TRUE(d.ScratchDb.isEmpty());
    EXPECT_TRUE(d.CmbTblVw.items().isEmpty());
    // The refused source file must keep its bytes; what gets removed is the scratch database.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("bad.dbf"))), bytes);
    // The reasons of the provider choice reach the label as well.
    writeAll(dir.filePath(QStringLiteral("none.dsn")), "[Other]\r\nA=1\r\n");
    // No answer is queued, unlike for the .dbf files. LMssg2 already began with "Non Process File"
    // after the damaged table, so it is the new text in LMssg3 that shows this second failure was
    // reported.
    openDataFile(wb, dir.filePath(QStringLiteral("none.dsn")));
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("Non Process File")));
    EXPECT_EQ(d.LMssg3.text(), u"[ODBC]  None Section");
}
