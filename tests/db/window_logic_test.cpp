// The database window's procedures on a SQLite fixture, driven as the window drives them:
// opening a file, the table and field lists, grid and text views, navigation, binary and long
// values, column widths, creating a file and the error report.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "support/test_bench.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Adds to the shared fixture three tables chosen for their edge values: n holds a zero and a NULL,
// f has a column of each kind and a second row that is mostly NULL, and e has no rows. The tests
// below rely on these exact rows and on the column order of f.
QStringList viewSchema() {
    QStringList s = fixtureSchema();
    s << QStringLiteral("CREATE TABLE n (x INTEGER)")
      << QStringLiteral("INSERT INTO n VALUES (0), (5), (NULL)")
      << QStringLiteral("CREATE TABLE f (i INTEGER, r REAL, s VARCHAR(20), t TEXT, b BLOB, k BOOLEAN)")
      << QStringLiteral("INSERT INTO f VALUES (1, 0.5, 'abc', 'long one', x'0001FF7F80', 1)")
      << QStringLiteral("INSERT INTO f VALUES (2, NULL, NULL, NULL, NULL, 0)")
      << QStringLiteral("CREATE TABLE e (k INTEGER)");
    return s;
}

// Gives each test its own bench and temporary folder with a fresh database file. The file is made
// but not opened: a test calls open(), then table(), then field(), since each step works on what
// the one before it has read.
struct Window {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    Window() {
        path = makeFixture(dir, QStringLiteral("w.sqlite"), viewSchema());
        // The data folder has to be in the settings before deriveFolders runs, and it carries its
        // closing slash. CreateDataFile depends on it, because bare file names end up in this
        // folder.
        wb().settings.cur.DtBDr = dir.path() + u'/';
        deriveFolders(wb());
        // EXPECT and not ASSERT: a fatal assertion expands to a return statement with a value,
        // which a constructor can't hold.
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
    }
    void open() { openDataFile(wb(), path); }
    // Setting the text alone opens nothing; the call after it stands for the Enter key. field()
    // works the same way, and a test that sets only the combo text gets a mismatch between combo
    // and view.
    void table(const QString& name) {
        d().CmbTblVw.setText(name);
        CmbTblVwRtrn(wb());
    }
    void field(const QString& name) {
        d().CmbFldVw.setText(name);
        FldVwEntr(wb());
    }
};
}  // namespace

TEST(DbWindowLogic, OpeningAFileReadsTablesAndKeys) {
    Window w;
    w.open();
    FDtBs& d = w.d();
    // The open state as these tests see it: 3 once the tables are read, 4 with a field view open,
    // 1 after an error report and 0 after a file that can't be processed.
    EXPECT_EQ(d.DtBsFlOpnSw, 3);
    EXPECT_EQ(d.LMssg1.text(), u" 6Tbl  ");
    // The view is listed and counted with the tables, which makes six names. TblTyp runs parallel
    // to this list, so its last entry belongs to v1.
    EXPECT_EQ(d.CmbTblVw.items(), (QStringList{"e", "f", "n", "t1", "t2", "v1"}));
    EXPECT_EQ(d.TblTyp.last(), u"VIEW");
    EXPECT_EQ(d.LMssg3CptnF, w.path);
    w.table(QStringLiteral("t2"));
    EXPECT_EQ(d.PKyFld, (QStringList{"a", "b"}));
    EXPECT_EQ(d.PKyName, u"pk_t2");
    EXPECT_EQ(d.FKyName, u"fk_t2");
    // A key over two columns gives one line per column, both with the same constraint name.
    EXPECT_EQ(d.LMssg3CptnK,
              u"PRIMARY KEY   T=t2  F=a  K=pk_t2\r\nPRIMARY KEY   T=t2  F=b  K=pk_t2\r\nFOREIGN KEY   T=t2  F=t1id  K=fk_t2");
    EXPECT_TRUE(w.wb().m.TxtM[0].contains(QStringLiteral("t2  (TABLE)")));
    EXPECT_EQ(w.wb().m.TxtMF[0], u"M0Fld.TXT");
    EXPECT_EQ(d.LMssg2.text(), u"DtTxtBox [ F7 ]      Diagram [ F8 ]");
}

