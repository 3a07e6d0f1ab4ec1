// Choosing and classifying a data file, the provider and connection string, the table list,
// keys and constraints, closing, creating a file and the window's error report.
#include "core/atomic_file.h"
#include "core/cursor_display.h"
#include "core/file_names.h"
#include "core/errors.h"
#include "core/workbench.h"
#include "core/scratch_folder.h"
#include "db/csv_import.h"
#include "db/db_command.h"
#include "db/db_search.h"
#include "db/file_tables.h"
#include "db/file_write_back.h"
#include "db/record_writer.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/odbc_dsn.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The error number a provider failure carries into the error header.
constexpr int kProviderError = 3146;


// The explicit length 16 keeps the closing zero byte in the comparison. A file shorter than that
// gives fewer bytes and so compares unequal; one that cannot be opened counts as not SQLite.
bool startsWithSqliteHeader(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void setCountsText(FDtBs& d, const QString& t) {
    d.LMssg1Cptn = t;
    d.LMssg1.setText(t);
}
}  // namespace

int dbFileType(const QString& path) {
    const int type = FlExtTyp(path);
    // A ".db" is a SQLite file when it starts with the SQLite header, else a Paradox table.
    if (type == ftype::Db && startsWithSqliteHeader(path.trimmed()))
        return ftype::SQLite;
    return type;
}

// A folder set in DtBsDrTr wins, then the one from the settings, then the program's own. Callers
// append a file name directly to the result, so it has to end with a slash.
QString dbFolder(Workbench& wb) {
    if (!wb.f.dirs.DtBsDrTr.isEmpty())
        return wb.f.dirs.DtBsDrTr;
    return withTrailingSlash(wb.settings.cur.DtBDr.isEmpty() ? wb.programDir : wb.settings.cur.DtBDr);
}

// Callers fill pendingError, ErrSX and ErrSN first; this closes the connection, builds the message
// from them and empties the error texts for the next report. A cancelled run goes through the same
// closing and clearing but shows nothing.
void ErTrDB(Workbench& wb, const QString& kind, int focus) {
    FDtBs& d = dtbsOf(wb);
    Module& m = wb.m;
    // The combos' texts name what was not open; closing empties the field combo.
    const QString tableText = d.CmbTblVw.text();
    const QString fieldText = d.CmbFldVw.text();
    DBCnctOFF(wb);
    wb.yield();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    const bool cancelled = m.pendingError.number == rt::Cancelled;
    if (m.pendingError.number != 0)
        ErrHdTr(wb);
    else
        m.ErrHd.clear();
    if (!cancelled) {
        // The kinds below replace this text with their own. "ErMsg" and "OnEr" match none of them,
        // so they keep what the caller left in ErrSX.
        QString detail = m.ErrSX;
        if (kind == u"NRcrd") {
            detail = QStringLiteral("None Record");
        } else if (kind == u"FlNOpn") {
            detail = QStringLiteral("File  No Open");
            focus = 0;
        } else if (kind == u"DBNOpn") {
            detail = QStringLiteral("DataBase  No Open");
            focus = -1;
        } else if (kind == u"TblNOpn") {
            detail = (tableText.isEmpty() ? QStringLiteral("Table") : tableText)
                + QStringLiteral("   No Open ( EnterKey )");
            focus = -1;
        } else if (kind == u"FldNOpn") {
            detail = (fieldText.isEmpty() ? QStringLiteral("Field") : fieldText)
                + QStringLiteral("   No Open ( EnterKey )");
            focus = -2;
        } else if (kind == u"FldNSlct") {
            detail = QStringLiteral("Field  No Select");
            focus = -2;
        } else if (kind == u"GrdSelNSlct") {
            detail = QStringLiteral("Cell  No Select");
            focus = 0;
        }
        QString message = detail.isEmpty() ? m.ErrHd : detail + kCrLf + m.ErrHd;
        // The mark for a refused file lasts only until it is reported. 0 still fails the test in
        // PrvdrTblTr, so a file has to be chosen again.
        if (d.DtBsFlOpnSw == -1)
            d.DtBsFlOpnSw = 0;
        QString shown = message;
        // The limit counts bytes but the cut counts characters, half as many, so a text of
        // two-byte characters still fits: 100 characters for 200 bytes, 35 for 70. ErrCmmn below
        // gets the uncut message.
        const int64_t bytes = ansiByteCount(message);
        if (d.GrdVsbl && bytes > 200)
            shown = message.left(100);
        else if (!d.GrdVsbl && bytes > 70)
            shown = message.left(35);
        d.LMssg2.setColour(0x00FFFF);
        d.LMssg2.setText(shown);
        if (d.DtBsOpnSw != u"Exct")
            d.DtBsOpnSw = d.GrdVsbl ? QStringLiteral("SlctG") : QStringLiteral("SlctT");
        // The sign only chooses whether ErrCmmn is called as well: -2 moves the focus to 2 and
        // stays in this window, 2 does both, and 0 leaves the focus alone but calls ErrCmmn.
        if (d.Visible && focus != 0)
            emit d.focusRequested(focus < 0 ? -focus : focus);
        wb.f.BxTxD->setVisible(false);
        if (focus >= 0) {
            ErrCmmn(wb, message);
        }
    }
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
    m.ErrSX.clear();
    m.ErrHd.clear();
    m.ErrKnd.clear();
    m.ErrSN.clear();
    d.ErrFlg = 1;
}

