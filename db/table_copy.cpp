// The three table copies: their items and messages, the destination and source checks, and the
// copy itself on the destination connection.
#include "db/table_copy.h"
#include "core/errors.h"
#include "core/scratch_folder.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include "db/connection.h"
#include "db/csv_import.h"
#include "db/dtbs.h"
#include "db/file_tables.h"
#include "db/fdtbs.h"
#include "db/table_edit.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {
const char* procedureOf(TableCopyKind k) {
    return k == TableCopyKind::Mdb ? "MDBTblCpy" : k == TableCopyKind::Text ? "TxtTblCpy" : "ExclTblCpy";
}

QString labelOf(TableCopyKind k) {
    return k == TableCopyKind::Mdb ? QStringLiteral("MDB Copy") : k == TableCopyKind::Text ? QStringLiteral("Text Copy")
                                                                                              : QStringLiteral("Excel Copy");
}

QStringList emptyMessages(TableCopyKind k) {
    switch (k) {
    case TableCopyKind::Mdb:
        return {QStringLiteral("None Path"), QStringLiteral("None NewTableName"), QStringLiteral("None Path"), QStringLiteral("None TableName")};
    case TableCopyKind::Text:
        return {QStringLiteral("None Path"), QStringLiteral("None NewTableName"), QStringLiteral("None TextFileName")};
    case TableCopyKind::Excel:
        return {QStringLiteral("None Path"), QStringLiteral("None NewTableName"), QStringLiteral("None ExcelFileのPath"),
                QStringLiteral("None SheetName")};
    }
    return {};
}

// The last item: blanks skipped, then a double-quoted text (quotes inside doubled) or the text
// up to a blank or CR. An unclosed quote is read as the plain form.
QString lastItem(Module& m) {
    const QString& t = m.WkTxt;
    qsizetype i = m.WkPt;   // WkPt is 1-based on the last consumed character: index of the next one
    while (i < t.size() && t[i] == u' ')
        ++i;
    if (i < t.size() && t[i] == u'"') {
        // A quote inside is written twice.
        QString item;
        for (qsizetype j = i + 1; j < t.size(); ++j) {
            if (t[j] != u'"') {
                item += t[j];
            } else if (j + 1 < t.size() && t[j + 1] == u'"') {
                item += u'"';
                ++j;
            } else {
                m.WkPt = int(j + 1);
                return item;
            }
        }
    }
    return RdSpB(m).field;
}