TEST(DbWindowLogic, FieldViewsCountNonNullValues) {
    Window w;
    w.open();
    w.table(QStringLiteral("n"));
    FDtBs& d = w.d();
    w.field(QStringLiteral("x"));
    // Of the values 0, 5 and NULL, the first total takes all three rows and the second only the
    // two that are not NULL. With "*" no single field decides, so RcrdSum goes back to 3.
    EXPECT_EQ(d.AllFldRcrdSm, 3);
    EXPECT_EQ(d.RcrdSmAll, 2);      // 0 counts, NULL does not
    EXPECT_EQ(d.RcrdSum, 2);
    EXPECT_EQ(d.DtBsFlOpnSw, 4);
    EXPECT_EQ(d.DBGrd.gridRows(), 3);
    EXPECT_TRUE(d.LMssg1.text().startsWith(QStringLiteral(" 6Tbl  1Fld  3Rcr   2R(F1)    F1  R1  ")));
    w.field(QStringLiteral("*"));
    EXPECT_EQ(d.RcrdSum, 3);
}

TEST(DbWindowLogic, TypesBinaryFieldsAndTheGridMap) {
    Window w;
    w.open();
    w.table(QStringLiteral("f"));
    FDtBs& d = w.d();
    EXPECT_EQ(d.FldSum, 6);
    EXPECT_EQ(d.FldBnryCnt, 1);
    // Six fields less the one BLOB. Grid columns hold only these five, numbered from 1, and column
    // 0 brings gridCols to 6.
    EXPECT_EQ(d.FldSmBnry, 5);
    EXPECT_EQ(d.CmbFldVw.items().last(), u"*");
    EXPECT_TRUE(d.FldVwShw.contains(QStringLiteral("s(20)   VarChar(n)Type (Text(n)Type)  NullEnd UnicodeVariableCharacter")));
    EXPECT_TRUE(d.FldVwShw.contains(QStringLiteral("k(2)   BITType (BitType) LogicType")));
    w.field(QStringLiteral("*"));
    EXPECT_EQ(d.DBGrd.gridCols(), 6);
    EXPECT_EQ(d.DBGrd.cellText(1, 5), u"1");          // column 5: k, beside the BLOB
    // Field indexes count from 0 and include the BLOB, while grid columns skip it. So i, r, s and
    // t in columns 1 to 4 are fields 0 to 3, but k in column 5 is field 5, not 4.
    EXPECT_EQ(d.DBGrd.gridColumnField(5), 5);
    gridCellChanged(w.wb(), 1, 3);
    // Column 3 of row 1 is s with the value 'abc', hence field 3, record 1 and 3 bytes.
    EXPECT_TRUE(d.LMssg1.text().endsWith(QStringLiteral("  F3  R1  3B")));
    // F4 takes its field from the current grid column: column 4 is t. Only the first row has a
    // value there, so the new view has one record.
    d.DBGrd.col = 4;
    gridF4(w.wb());
    EXPECT_EQ(d.CmbFldVw.text(), u"t");
    EXPECT_EQ(d.RcrdSum, 1);
}