// Hands the driver's text over as the pending error and empties ErrSX, so the message consists of
// the error header alone, without a detail line before it.
void dbFailure(Workbench& wb, const QString& procedure, const QString& driverText, int focus) {
    // A value over the read limit is error 7; everything else is the provider's.
    const bool tooLarge = driverText == RecordSet::tooLargeText();
    wb.m.pendingError = RuntimeError{tooLarge ? 7 : kProviderError, driverText};
    wb.m.ErrSX.clear();
    wb.m.ErrSN = procedure;
    ErTrDB(wb, QStringLiteral("OnEr"), focus);
}

namespace {
// The counterpart of dbFailure for failures found by the program itself: the text travels in ErrSX
// as the detail, and pendingError is left as it is.
void messageError(Workbench& wb, const QString& procedure, const QString& detail, int focus = 0,
                  const QString& kind = QStringLiteral("ErMsg")) {
    wb.m.ErrSX = detail;
    wb.m.ErrSN = procedure;
    ErTrDB(wb, kind, focus);
}
}  // namespace

// Resets the display first and then releases the connection with all that depends on it. The
// chosen file stays chosen, so SystmOpn can connect again from the stored provider and source. It
// may be called with nothing open.
void DBCnctOFF(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    if (d.DtBsOpnSw != u"Exct")
        d.DtBsOpnSw = d.GrdVsbl ? QStringLiteral("SlctG") : QStringLiteral("SlctT");
    // Under these two labels the combo's text survives the closing, and so also an error report,
    // which closes too.
    const QString label = d.LblSrch.text();
    if (label != u"SQL" && label != u"SELECT")
        d.CmbSrch.clear();
    d.LMssg3CptnK.clear();
    d.DBGrd.clearFrame(2);
    d.FldVwShw.clear();
    d.CmbFldVw.clear();
    d.CmbFldVw.setText(QStringLiteral("*"));
    d.RcrdCnt = 1;
    d.DBGrdCnctSw = d.DBTxtCnctSw = 0;
    // The steps of DtBsFlOpnSw: 1 a file is chosen, 2 its provider is set, 3 its table list is
    // shown; -1 is a refused file. Closing takes 2 and 3 back to 1 and leaves 0 and -1 alone, so a
    // refusal is still marked when ErTrDB gets to it.
    if (d.DtBsFlOpnSw > 1)
        d.DtBsFlOpnSw = 1;
    if (d.DBCnnctn && d.DBCnnctn->busy()) {
        // Reached from the events a request's wait serves: the request in flight still uses
        // the connection and the record set, so it is stopped instead and closes as it returns.
        d.DBCnnctn->cancel();
        return;
    }
    // The order matters: the record set reads through the connection and goes before it, and the
    // scratch file goes last, since Windows does not delete a file that SQLite still holds open.
    d.DBRcrdSet.close();
    dropQueryResult(wb);
    // Belongs to the file being closed; left in place, it would be used for changes made to the
    // next one.
    d.FileWriteBack = nullptr;
    d.DBCnnctn.reset();
    if (!d.ScratchDb.isEmpty()) {
        QFile::remove(d.ScratchDb);   // only the file this window made
        d.ScratchDb.clear();
    }
    d.DBRcrdOpnSw = d.DBCnctnOpnSw = 0;
    d.OpnTbl.clear();
    d.OpnFld.clear();
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
}

