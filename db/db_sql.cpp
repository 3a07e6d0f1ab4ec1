// SQL mode of the search combo: a query is shown read-only in the grid or the data text box, a
// command runs (when data change is allowed) and the table list is read again.
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "db/db_command.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/sql_mode.h"
#include "text/data_text_box.h"
#include <QFile>
#include <QSqlQuery>

namespace {
const QString kProc = QStringLiteral("SrcSetExct");

void showQueryResult(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.RcrdSum = d.DBRcrdSet.size();
    d.DBRcrdOpnSw = 1;
    d.RcrdCnt = 1;
    d.LMssg1.setText(d.LMssg1Cptn + QString::number(d.RcrdSum) + QStringLiteral("R  "));
    if (d.RcrdSum == 0) {
        d.DBGrd.clearFrame(2);
        d.LMssg2.setText(QStringLiteral("None Record"));
        return;
    }
    d.DtBsFlOpnSw = 4;
    if (d.GrdVsbl) {
        d.DBGrd.bind(&d.DBRcrdSet);
        d.DBGrdCnctSw = 1;
        d.DBGrd.row = 1;
        d.DBGrd.col = 1;
        return;
    }
    // Text view: the first record's value of the chosen field (else the first field).
    const auto& fields = d.DBRcrdSet.fields();
    int field = 0;
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)].name == d.CmbFldVw.text())
            field = i;
    if (fields.empty())
        return;
    const QString name = fields[size_t(field)].name;
    d.OpnFld = name;
    d.DBTxtCnctSw = 1;
    if (!isBinaryType(fields[size_t(field)].type))
        DTxt32Rc(wb, valueText(d.DBRcrdSet.value(0, field)));
    wb.f.DtFNm = QStringLiteral("DB_") + name + QStringLiteral("1.TXT");
    wb.f.Lbl[2].setText(name + QStringLiteral(" 1"));
}
}  // namespace

void SrcSetExct(Workbench& wb, const QString& sql) {
    FDtBs& d = dtbsOf(wb);
    d.DtBsOpnSw = QStringLiteral("Exct");
    d.DBSrchRtrnTxt = sql;
    if (d.DtBsFlOpnSw <= 2 || !d.DBCnnctn) {
        wb.m.ErrSN = kProc;
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return;
    }
    if (sql.trimmed().isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None Character"));
        return;
    }
    d.DBGrd.bind(nullptr);
    d.DBGrdCnctSw = d.DBTxtCnctSw = 0;
    d.DBRcrdSet.close();
    d.DBRcrdOpnSw = 0;
    QString error;
    if (!isSqlQuery(sql)) {
        if (d.DtChngSw == 0) {
            wb.m.ErrSX = QStringLiteral("DataChange Set");
            wb.m.ErrSN = kProc;
            ErTrDB(wb, QStringLiteral("NTr"), 3);
            return;
        }
        QSqlQuery q = d.DBCnnctn->newQuery();
        if (!d.DBCnnctn->exec(q, sql, {}, error)) {
            dbFailure(wb, kProc, error, 3);
            return;
        }
        q.finish();
        d.DBGrd.clearFrame(2);
        TblVw(wb);
        emit d.focusRequested(1);
        return;
    }
    d.RcrdCnt = 1;
    TblVw(wb);
    if (d.DtBsFlOpnSw < 3)
        return;
    // The rows stream into a scratch file of their own, which the record set pages.
    dropQueryResult(wb);
    const QString scratch = scratchFile(wb, QStringLiteral("DtBsRslt%1.sqlite").arg(++d.ScratchCount));
    std::unique_ptr<DbConnection> result = scratch.isEmpty() ? nullptr : DbConnection::createSqlite(scratch, error);
    if (!result) {
        dbFailure(wb, kProc, error.isEmpty() ? QStringLiteral("Scratch Folder  None") : error, 3);
        return;
    }
    dbWaitWithEvents(wb, *result);
    d.RsltDb = scratch;
    d.RsltCnnctn = std::move(result);
    d.DtBsCnclSw = 0;
    std::vector<DbField> fields;
    qint64 count = 0;
    // Esc stops the source's request in flight, or the stream at its next batch.
    const auto stopped = [&wb] { return dtbsOf(wb).DtBsCnclSw != 0; };
    if (!streamReadOnlyQuery(*d.DBCnnctn, sql, *d.RsltCnnctn, QStringLiteral("result"), stopped, fields, count, error)) {
        dropQueryResult(wb);
        dbFailure(wb, kProc, error, 3);
        return;
    }
    d.DBRcrdSet.openResult(*d.RsltCnnctn, QStringLiteral("result"), std::move(fields), count);
    showQueryResult(wb);
}

void dropQueryResult(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DBRcrdSet.fromRows() && d.DBRcrdSet.isOpen() && !d.DBRcrdSet.table().isEmpty()) {
        d.DBGrd.bind(nullptr);
        d.DBRcrdSet.close();
    }
    d.RsltCnnctn.reset();
    if (!d.RsltDb.isEmpty()) {
        QFile::remove(d.RsltDb);   // only the file this window made
        d.RsltDb.clear();
    }
}
