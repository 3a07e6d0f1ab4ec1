// FDtBs: the database window's members as its logic sees them: the connection state, the
// table, field and record state, the texts of its labels and the models of its controls.
// The Qt window (db/db_window.*) only mirrors it. One FDtBs per workbench, made on first use.
#pragma once
#include "db/combo_model.h"
#include "db/connection.h"
#include "db/grid_model.h"
#include "db/record_set.h"
#include "db/record_writer.h"
#include "db/table_edit.h"
#include "db/round_trip_state.h"
#include "ui/label_model.h"
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Workbench;

// File type codes of the database window: those of FlExtTyp (core/file_names.h), and the two
// kinds a DBF becomes once the user has said which it is.
namespace dbtype {
inline constexpr int Txt = 1, Mdb = 100, Csv = 101, Xls = 102, Db = 103, Dbf = 104, DBase = 105,
                     FoxPro = 106, SQLite = 107, Dsn = 108;
}

class FDtBs : public QObject {
    Q_OBJECT
public:
    FDtBs() { TInputDtBs.setVisible(false); }
    // Connection (switches as the window shows them).
    int DtBsFlOpnSw = 0;       // -1 unprocessable file, 0 none, 1 chosen, 2 provider set, 3 tables read, 4 records shown
    QString DtSrcName;         // full path of the data file
    int DBFlTyp = 0;
    int DSNFlUsSw = 0;         // 1: ODBC file DSNs are used
    QString CnnctnSet;         // the connection string as shown (passwords masked)
    QString CnnctnOdbc;        // the ODBC connection string itself; never shown
    QString UseCrsr = QStringLiteral("C");   // cursor location: "C" client, "S" server
    QString CrsrTyp = QStringLiteral("3");   // "3" static (client), "1" keyset (server)
    QString LckTyp = QStringLiteral("3");    // "3" optimistic (data change), "1" read-only
    QString PrvdrName;         // "SQLITE" built-in providers, "ODBC"
    QString PrvdrNameShw = QStringLiteral("MSJ");
    QString DrvrName;
    int DBRcrdOpnSw = 0, DBCnctnOpnSw = 0, DBGrdCnctSw = 0, DBTxtCnctSw = 0;

    // Settings of DBSet.
    int DtChngSw = 1;          // item 1
    int PrvdrSw = 0;           // item 2
    QString GrdCpyPrcs = QStringLiteral("0");   // item 4
    int GrdCpyCnfrm = 1;       // item 5
    int GrdColWdth = 500;      // item 6
    QChar AndSym = u';', OrSym = u'|', NotSym = u'~';
    QChar AndSymI = u';', OrSymI = u'|', NotSymI = u'~';

    // Tables and keys.
    QString TblName;
    int TblSum = 0, TblCnt = 0;
    QStringList TblTyp;        // parallel to the table combo
    QString KyTbl;
    QStringList PKyFld, FKyFld, ChckFld;   // the columns of the key of each kind
    QString PKyName, FKyName, ChckName;
    QString TblVwShw;          // table overview (with the key text)

    // Fields and records.
    int FldSum = 0, FldCnt = 0, FldTyp = 0, FldBnryCnt = 0, FldSmBnry = 0;
    QString FldName;
    std::vector<DbField> Flds; // parallel to the field combo (without "*")
    int NoFldSw = 0;
    qint64 AllFldRcrdSm = 0, RcrdSmAll = 0, RcrdSum = 0, RcrdCnt = 1;
    QString FileTypTbl, SrcSet, FldVwShw;
    QString OpnTbl, OpnFld;    // the table and field the open record set shows
    QString DtBsOpnSw = QStringLiteral("SlctG");
    int GrdSetFcs = 0;
    int GrdFClr = 9;
    int DtBsCnclSw = 0;
    int ErrFlg = 0;            // 1 after an error report of this window

    // Label texts.
    QString LMssg1Cptn, LMssg2Cptn, LMssg3CptnF, LMssg3CptnK;
    int LMssg3Sw = 0;          // 0 the file path is shown, 1 the key text
    QString SrchKnd = QStringLiteral("Character Search");   // the remembered search kind
    QString LMssg2Saved;       // LMssg2 before an input started
    // Search (db/db_search.cpp): the text taken at Enter, the condition of the search shown
    // with its bound values, and the latch of a running Enter.
    QString DBSrchRtrnTxt;
    QString SrchWhere;
    QVariantList SrchValues;
    int SrchRtrnBusy = 0;

    // The command-line file still to open (taken by the first open, without a dialog).
    QString CmdLineFile;

    // Controls.
    ComboModel CmbTblVw, CmbFldVw, CmbSrch;
    LabelModel LMssg1, LMssg2, LMssg3, LblSrch;
    LabelModel TInputDtBs;     // the input box (text, shown)
    DbGridModel DBGrd;
    bool GrdVsbl = true;       // the grid view is shown (else the text view)
    QFont GrdFont;             // the grid's font (with its effects); the text colour below
    int GrdFontClr = -1;       // 0xBBGGRR; -1 the view's default
    int GrdBackClr = -1;       // 0xBBGGRR; -1 the view's default
    bool NavVsbl = false;      // the four navigation buttons
    bool EndCnclVsbl = false;  // "Exit" and "Cancel"
    bool Visible = false;
    bool Maximised = false;
    int BusyLatch = 0;         // a command of this window is running

    // The SQLite file in the scratch folder that holds an imported file table; removed when
    // the connection closes.
    QString ScratchDb;
    int ScratchCount = 0;
    // The one connection of the open data file and the record set shown.
    std::unique_ptr<DbConnection> DBCnnctn;
    // The scratch SQLite file a SQL query's result streams into, and its connection; the
    // record set pages the result from there. Removed with the next query and at close.
    QString RsltDb;
    std::unique_ptr<DbConnection> RsltCnnctn;
    RecordSet DBRcrdSet;
    // The edit between its menu command and Enter (db/table_edit.h).
    DbEditState Edt;
    // For a dBase or Paradox table that can be written back: writes the records a change of
    // the scratch table touched into the data file, inside the change's transaction (false
    // rolls the change back). Unset for every other source, and then those tables are
    // read-only.
    RecordChangeHook FileWriteBack;
    // File-path cells and the round trip (db/cell_paths.h).
    RoundTripState Trip;

signals:
    // Asks the window for a focus: ±1 table combo, ±2 field combo, ±3 search combo, ±4 grid,
    // 5 "Next", 6 "Most Front".
    void focusRequested(int code);
    // The layout, the visibility of the views or the grid's font and colours changed.
    void viewChanged();
    void hideRequested();
    // The window goes to the task bar (an outer media player takes the screen).
    void minimiseRequested();
};

// The workbench's database window state, made on first use.
FDtBs& dtbsOf(Workbench& wb);
// Null when the window was never used.
FDtBs* dtbsIfAny(Workbench& wb);