void openDataFile(Workbench& wb, const QString& path) {
    FDtBs& d = dtbsOf(wb);
    // Must come before the new source is used: SystmOpn returns at once while a connection exists,
    // and TblVw would then list the previous file's tables.
    DBCnctOFF(wb);
    const QFileInfo fi(path);
    // Folder and name are kept apart as the starting point of the next file dialog in DtFlOpnTr.
    wb.f.dirs.DBFOpnDr = withTrailingSlash(fi.absolutePath());
    wb.f.dirs.DBFOpnNm = fi.fileName();
    d.DtBsFlOpnSw = 1;
    d.DtSrcName = path;
    d.LMssg3CptnF = path;
    d.LMssg3Sw = 0;
    d.LMssg3.setText(path);
    int type = dbFileType(path);
    // The ending alone does not tell dBase from FoxPro. The type has to be settled here, because
    // CnnctnStrngTr has no case for the undecided one and would refuse the file. Without a dialog
    // service it is taken as dBase.
    if (type == dbtype::Dbf) {
        const auto a = wb.svc.dialogs
            ? wb.svc.dialogs->message(QStringLiteral("Database "), QStringLiteral("dBaseならYes,FoxProならNo"), IDialogs::Buttons::YesNo)
            : IDialogs::Answer::Yes;
        type = a == IDialogs::Answer::Yes ? dbtype::DBase : dbtype::FoxPro;
    }
    d.DBFlTyp = type;
    d.CmbFldVw.setText(QStringLiteral("*"));
    TblVw(wb);
}

void DtFlOpnTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.TblVwShw.clear();
    d.FldVwShw.clear();
    statusReset(wb);
    QString path;
    // Used once: the name is cleared as it is taken, so the next call shows the dialog.
    if (!d.CmdLineFile.isEmpty()) {
        path = d.CmdLineFile;
        d.CmdLineFile.clear();
    } else {
        if (!wb.svc.dialogs)
            return;
        // The dialog starts at the file opened last, or in the database folder when there is none.
        const QString dir = wb.f.dirs.DBFOpnDr.isEmpty() ? dbFolder(wb) : wb.f.dirs.DBFOpnDr;
        const QString start = wb.f.dirs.DBFOpnNm.isEmpty() ? dir : QDir(dir).filePath(wb.f.dirs.DBFOpnNm);
        path = wb.svc.dialogs->openFile(QStringLiteral("DataFile Open"), start, dialogFilter(DialogFilter::DB));
        if (path.isEmpty())
            return;   // cancelled: everything stays as it was
    }
    openDataFile(wb, path);
}

