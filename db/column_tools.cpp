// The two column tools of the input box: counting equal values of a column into another
// (EqRcrdSum, box 15) and joining several columns' values into another (EachRcrdPs, box 14).
// Rows are record-set positions; every value is written in one transaction.
#include "core/workbench.h"
#include "db/db_numbers.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/record_writer.h"
#include <QHash>
#include <cmath>

namespace {
void inputError(Workbench& wb, const QString& procedure, const QString& detail) {
    wb.m.ErrSX = detail;
    wb.m.ErrSN = procedure;
    ErTrDB(wb, QStringLiteral("NTr"), 7);
}

void showInput(Workbench& wb, int box, const QString& prompt) {
    FDtBs& d = dtbsOf(wb);
    if (!d.GrdVsbl) {
        d.LMssg2.setText(QStringLiteral("Diagram  None Display"));
        return;
    }
    d.LMssg2Saved = d.LMssg2.text();
    d.LMssg2.setText(prompt);
    wb.f.TInputDBSw = int16_t(box);
    d.TInputDtBs.setText(QString());
    d.TInputDtBs.setVisible(true);
    emit d.focusRequested(7);
}

// A row number: "E" the last row, "-n" n rows before it (end rows only), else a number;
// clipped to 1..count. False after a report.
bool rowNumber(Workbench& wb, const QString& procedure, const QString& text, bool isEnd, qint64 count, qint64& out) {
    const QString t = text.trimmed();
    if (isEnd && t.compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0) {
        out = count;
        return true;
    }
    const DbNumber n = readDbNumber(t, fieldtype::Double);
    if (!n.ok) {
        inputError(wb, procedure, n.detail);
        return false;
    }
    double v = std::round(n.value.toDouble());
    if (isEnd && t.startsWith(u'-'))
        v = double(count) + v;
    out = qint64(std::clamp(v, 1.0, double(std::max<qint64>(count, 1))));
    return true;
}

// A column number (1-based field position of the record set); binary fields are refused.
bool columnNumber(Workbench& wb, const QString& procedure, const QString& text, int& field) {
    const auto& fs = dtbsOf(wb).DBRcrdSet.fields();
    const DbNumber n = readDbNumber(text.trimmed(), fieldtype::Double);
    const double v = n.ok ? n.value.toDouble() : 0;
    if (!n.ok || v != std::floor(v) || v < 1 || v > double(fs.size()) || isBinaryType(fs[size_t(v) - 1].type)) {
        inputError(wb, procedure, QStringLiteral("FieldNo.  Incorrect"));
        return false;
    }
    field = int(v) - 1;
    return true;
}

// The record set may be written: open, with identity, data change allowed.
bool writable(Workbench& wb, const QString& procedure) {
    FDtBs& d = dtbsOf(wb);
    if (d.DBRcrdOpnSw != 1 || !d.DBRcrdSet.isOpen() || !d.DBCnnctn) {
        wb.m.ErrSN = procedure;
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return false;
    }
    if (d.DtChngSw == 0) {
        inputError(wb, procedure, QStringLiteral("DataChange Set"));
        return false;
    }
    if (d.DBRcrdSet.readOnly() || d.DBRcrdSet.fromRows()) {
        inputError(wb, procedure, QStringLiteral("Data   No Change File"));
        return false;
    }
    return true;
}

bool stopped(Workbench& wb, qint64 r) {
    if ((r & 255) == 255)
        wb.yield();
    return wb.m.EscSw == 1 || dtbsOf(wb).DtBsCnclSw != 0;
}

bool readText(Workbench& wb, const QString& procedure, qint64 row, int field, QString& out) {
    QString error;
    const QVariant v = dtbsOf(wb).DBRcrdSet.value(row, field, &error);
    if (!v.isValid() && !error.isEmpty()) {
        dbFailure(wb, procedure, error, 7);
        return false;
    }
    out = valueText(v);
    return true;
}

// Writes the cells in one transaction, then hides the input box and opens the view again.
void finish(Workbench& wb, const QString& procedure, const std::vector<RecordWriter::Cell>& cells) {
    FDtBs& d = dtbsOf(wb);
    if (!cells.empty()) {
        RecordWriter writer(*d.DBCnnctn, d.DBRcrdSet.table(), d.DBRcrdSet.identity());
        QString error;
        if (!writer.update(cells, error)) {
            dbFailure(wb, procedure, error, 7);
            return;
        }
    }
    d.TInputDtBs.setVisible(false);
    d.DBGrd.highlightCol = -10;
    wb.f.TInputDBSw = 0;
    FldVwEntr(wb);
}
}  // namespace