TEST(DbWindowLogic, TextViewNavigationAndValues) {
    Window w;
    w.open();
    w.table(QStringLiteral("f"));
    FDtBs& d = w.d();
    Workbench& wb = w.wb();
    textView(wb);
    EXPECT_EQ(d.CmbFldVw.text(), u"i");       // "*" gives the first field
    w.field(QStringLiteral("s"));
    EXPECT_EQ(d.RcrdSum, 1);
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    TxtBxDBVw(wb, u'N');                        // the first Next only shows the box
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.BxTxD->text(), u"abc");
    EXPECT_EQ(d.RcrdCnt, 1);
    TxtBxDBVw(wb, u'N');
    EXPECT_EQ(d.RcrdCnt, 1);                    // Next on the last stays there
    TxtBxDBVw(wb, u'P');
    EXPECT_EQ(d.RcrdCnt, 1);
    // The name is built from the field and the record number, here s and 1; the binary and long
    // values below follow the same pattern.
    EXPECT_EQ(wb.f.DtFNm, u"DB_s1.TXT");
    // Both rows have a value in i, so the jumps to the end and back to the start really move,
    // unlike in s with its single record.
    w.field(QStringLiteral("i"));
    TxtBxDBVw(wb, u'E');
    EXPECT_EQ(d.RcrdCnt, 2);
    EXPECT_EQ(wb.f.BxTxD->text(), u"2");
    TxtBxDBVw(wb, u'S');
    EXPECT_EQ(d.RcrdCnt, 1);
    // A binary value goes to BnryM0 byte for byte.
    w.field(QStringLiteral("b"));
    // The length is passed because the value starts with a zero byte; without it QByteArray would
    // stop there and compare as empty.
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt, QByteArray("\x00\x01\xFF\x7F\x80", 5));
    EXPECT_EQ(wb.m.BnryM[0].BnryMLn, 5);
    EXPECT_EQ(wb.m.BnryM[0].BnryMF, u"b1.B");
    EXPECT_EQ(d.LMssg2.text(), u"BnryM0    b1   Record");
    // A long text goes to TxtM0.
    w.field(QStringLiteral("t"));
    EXPECT_EQ(wb.m.TxtM[0], u"long one");
    EXPECT_EQ(wb.m.TxtMF[0], u"DB_t1.TXT");
    EXPECT_EQ(d.LMssg2.text(), u"TxtM0 t1 Record");
    // A Boolean value.
    w.field(QStringLiteral("k"));
    EXPECT_EQ(d.LMssg2.text(), u"Logic Type Data  ( 0 Data    No Count )");
    // Mismatches between the combos and the open view.
    d.CmbFldVw.setText(QStringLiteral("r"));
    TxtBxDBVw(wb, u'N');
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("r   No Open ( EnterKey )"))) << d.LMssg2.text().toStdString();
}

TEST(DbWindowLogic, EmptyTablesAndTablesWithoutRecords) {
    Window w;
    w.open();
    w.table(QStringLiteral("e"));
    w.field(QStringLiteral("k"));
    FDtBs& d = w.d();
    EXPECT_EQ(d.LMssg2.text(), u"None Record");
    // A view without records does not count as open: the state stays at 3 instead of going to 4.
    EXPECT_EQ(d.DtBsFlOpnSw, 3);
    textView(w.wb());
    w.field(QStringLiteral("k"));
    TxtBxDBVw(w.wb(), u'N');
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("None Record")));
}