// Only prepares the opening; nothing is connected here. SystmOpn goes by PrvdrName: "ODBC" opens
// with CnnctnOdbc, "FILE" imports DtSrcName into a scratch file, and anything else opens DtSrcName
// as SQLite. CnnctnSet plays no part in that choice. Every false return has already been reported.
bool CnnctnStrngTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const QString procedure = QStringLiteral("CnnctnStrngTr");
    // Gives false in each case, so a caller can return its result directly. The -1 has to be set
    // before the report, which turns it into 0. An empty `why` leaves the path label without a
    // reason.
    auto refuse = [&](const QString& why) {
        d.CmbTblVw.clear();
        d.DtBsFlOpnSw = -1;
        messageError(wb, procedure, QStringLiteral("Non Process File"));
        // The report closes the connection and its key text: the reason goes in afterwards.
        if (!why.isEmpty()) {
            d.LMssg3CptnK = why;
            d.LMssg3.setText(why);
            d.LMssg3Sw = 1;
        }
        return false;
    };
    // Keeps the string of an earlier ODBC source from staying behind when the new file does not
    // use one.
    d.CnnctnOdbc.clear();
    switch (d.DBFlTyp) {
    case dbtype::SQLite:
        d.PrvdrName = QStringLiteral("SQLITE");
        d.PrvdrNameShw = QStringLiteral("MSJ");
        d.CnnctnSet = QStringLiteral("SQLite;Data Source=") + d.DtSrcName;
        return true;
    case dbtype::Dsn: {
        QFile f(d.DtSrcName);
        if (!f.open(QIODevice::ReadOnly)) {
            messageError(wb, procedure, d.DtSrcName + QStringLiteral("  None File"));
            return false;
        }
        const OdbcPairs pairs = readIniSection(f.readAll(), QStringLiteral("ODBC"));
        // Both keywords bring in a file other than the chosen one: FILEDSN makes the driver
        // manager read another DSN file, and SAVEFILE makes it write one. Either ends the opening,
        // whatever the case of its letters.
        for (const auto& [k, v] : pairs)
            if (k.compare(u"FILEDSN", Qt::CaseInsensitive) == 0 || k.compare(u"SAVEFILE", Qt::CaseInsensitive) == 0) {
                messageError(wb, procedure, odbcBadValueText());
                return false;
            }
        if (pairs.empty())
            return refuse(QStringLiteral("[ODBC]  None Section"));
        if (!buildOdbcString(pairs, d.CnnctnOdbc)) {
            messageError(wb, procedure, odbcBadValueText());
            return false;
        }
        d.PrvdrName = QStringLiteral("ODBC");
        d.PrvdrNameShw = QStringLiteral("ODBC");
        d.CnnctnSet = shownOdbcString(pairs);
        return true;
    }
    case dbtype::Mdb: {
        if (d.DSNFlUsSw != 1) {
            // Without a DSN the file is read by the program's own reader (read-only).
            d.PrvdrName = QStringLiteral("FILE");
            d.PrvdrNameShw = QStringLiteral("MSJ");
            d.CnnctnSet = QStringLiteral("Access;Data Source=") + d.DtSrcName;
            return true;
        }
        const QString dsn = dbFolder(wb) + QStringLiteral("Accss.DSN");
        // The DSN file is updated before it is read below, so the pairs already name the chosen
        // database; read first, they would still point to the one opened before.
        if (!DSNFlTr(wb, QStringLiteral("Accss.DSN"), d.DtSrcName))
            return false;
        QFile f(dsn);
        if (!f.open(QIODevice::ReadOnly)) {
            messageError(wb, QStringLiteral("DSNFlTr"), dsn + QStringLiteral("  None File"));
            return false;
        }
        const OdbcPairs pairs = readIniSection(f.readAll(), QStringLiteral("ODBC"));
        if (!buildOdbcString(pairs, d.CnnctnOdbc)) {
            messageError(wb, procedure, odbcBadValueText());
            return false;
        }
        d.PrvdrName = QStringLiteral("ODBC");
        d.PrvdrNameShw = QStringLiteral("ODBC");
        d.CnnctnSet = shownOdbcString(pairs);
        return true;
    }
    case dbtype::Txt: case dbtype::Csv: case dbtype::Xls: case dbtype::Db: case dbtype::DBase: case dbtype::FoxPro: {
        // File tables are read by the program's own readers into a scratch SQLite file, DSN
        // or not: no ODBC driver here reads them.
        d.PrvdrName = QStringLiteral("FILE");
        d.PrvdrNameShw = QStringLiteral("MSJ");
        const char* kind = d.DBFlTyp == dbtype::Xls ? "Excel" : d.DBFlTyp == dbtype::Db ? "Paradox"
                         : d.DBFlTyp == dbtype::DBase ? "dBase" : d.DBFlTyp == dbtype::FoxPro ? "FoxPro" : "Text";
        d.CnnctnSet = QLatin1String(kind) + QStringLiteral(";Data Source=") + d.DtSrcName;
        return true;
    }
    default:
        // Reached for a type without a case above. There is no further reason to give, so the
        // label gets none.
        return refuse(QString());
    }
}