bool hasSqliteHeader(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A path of an item: relative ones start at the database folder.
QString absoluteItemPath(Workbench& wb, const QString& item) {
    const QFileInfo fi(item);
    return QDir::cleanPath(fi.isAbsolute() ? item : QDir(dbFolder(wb)).absoluteFilePath(item));
}

void fileNotFound(Workbench& wb, TableCopyKind kind, const QString& path) {
    wb.m.pendingError = RuntimeError{rt::FileNotFound, QStringLiteral("File not found: ") + path};
    wb.m.ErrSX.clear();
    wb.m.ErrSN = QString::fromLatin1(procedureOf(kind));
    ErTrDB(wb, QStringLiteral("OnEr"), 1);
}

// The copy from an SQLite file: attached read-only by a bound URI of its absolute path, so
// neither the path nor "file:" options in it can change the statement or create a file.
bool copyFromSqlite(DbConnection& dest, const QString& source, const QString& table, const QString& newTable, QString& error) {
    QSqlQuery q = dest.newQuery();
    const QString uri = QUrl::fromLocalFile(source).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
    if (!dest.exec(q, QStringLiteral("ATTACH DATABASE ? AS src"), {uri}, error))
        return false;
    QSqlDatabase db = dest.database();
    bool ok = db.transaction();
    if (!ok)
        error = db.lastError().text();
    ok = ok && dest.exec(q, QStringLiteral("CREATE TABLE main.") + dest.quote(newTable) + QStringLiteral(" AS SELECT * FROM src.") + dest.quote(table), {}, error);
    if (ok && !db.commit()) {
        error = db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    q.finish();
    QString ignored;
    QSqlQuery detach = dest.newQuery();
    dest.exec(detach, QStringLiteral("DETACH DATABASE src"), {}, ignored);
    return ok;
}

void copyDone(Workbench& wb, const QString& newTable) {
    FDtBs& d = dtbsOf(wb);
    // The open data file's table list is read again: it may be the destination.
    if (d.DtBsFlOpnSw >= 3) {
        TblVw(wb);
        if (d.ErrFlg)
            return;
    }
    d.LMssg2.setText(QStringLiteral("Table( ") + newTable + QStringLiteral(" )  Copy"));
    d.CmbSrch.clear();
    emit d.focusRequested(3);
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
}

// A file no provider here opens (an Excel workbook, an Access file): its reader fills a scratch
// SQLite file (a workbook every sheet, an Access file only the named table), and the table is
// copied from there as from an SQLite source. The scratch file is removed in every case.
bool copyThroughReader(Workbench& wb, DbConnection& dest, const QString& source, int dbType, const QString& table,
                       const QString& newTable, QString& error) {
    FDtBs& d = dtbsOf(wb);
    const QString scratch = scratchFile(wb, QStringLiteral("%1Copy%2.sqlite")
                                                .arg(dbType == dbtype::Mdb ? QStringLiteral("Mdb") : QStringLiteral("Xls"))
                                                .arg(++d.ScratchCount));
    if (scratch.isEmpty()) {
        error = QStringLiteral("Scratch Folder  None");
        return false;
    }
    bool ok = false;
    {
        std::unique_ptr<DbConnection> read = DbConnection::createSqlite(scratch, error);
        if (read) {
            // The reader's many inserts run on the connection's thread as one request.
            FileImport imported;
            QString threadError;
            const QString only = dbType == dbtype::Mdb ? table : QString();
            if (!read->runOnThread([&] { imported = importFileTables(source, dbType, *read, only); }, threadError))
                imported.reason = threadError;
            ok = imported.ok;
            // A value over the read limit is reported as such (error 7), other reasons with the file.
            if (!ok)
                error = imported.tooLarge ? RecordSet::tooLargeText()
                                          : source + QStringLiteral("  Non Process File  ( ") + imported.reason + QStringLiteral(" )");
        }
    }
    if (ok)
        ok = copyFromSqlite(dest, scratch, table, newTable, error);
    QFile::remove(scratch);
    return ok;
}

void runCopy(Workbench& wb, TableCopyKind kind, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    const QString procedure = QString::fromLatin1(procedureOf(kind));
    const CopyItems items = readCopyItems(wb, text, kind);
    if (!items.message.isEmpty()) {
        d.LMssg2.setText(items.message);
        return;
    }
    d.ErrFlg = 0;
    const QString destPath = absoluteItemPath(wb, items.items[0]);
    const QString newTable = items.items[1];
    const QString sourcePath = absoluteItemPath(wb, items.items[2]);
    // The destination is an SQLite file that exists: it is never created here.
    if (!QFileInfo(destPath).isFile() || !hasSqliteHeader(destPath)) {
        fileNotFound(wb, kind, destPath);
        return;
    }
    if (!QFileInfo(sourcePath).isFile()) {
        fileNotFound(wb, kind, sourcePath);
        return;
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    QString error;
    std::unique_ptr<DbConnection> dest = DbConnection::openSqlite(destPath, error);
    bool ok = dest != nullptr;
    if (ok) {
        switch (kind) {
        case TableCopyKind::Mdb:
            // An SQLite file is attached as it is; anything else is read as an Access file.
            ok = hasSqliteHeader(sourcePath) ? copyFromSqlite(*dest, sourcePath, items.items[3], newTable, error)
                                             : copyThroughReader(wb, *dest, sourcePath, dbtype::Mdb, items.items[3], newTable, error);
            break;
        case TableCopyKind::Text: {
            QFile in(sourcePath);
            if (!in.open(QIODevice::ReadOnly)) {
                error = in.errorString();
                ok = false;
                break;
            }
            const QByteArray bytes = in.readAll();
            CsvImport imported;
            QString threadError;
            if (!dest->runOnThread([&] { imported = importCsv(bytes, *dest, newTable); }, threadError))
                imported.message = threadError;
            ok = imported.ok;
            error = imported.message;
            break;
        }
        case TableCopyKind::Excel:
            ok = copyThroughReader(wb, *dest, sourcePath, dbtype::Xls, items.items[3], newTable, error);
            break;
        }
    }
    dest.reset();
    wb.yield();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    if (!ok) {
        dbFailure(wb, procedure, error, 1);
        return;
    }
    copyDone(wb, newTable);
}
}  // namespace

CopyItems readCopyItems(Workbench& wb, const QString& text, TableCopyKind kind) {
    CopyItems r;
    const QStringList empty = emptyMessages(kind);
    const QString noComma = kind == TableCopyKind::Mdb ? QStringLiteral("None [ , ]") : QStringLiteral("None [ , ] ");
    Module& m = wb.m;
    setWorkText(m, text);
    for (int i = 0; i < int(empty.size()); ++i) {
        QString item;
        if (i + 1 < int(empty.size())) {
            const FieldRead f = RdCmB(m);
            if (f.end != FieldEnd::Delimiter) {
                m.StopSw = 0;
                r.message = noComma;
                return r;
            }
            item = f.field;
        } else {
            item = lastItem(m);
        }
        if (item.isEmpty()) {
            r.message = empty[i];
            return r;
        }
        r.items << item;
    }
    return r;
}

void tableCopyMenu(Workbench& wb, TableCopyKind kind) {
    // The edits' common checks; they set the search label and show the copy's prompt.
    DtBsVrErExm(wb, labelOf(kind));
}

void MDBTblCpy(Workbench& wb, const QString& text) { runCopy(wb, TableCopyKind::Mdb, text); }
void TxtTblCpy(Workbench& wb, const QString& text) { runCopy(wb, TableCopyKind::Text, text); }
void ExclTblCpy(Workbench& wb, const QString& text) { runCopy(wb, TableCopyKind::Excel, text); }