TEST(DbWindowLogic, ColumnWidths) {
    Window w;
    w.open();
    w.table(QStringLiteral("f"));
    w.field(QStringLiteral("*"));
    FDtBs& d = w.d();
    Workbench& wb = w.wb();
    columnWidthEach(wb);
    EXPECT_EQ(d.LMssg2.text(), u"Column幅＋EnterKey");
    EXPECT_TRUE(d.TInputDtBs.isVisible());
    EXPECT_EQ(d.DBGrd.highlightCol, 1);
    // Factors of a 500 unit, handed out from column 1 onwards: 1 gives 500, 2 gives 1000 and 0.5
    // gives 250.
    d.TInputDtBs.setText(QStringLiteral("1/2/0.5"));
    TInputRtrn(wb);
    EXPECT_EQ(d.DBGrd.columnWidth(1), 500);
    EXPECT_EQ(d.DBGrd.columnWidth(2), 1000);
    EXPECT_EQ(d.DBGrd.columnWidth(3), 250);
    d.DBGrd.col = 2;
    // A single factor goes to the current column. 20000 times 500 would be 10000000, so the upper
    // bound of 100000 applies.
    d.TInputDtBs.setText(QStringLiteral("20000"));
    TInputRtrn(wb);
    EXPECT_EQ(d.DBGrd.columnWidth(2), 100000);
    d.TInputDtBs.setText(QStringLiteral("-0.01"));
    TInputRtrn(wb);
    EXPECT_EQ(d.DBGrd.columnWidth(2), 50);      // |x|, at least 0.1 of the unit
    BCnclClick(wb);
    EXPECT_FALSE(d.TInputDtBs.isVisible());
    EXPECT_EQ(d.DBGrd.highlightCol, -10);
    // Ctrl+G: the last row's first cell with a "/" (none here: "0", the smallest factor).
    columnWidthLastRow(wb);
    EXPECT_EQ(d.DBGrd.columnWidth(2), 50);
    textView(wb);
    // Widths belong to the grid, so in text view the command only reports that no diagram is
    // shown.
    columnWidthEach(wb);
    EXPECT_EQ(d.LMssg2.text(), u"Diagram  None Display");
}

TEST(DbWindowLogic, ErrorReportCutsAndClosesTheConnection) {
    Window w;
    w.open();
    Workbench& wb = w.wb();
    FDtBs& d = w.d();
    const QString longText = QString(QChar(u'名')).repeated(50);   // 100 bytes in windows-31j
    wb.m.ErrSX = longText;
    ErTrDB(wb, QStringLiteral("ErMsg"), 0);
    EXPECT_EQ(d.LMssg2.text(), longText + QStringLiteral("\r\n"));   // the grid is visible: cut only beyond 200 bytes
    EXPECT_EQ(d.DtBsFlOpnSw, 1);
    EXPECT_FALSE(d.DBCnnctn);
    EXPECT_EQ(wb.m.TxtM[0], longText + QStringLiteral("\r\n"));
    // With the grid hidden the message is cut to 35 characters, 70 bytes in this encoding, and the
    // line break at its end falls away with the rest.
    d.GrdVsbl = false;
    wb.m.ErrSX = longText;
    ErTrDB(wb, QStringLiteral("ErMsg"), 0);
    EXPECT_EQ(d.LMssg2.text(), longText.left(35));
    EXPECT_EQ(d.LMssg2.colour(), 0x00FFFF);
    // Without tables read, a field command is refused.
    d.CmbFldVw.setText(QStringLiteral("x"));
    // The error report above has closed the connection, so there is no table left for the field to
    // belong to.
    FldVwEntr(wb);
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("DataBase  No Open")));
}