// The file is changed in memory and written back only when the bytes differ. A missing file is
// reported, not created.
bool DSNFlTr(Workbench& wb, const QString& dsnFile, const QString& dbq) {
    const QString folder = dbFolder(wb);
    const QString path = folder + dsnFile;
    QFile in(path);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) {
        messageError(wb, QStringLiteral("DSNFlTr"), path + QStringLiteral("  None File"));
        return false;
    }
    QByteArray bytes = in.readAll();
    in.close();
    const QByteArray before = bytes;
    QString dir = folder;
    // DefaultDir is written without the closing slash: "C:/Data/" becomes "C:/Data". A lone "/" is
    // kept, since removing it would leave nothing.
    if (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    if (!setIniKeys(bytes, QStringLiteral("ODBC"), {{QStringLiteral("DefaultDir"), dir}, {QStringLiteral("DBQ"), dbq}})) {
        messageError(wb, QStringLiteral("DSNFlTr"), odbcBadValueText());
        return false;
    }
    // Opening the same database again changes neither key, so the file is not rewritten.
    if (bytes == before)
        return true;
    const ReplaceResult written = atomicReplace(path, bytes);
    if (!written) {
        dbFailure(wb, QStringLiteral("DSNFlTr"), written.error);
        return false;
    }
    return true;
}

// Takes the window from step 1 to step 2. A window already at 3 stays there, and a failure inside
// CnnctnStrngTr has been reported by the time this returns false.
bool PrvdrTblTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DtBsFlOpnSw < 1 || d.DtSrcName.isEmpty()) {
        wb.m.ErrSN = QStringLiteral("PrvdrTblTr");
        ErTrDB(wb, QStringLiteral("FlNOpn"), 0);
        return false;
    }
    if (!CnnctnStrngTr(wb))
        return false;
    if (d.DtBsFlOpnSw < 2)
        d.DtBsFlOpnSw = 2;
    return true;
}

