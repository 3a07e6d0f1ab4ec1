// The grid paste: the selected cells filled from the text, and written into their records by
// identity in one transaction, or shown in the grid only.
#include "db/grid_paste.h"
#include "core/workbench.h"
#include "db/db_command.h"
#include "db/db_numbers.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/record_writer.h"
#include "db/table_edit.h"

namespace {
const QString kFileRecord = QStringLiteral("  ( & FileRecord )");

void searchLabelBack(FDtBs& d) {
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
}

// The data files whose pasted cells go into their records: dBase and Paradox tables only
// where they are written back, else the paste would change the scratch copy alone.
bool writesRecords(const FDtBs& d) { return dbWritable(d, false); }

void paste(Workbench& wb, bool fromMemory) {
    FDtBs& d = dtbsOf(wb);
    if (!DtBsVrErExm(wb, QStringLiteral("GridPaste")))
        return;
    const QString text = fromMemory ? wb.m.TxtM[1] : (wb.svc.clipboard ? wb.svc.clipboard->text() : QString());
    QString suffix;
    if (d.GrdVsbl && !CpyGrdDB(wb, text, suffix))
        return;
    QString message;
    if (fromMemory)
        message = writesRecords(d) ? QStringLiteral("TxtM1から Diagram  Copy") + suffix : QStringLiteral("Diagram   Copy from TxtM1");
    else
        message = QStringLiteral("Diagram   Copy from Clipboard") + (writesRecords(d) ? suffix : QString());
    if (text.isEmpty())
        message += QStringLiteral("  ( None Data )");
    d.LMssg2.setText(message);
    searchLabelBack(d);
}
}  // namespace

std::vector<std::vector<QString>> pastedCells(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(u'\n', u'\r');
    if (t.endsWith(u'\r'))
        t.chop(1);
    std::vector<std::vector<QString>> rows;
    for (const QString& line : t.split(u'\r')) {
        std::vector<QString> cells;
        for (const QString& c : line.split(u'\t'))
            cells.push_back(c);
        rows.push_back(std::move(cells));
    }
    return rows;
}

bool CpyGrdDB(Workbench& wb, const QString& text, QString& suffix) {
    FDtBs& d = dtbsOf(wb);
    DbGridModel& g = d.DBGrd;
    suffix.clear();
    if (text.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None Data"));
        return true;
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    const DbGridModel::CellRange s = g.selection();
    const auto rows = pastedCells(text);
    struct Target {
        int row, col;
        QString text;
    };
    std::vector<Target> targets;
    for (int i = 0; i < int(rows.size()) && s.top + i <= s.bottom; ++i)
        for (int j = 0; j < int(rows[size_t(i)].size()) && s.left + j <= s.right; ++j)
            targets.push_back({s.top + i, s.left + j, rows[size_t(i)][size_t(j)]});
    bool write = writesRecords(d) && g.recordSet() && !g.recordSet()->readOnly();
    if (write) {
        suffix = kFileRecord;
        if (d.GrdCpyCnfrm == 1 && wb.svc.dialogs
            && wb.svc.dialogs->message(QStringLiteral("Database "), QStringLiteral(" & FileRecord"), IDialogs::Buttons::OkCancel)
                   != IDialogs::Answer::Ok) {
            suffix.clear();
            write = false;
        }
    }
    if (!write) {
        for (const Target& t : targets)
            g.setCellOverride(t.row, t.col, t.text);
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
        return true;
    }
    // Every cell by the identity of the record its grid row shows, values read for their field.
    RecordSet& rs = *g.recordSet();
    std::vector<RecordWriter::Cell> cells;
    cells.reserve(targets.size());
    for (const Target& t : targets) {
        const qint64 pos = g.recordOfRow(t.row);
        const int field = g.gridColumnField(t.col);
        if (pos < 0 || field < 0)
            continue;
        const DbField& f = rs.fields()[size_t(field)];
        QVariant value = t.text;
        if (isDbNumericType(f.type) && !dbNumber(wb, QStringLiteral("CpyGrdDB"), t.text, f.type, value, 0))
            return false;
        cells.push_back({rs.rowIdentity(pos), f.name, value});
    }
    // Pending messages run once the cells are sent, before the file's write-back and the commit.
    RecordWriter writer = dbRecordWriter(d, rs, [&wb] { wb.yield(); });
    QString error;
    if (!writer.update(cells, error)) {
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
        dbFailure(wb, QStringLiteral("CpyGrdDB"), error, 0);
        return false;
    }
    // The identities are read again only when the paste may have changed them: a key field
    // written, or PostgreSQL's ctid, which every update moves.
    bool keysChanged = rs.identity().kind == DbIdentity::Kind::Ctid;
    for (const RecordWriter::Cell& c : cells)
        keysChanged = keysChanged || rs.identity().columns.contains(c.field);
    if (!keysChanged)
        rs.dropCachedPages();
    else if (!rs.refresh(error)) {
        dbFailure(wb, QStringLiteral("CpyGrdDB"), error, 0);
        return false;
    }
    g.refreshValues();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    return true;
}

void CpyClpBrdGrdRcrd(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdDB"), [](Workbench& w) { paste(w, false); });
}

void CpyMmryGrd(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdDB"), [](Workbench& w) { paste(w, true); });
}