void eqRcrdSumMenu(Workbench& wb) {
    showInput(wb, 15, QStringLiteral("StartRow, EndRow, ColumnNo, 記録Column ＋ EnterKey"));
}

void eachRcrdPsMenu(Workbench& wb) {
    showInput(wb, 14, QStringLiteral("StartRow, EndRow, ColumnNo1, ColumnNo2, ColumnNo3…, RecordColumn ＋ EnterKey"));
}

void EqRcrdSum(Workbench& wb, const QString& input) {
    const QString proc = QStringLiteral("EqRcrdSum");
    FDtBs& d = dtbsOf(wb);
    const QStringList parts = input.split(u',');
    if (parts.size() < 2)
        return inputError(wb, proc, QStringLiteral("None [ , ] "));
    auto part = [&](int i) { return i < parts.size() ? parts[i].trimmed() : QString(); };
    if (part(0).isEmpty() || part(2).isEmpty())
        return inputError(wb, proc, QStringLiteral(",   None Character"));
    if (part(1).isEmpty())
        return inputError(wb, proc, QStringLiteral(",    None Character"));
    if (part(3).isEmpty())
        return inputError(wb, proc, QStringLiteral("None Character"));
    if (!writable(wb, proc))
        return;
    const qint64 count = d.DBRcrdSet.size();
    qint64 first = 0, last = 0;
    int source = 0, target = 0;
    if (!rowNumber(wb, proc, part(0), false, count, first) || !rowNumber(wb, proc, part(1), true, count, last)
        || !columnNumber(wb, proc, part(2), source) || !columnNumber(wb, proc, part(3), target))
        return;
    d.DtBsCnclSw = 0;
    wb.m.EscSw = 0;
    // First pass: the values of the range and how often each occurs (exact, case-sensitive).
    std::vector<QString> values;
    QHash<QString, qint64> occurs;
    for (qint64 r = first; r <= last && count > 0; ++r) {
        QString v;
        if (!readText(wb, proc, r - 1, source, v))
            return;
        values.push_back(v);
        ++occurs[v];
        if (stopped(wb, r))
            return finish(wb, proc, {});
    }
    // Second pass: each row gets its value's count; an empty value counts 0.
    std::vector<RecordWriter::Cell> cells;
    const QString field = d.DBRcrdSet.fields()[size_t(target)].name;
    for (size_t i = 0; i < values.size(); ++i) {
        const qint64 r = first + qint64(i);
        const qint64 n = values[i].isEmpty() ? 0 : occurs.value(values[i]);
        cells.push_back({d.DBRcrdSet.rowIdentity(r - 1), field, QVariant(qlonglong(n))});
        if (stopped(wb, r))
            break;
    }
    finish(wb, proc, cells);
}

void EachRcrdPs(Workbench& wb, const QString& input) {
    const QString proc = QStringLiteral("EachRcrdPs");
    FDtBs& d = dtbsOf(wb);
    QStringList parts = input.split(u',');
    if (parts.size() < 2)
        return inputError(wb, proc, QStringLiteral("None [ , ]"));
    for (QString& p : parts)
        p = p.trimmed();
    if (parts.size() < 4 || parts.contains(QString()))
        return inputError(wb, proc, QStringLiteral(",   None Character"));
    if (parts.size() > 2 + 1000)
        return inputError(wb, proc, QStringLiteral("FieldNo.  Incorrect"));
    if (!writable(wb, proc))
        return;
    const qint64 count = d.DBRcrdSet.size();
    qint64 first = 0, last = 0;
    if (!rowNumber(wb, proc, parts[0], false, count, first) || !rowNumber(wb, proc, parts[1], true, count, last))
        return;
    std::vector<int> columns;
    for (qsizetype i = 2; i < parts.size(); ++i) {
        int f = 0;
        if (!columnNumber(wb, proc, parts[i], f))
            return;
        columns.push_back(f);
    }
    const int target = columns.back();
    columns.pop_back();
    const QString field = d.DBRcrdSet.fields()[size_t(target)].name;
    const bool several = columns.size() > 1;
    d.DtBsCnclSw = 0;
    wb.m.EscSw = 0;
    std::vector<RecordWriter::Cell> cells;
    for (qint64 r = first; r <= last && count > 0; ++r) {
        QString joined;
        for (int c : columns) {
            QString v;
            if (!readText(wb, proc, r - 1, c, v))
                return;
            joined += v.isEmpty() ? QStringLiteral("0") : v;
            if (several)
                joined += QStringLiteral("  ");
        }
        cells.push_back({d.DBRcrdSet.rowIdentity(r - 1), field, joined});
        if (stopped(wb, r))
            break;
    }
    finish(wb, proc, cells);
}