namespace {
// A text table: its rows imported into a new SQLite file of the scratch folder, as one table
// named after the file.
bool openFileTable(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const QString procedure = QStringLiteral("SystmOpn");
    QFile in(d.DtSrcName);
    // The test for a plain file turns away a folder. For the types other than text the opening
    // only proves that the file can be read.
    if (!QFileInfo(d.DtSrcName).isFile() || !in.open(QIODevice::ReadOnly)) {
        d.DtBsFlOpnSw = -1;
        messageError(wb, procedure, d.DtSrcName + QStringLiteral("  None File"), 1);
        return false;
    }
    QByteArray bytes;
    // Only the text import works from bytes in memory; importFileTables gets the path and reads
    // the file itself, after it is closed here.
    if (d.DBFlTyp == dbtype::Txt || d.DBFlTyp == dbtype::Csv)
        bytes = in.readAll();
    in.close();
    // The counter gives every import its own name: from 0 the first is DtBsTbl1.sqlite, the next
    // DtBsTbl2.sqlite. A name used twice could meet a file that is still there.
    const QString scratch = scratchFile(wb, QStringLiteral("DtBsTbl%1.sqlite").arg(++d.ScratchCount));
    QString error;
    std::unique_ptr<DbConnection> c = scratch.isEmpty() ? nullptr : DbConnection::createSqlite(scratch, error);
    if (!c) {
        dbFailure(wb, procedure, error.isEmpty() ? QStringLiteral("Scratch Folder  None") : error, 1);
        return false;
    }
    dbWaitWithEvents(wb, *c);
    d.ScratchDb = scratch;
    // The connection is released before its file is removed. `c` is still local at this point, so
    // DBCnctOFF cannot close it and the clean-up has to be done here.
    auto fail = [&]() {
        c.reset();
        QFile::remove(scratch);
        d.ScratchDb.clear();
        d.CmbTblVw.clear();
        d.DtBsFlOpnSw = -1;
    };
    if (d.DBFlTyp != dbtype::Txt && d.DBFlTyp != dbtype::Csv) {
        // The reader's many inserts run on the connection's thread as one request.
        FileImport imported;
        QString threadError;
        const QString source = d.DtSrcName;
        const int type = d.DBFlTyp;
        // The work holds references to locals of this function, and its result is read right
        // below, so this relies on the call returning only when the work is done.
        if (!c->runOnThread([&imported, &source, type, &c] { imported = importFileTables(source, type, *c); }, threadError))
            imported.reason = threadError;
        if (!imported.ok) {
            // Runs before any report: reporting calls DBCnctOFF, which would delete the scratch
            // file by its name while `c` still has it open.
            fail();
            if (imported.tooLarge) {
                // The reader's own reason is replaced by the fixed text, because dbFailure
                // recognises a value over the limit by comparing with exactly that.
                dbFailure(wb, procedure, RecordSet::tooLargeText(), 1);
                return false;
            }
            messageError(wb, procedure, QStringLiteral("Non Process File"), 1);
            // The reason stays in the file-path label, where the file was named.
            d.LMssg3CptnK = imported.reason;
            d.LMssg3.setText(imported.reason);
            d.LMssg3Sw = 1;
            return false;
        }
        // Has to happen before the move below, which leaves `c` empty.
        for (const FileTable& t : imported.tables)
            c->setFieldTypes(t.name, t.fields);
        d.DBCnnctn = std::move(c);
        d.DBCnctnOpnSw = 1;
        // dBase and Paradox tables that can be written safely take record changes back.
        QString why;
        // Excel, Access and FoxPro tables never get a write-back, though FoxPro shares its reader
        // with dBase; for them FileWriteBack stays null, as the last closing left it. The function
        // keeps a reference to `wb`, not a copy.
        if ((d.DBFlTyp == dbtype::DBase || d.DBFlTyp == dbtype::Db) && fileTableWritable(d.DtSrcName, d.DBFlTyp, why))
            d.FileWriteBack = [&wb](DbConnection&, const RecordChange& change, QString& error) {
                return writeBackDataFile(wb, change.table, error);
            };
        return true;
    }
    // The whole file name with its ending is the table's name, so "a.csv" becomes table "a.csv".
    // Import and setFieldTypes must be given the same one.
    const QString table = QFileInfo(d.DtSrcName).fileName();
    CsvImport imported;
    QString threadError;
    if (!c->runOnThread([&imported, &bytes, &table, &c] { imported = importCsv(bytes, *c, table); }, threadError))
        imported.message = threadError;
    if (!imported.ok) {
        fail();
        messageError(wb, procedure, imported.message, 1);
        return false;
    }
    c->setFieldTypes(table, imported.fields);
    d.DBCnnctn = std::move(c);
    d.DBCnctnOpnSw = 1;
    return true;
}
}  // namespace

// May be called before any request: an open connection is simply kept, and after a closing or a
// reported failure it is made again from what CnnctnStrngTr stored.
bool SystmOpn(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DBCnnctn)
        return true;
    QString error;
    if (d.PrvdrName == u"ODBC")
        d.DBCnnctn = DbConnection::openOdbc(d.CnnctnOdbc, error);
    else if (d.PrvdrName == u"FILE")
        return openFileTable(wb);
    else
        d.DBCnnctn = DbConnection::openSqlite(d.DtSrcName, error);
    if (!d.DBCnnctn) {
        // These two texts condemn the file itself, so it ends as not chosen (-1, then 0 after the
        // report). Any other failure leaves DtBsFlOpnSw at 1, and opening can be tried again
        // without choosing the file anew.
        if (error == u"Non Process File" || error.endsWith(QStringLiteral("  None File"))) {
            d.DtBsFlOpnSw = -1;
            messageError(wb, QStringLiteral("SystmOpn"), error, 1);
        } else {
            dbFailure(wb, QStringLiteral("SystmOpn"), error, 1);
        }
        return false;
    }
    // openFileTable returns before this point and therefore makes these two settings for its own
    // connection.
    dbWaitWithEvents(wb, *d.DBCnnctn);
    d.DBCnctnOpnSw = 1;
    return true;
}