TEST(DbWindowLogic, CreateDataFile) {
    Window w;
    Workbench& wb = w.wb();
    FDtBs& d = w.d();
    DBFlCreateMenu(wb);
    EXPECT_EQ(d.LblSrch.text(), u"File Make");
    DBFlCreateMDB(wb, QStringLiteral("new.txt"));
    EXPECT_EQ(d.LMssg2.text(), u"*.sqlite でない");
    DBFlCreateMDB(wb, QString());
    EXPECT_EQ(d.LMssg2.text(), u"None Character ( FileName )");
    DBFlCreateMDB(wb, QStringLiteral("new.sqlite"));
    const QString made = w.dir.filePath(QStringLiteral("new.sqlite"));
    EXPECT_EQ(d.LMssg3.text(), made + QStringLiteral(" Make"));
    EXPECT_EQ(d.LblSrch.text(), u"Character Search");
    QString error;
    EXPECT_TRUE(DbConnection::openSqlite(made, error)) << error.toStdString();
    // An existing file: error 58, its bytes kept.
    QFile keep(w.dir.filePath(QStringLiteral("keep.sqlite")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    // Text that is no database, so that any overwriting by the create call would show in the bytes
    // read back.
    keep.write("mine");
    keep.close();
    DBFlCreateMDB(wb, QStringLiteral("keep.sqlite"));
    EXPECT_TRUE(d.LMssg2.text().contains(QStringLiteral("ErrNmbr = 58"))) << d.LMssg2.text().toStdString();
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("mine"));
}

TEST(DbWindowLogic, UnprocessableFiles) {
    Window w;
    Workbench& wb = w.wb();
    FDtBs& d = w.d();
    for (const char* name : {"a.ini", "a.rtf", "a.xls", "plain.db"}) {
        QFile f(w.dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x,y\n");
        f.close();
        // A leftover entry is planted before each file, so the empty list further down proves that
        // the refused open cleared it.
        d.CmbTblVw.setItems({QStringLiteral("old")});
        openDataFile(wb, f.fileName());
        EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("Non Process File"))) << name;
        EXPECT_TRUE(d.CmbTblVw.items().isEmpty()) << name;
        EXPECT_EQ(d.DtBsFlOpnSw, 0) << name;
    }
    EXPECT_EQ(dbFileType(w.path), 107);
    EXPECT_EQ(dbFileType(w.dir.filePath(QStringLiteral("plain.db"))), 103);
    // The /x paths don't exist, so the type comes from the name alone; upper case and a trailing
    // space make no difference.
    EXPECT_EQ(dbFileType(QStringLiteral("/x/y.Sqlite3 ")), 107);
    EXPECT_EQ(dbFileType(QStringLiteral("/x/y.DSN")), 108);
    EXPECT_EQ(dbFileType(QStringLiteral("/x/y.dbf")), 104);
    // A DBF asks dBase or FoxPro.
    QFile dbf(w.dir.filePath(QStringLiteral("t.dbf")));
    ASSERT_TRUE(dbf.open(QIODevice::WriteOnly));
    dbf.close();
    // The answer must be queued before the call, because the question comes up while the file is
    // being opened. "No" turns the 104 of the plain name check into 106.
    w.bench.fakes().dialogs.queueMessage(IDialogs::Answer::No);
    openDataFile(wb, dbf.fileName());
    EXPECT_EQ(d.DBFlTyp, 106);
}

TEST(DbWindowLogic, ATextTableIsOneTableOfItsFile) {
    Window w;
    QFile csv(w.dir.filePath(QStringLiteral("data.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("id,name,v\r\n1,one,0.5\r\n2,,1.5\r\n3,three,\r\n");
    csv.close();
    Workbench& wb = w.wb();
    FDtBs& d = w.d();
    openDataFile(wb, csv.fileName());
    EXPECT_EQ(d.DtBsFlOpnSw, 3);
    EXPECT_EQ(d.LMssg1.text(), u" 1Tbl  ");
    EXPECT_EQ(d.CmbTblVw.items(), QStringList{QStringLiteral("data.csv")});
    w.table(QStringLiteral("data.csv"));
    // Column types follow from the values: id has whole numbers only, v has 0.5 and 1.5, and its
    // blank third value doesn't stop it from being a number.
    EXPECT_TRUE(d.FldVwShw.contains(QStringLiteral("id(4)   LONGType (IntType) 4Byte Sign Integer")));
    EXPECT_TRUE(d.FldVwShw.contains(QStringLiteral("v(8)   DOUBLEType (FloatType) Double")));
    w.field(QStringLiteral("name"));
    // The blank name in the second line counts as NULL, so two records remain and "three" moves up
    // to grid row 2.
    EXPECT_EQ(d.RcrdSum, 2);
    EXPECT_EQ(d.DBGrd.cellText(2, 2), u"three");
    // The path is copied while the connection is open, so the check after closing doesn't depend
    // on what the window still holds.
    const QString scratch = d.ScratchDb;
    EXPECT_TRUE(QFile::exists(scratch));
    DBCnctOFF(wb);
    EXPECT_FALSE(QFile::exists(scratch));   // the imported copy goes with the connection
    EXPECT_TRUE(QFile::exists(csv.fileName()));
}