// Runs the whole chain for the chosen file: provider, connection, table list, then the keys of the
// selected table. Each step reports its own failure, so this only returns; the report also
// switches off the busy cursor set here.
void TblVw(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    if (!PrvdrTblTr(wb))
        return;
    if (d.DtBsFlOpnSw <= 1) {
        wb.m.ErrSN = QStringLiteral("TblVw");
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return;
    }
    if (!SystmOpn(wb))
        return;
    std::vector<DbTable> tables;
    QString error;
    if (!d.DBCnnctn->tables(tables, error)) {
        dbFailure(wb, QStringLiteral("TblVw"), error, 1);
        return;
    }
    // Read before setItems replaces the list, so that the selection survives a refresh. With
    // tables A, B, C and "C" selected, TblCnt becomes 2; a name no longer in the list falls back
    // to the first table.
    const QString before = d.CmbTblVw.text();
    QStringList names;
    d.TblTyp.clear();
    d.TblVwShw.clear();
    for (const DbTable& t : tables) {
        names << t.name;
        d.TblTyp << t.type;
        d.TblVwShw += kCrLf + t.name + QStringLiteral("  (") + t.type + u')';
    }
    d.TblSum = int(tables.size());
    d.CmbTblVw.setItems(names);
    const int at = int(names.indexOf(before));
    d.TblCnt = at >= 0 ? at : 0;
    d.CmbTblVw.setText(names.isEmpty() ? QString() : names[d.TblCnt]);
    d.TblName = d.CmbTblVw.text();
    setCountsText(d, u' ' + QString::number(d.TblSum) + QStringLiteral("Tbl  "));
    // Returns nothing, so its failure shows only in DtBsFlOpnSw, which the report's closing has
    // lowered to 1.
    SystmDB(wb);
    if (d.DtBsFlOpnSw < 2)
        return;   // reported; the report closed the connection
    d.DtBsFlOpnSw = 3;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
}

// Collects the constraints of the selected table in two forms: lines of text for the label and the
// table list, and the column lists and names for each kind. It needs an open connection and a
// DtBsFlOpnSw of at least 2.
void SystmDB(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DtBsFlOpnSw <= 1 || !d.DBCnnctn) {
        wb.m.ErrSN = QStringLiteral("SystmDB");
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return;
    }
    d.KyTbl = d.CmbTblVw.text();
    d.PKyFld.clear();
    d.FKyFld.clear();
    d.ChckFld.clear();
    d.PKyName.clear();
    d.FKyName.clear();
    d.ChckName.clear();
    QString keyText;
    // No constraints are asked for over ODBC or without a table; the three names become a single
    // blank and the key text stays empty.
    if (d.DBCnnctn->dialect() == SqlDialect::Odbc || d.KyTbl.isEmpty()) {
        d.PKyName = d.FKyName = d.ChckName = QStringLiteral(" ");
    } else {
        std::vector<DbConstraint> cs;
        QString error;
        if (!d.DBCnnctn->constraints(d.KyTbl, cs, error)) {
            dbFailure(wb, QStringLiteral("SystmDB"), error, 1);
            return;
        }
        int slotCount = 0;
        QStringList lines;
        for (const DbConstraint& c : cs) {
            // A constraint without columns still gets one line, with nothing after "F=".
            const QStringList cols = c.columns.isEmpty() ? QStringList{QString()} : c.columns;
            for (const QString& col : cols) {
                // The count runs over all constraints together, and the break leaves only the
                // column loop. With a primary key of 8 columns and a foreign key of 3, the text
                // gets 8 + 2 lines, while FKyFld below still receives all 3 columns.
                if (slotCount++ >= 10)
                    break;
                lines << c.type + QStringLiteral("  ") + QStringLiteral(" T=") + d.KyTbl + QStringLiteral("  F=") + col
                        + QStringLiteral("  K=") + c.name;
            }
            // A later constraint of the same kind replaces an earlier one here: of two foreign
            // keys FKyFld and FKyName keep the last, though the text can list both.
            if (c.type == u"PRIMARY KEY") {
                d.PKyFld = c.columns;
                d.PKyName = c.name;
            } else if (c.type == u"FOREIGN KEY") {
                d.FKyFld = c.columns;
                d.FKyName = c.name;
            } else if (c.type == u"CHECK") {
                d.ChckFld = c.columns;
                d.ChckName = c.name;
            }
        }
        keyText = lines.join(kCrLf);
    }
    d.LMssg3CptnK = keyText;
    if (!keyText.isEmpty())
        d.TblVwShw += kCrLf + keyText;
    wb.m.TxtM[0] = d.TblVwShw;
    wb.m.TxtMF[0] = QStringLiteral("M0Tbl.TXT");
    const bool minimised = wb.svc.window && wb.svc.window->isMinimised();
    // The label has room for the first line only, cut to 100 characters unless the window is
    // maximised. While the main window is minimised the label is left alone; LMssg3CptnK has the
    // full text either way.
    if (!minimised) {
        const QString first = keyText.section(kCrLf, 0, 0);
        d.LMssg3.setText(d.Maximised ? first : first.left(100));
        d.LMssg3Sw = 1;
    }
}

// Connects first when a closing or a report has dropped the connection. OpnTbl and DBRcrdOpnSw
// change only after the record set is open, and DBCnctOFF clears them again.
bool DtBsOpn0(Workbench& wb, const QString& table, const QString& notNullField) {
    FDtBs& d = dtbsOf(wb);
    if (!SystmOpn(wb))
        return false;
    QString error;
    if (!d.DBRcrdSet.open(*d.DBCnnctn, table, notNullField, error)) {
        dbFailure(wb, QStringLiteral("DtBsOpn0"), error, 2);
        return false;
    }
    d.RcrdSum = d.DBRcrdSet.size();
    d.DBRcrdOpnSw = 1;
    d.OpnTbl = table;
    return true;
}

// Creates nothing yet: it sets the search label to the command name and moves the focus for the
// path to be typed.
void DBFlCreateMenu(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.LblSrch.setText(QStringLiteral("File Make"));
    d.LMssg2.setText(QStringLiteral("DataBaseFile Path"));
    emit d.focusRequested(3);
}

void DBFlCreateMDB(Workbench& wb, const QString& input) {
    FDtBs& d = dtbsOf(wb);
    const QString name = input.trimmed();
    auto back = [&]() {
        d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
    };
    // This and the ending check below return without restoring the label, so "File Make" stays in
    // place and Enter can be pressed again with a corrected name.
    if (name.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None Character ( FileName )"));
        return;
    }
    // A relative name starts at the database folder, never at the working directory.
    const QString path = QDir::isAbsolutePath(name) ? QDir::cleanPath(name) : QDir::cleanPath(dbFolder(wb) + name);
    const int type = dbFileType(path);
    const QString suffix = QFileInfo(path).suffix().toUpper();
    // The type alone would also let through an existing ".db" with a SQLite header, so the ending
    // is tested as well. It is compared in capitals: "a.SQLite" passes.
    if (type != dbtype::SQLite || suffix != u"SQLITE") {
        d.LMssg2.setText(QStringLiteral("*.sqlite でない"));
        return;
    }
    QString error;
    std::unique_ptr<DbConnection> c = DbConnection::createSqlite(path, error);
    if (!c) {
        // An existing file is an error of its own, 58, and not a provider failure, which is why
        // pendingError is filled here and not through dbFailure.
        if (error == u"File already exists")
            wb.m.pendingError = RuntimeError{58, error};
        else
            wb.m.pendingError = RuntimeError{kProviderError, error};
        wb.m.ErrSN = QStringLiteral("DBFlCreateMDB");
        ErTrDB(wb, QStringLiteral("OnEr"), 3);
        back();
        return;
    }
    // The connection served only to create the file. The new file is not opened in the window:
    // whatever was connected is closed below, and the file chosen before stays the chosen one.
    c.reset();
    d.LMssg3.setText(path + QStringLiteral(" Make"));
    d.CmbSrch.clear();
    DBCnctOFF(wb);
    back();
}
