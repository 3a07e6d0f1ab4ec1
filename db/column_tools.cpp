// The two column tools of the input box: counting equal values of a column into another
// (EqRcrdSum, box 15) and joining several columns' values into another (EachRcrdPs, box 14).
// Rows are record-set positions; every value is written in one transaction.
#include "core/workbench.h"
#include "db/column_reader.h"
#include "db/db_numbers.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/record_writer.h"
#include "db/table_edit.h"
#include <QHash>
#include <cmath>
#include <functional>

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
    if (d.DBRcrdSet.readOnly() || d.DBRcrdSet.fromRows() || !dbWritable(d, false)) {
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

// The values of source columns, read ahead a block of rows at a time.
class SourceValues {
public:
    SourceValues(FDtBs& d, const std::vector<int>& fields, qint64 first, qint64 last) : first_(first), last_(last) {
        for (int f : fields)
            readers_.emplace_back(*d.DBCnnctn, d.DBRcrdSet, f);
        blocks_.resize(readers_.size());
    }
    // The text of the i-th source column in row r (1-based, r in first..last); false with
    // `error` when its block cannot be read.
    bool text(qint64 r, size_t i, QString& out, QString& error) {
        const qint64 at = (r - first_) % ColumnReader::kRowsPerRead;
        if (r != current_) {
            if (at == 0 || current_ < 0) {
                const qint64 n = std::min(ColumnReader::kRowsPerRead - at, last_ - r + 1);
                for (size_t c = 0; c < readers_.size(); ++c)
                    if (!readers_[c].read(r - 1, n, blocks_[c], error))
                        return false;
                base_ = r;
            }
            current_ = r;
        }
        out = blocks_[i][size_t(r - base_)];
        return true;
    }

private:
    qint64 first_, last_;
    qint64 current_ = -1, base_ = 0;
    std::vector<ColumnReader> readers_;
    std::vector<std::vector<QString>> blocks_;
};

// Hides the input box and opens the view again.
void finish(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.TInputDtBs.setVisible(false);
    d.DBGrd.highlightCol = -10;
    wb.f.TInputDBSw = 0;
    FldVwEntr(wb);
}

// Writes the cells of rows first..last in one transaction, in pieces as `cellOf` gives them
// (false with `error` when a row cannot be read), so that memory holds one piece and Esc
// leaves only that piece to write: the rows done so far are committed, and written back into
// a dBase or Paradox file. A failure anywhere (the file's write-back too) rolls everything
// back: false with `error`. The caller reports, once its readers are gone.
bool writeRows(Workbench& wb, qint64 first, qint64 last,
               const std::function<bool(qint64 r, RecordWriter::Cell& cell, QString& error)>& cellOf, QString& error) {
    FDtBs& d = dtbsOf(wb);
    constexpr size_t kCellsPerWrite = 16384;
    if (first > last)
        return true;
    RecordWriter writer = dbRecordWriter(d);
    if (!writer.ready(error))
        return false;
    RecordChange change;
    change.kind = RecordChange::Kind::Update;
    QString readError;
    const bool ok = dbTransaction(*d.DBCnnctn, [&](QString& e) {
        std::vector<RecordWriter::Cell> cells;
        cells.reserve(size_t(std::min<qint64>(last - first + 1, qint64(kCellsPerWrite))));
        for (qint64 r = first; r <= last; ++r) {
            RecordWriter::Cell cell;
            if (!cellOf(r, cell, readError))
                return false;
            cells.push_back(std::move(cell));
            const bool stop = stopped(wb, r);
            if (cells.size() == kCellsPerWrite || stop || r == last) {
                if (!writer.updateInside(cells, change, e))
                    return false;
                cells.clear();
            }
            if (stop)
                break;
        }
        // The rows written, Esc or not, go into the data file before the commit.
        return writer.finishInside(change, e);
    }, error);
    if (!ok && !readError.isEmpty())
        error = readError;
    return ok;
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
    // First pass: each row's value as the number of a distinct value, and how often each
    // distinct value occurs (exact, case-sensitive).
    QHash<QString, qint64> distinct;
    std::vector<qint64> occurs;
    qint64 empty = -1;   // the number of the empty value
    std::vector<qint64> valueOf;
    QString error;
    bool read = true, stop = false;
    {
        SourceValues values(d, {source}, first, last);
        for (qint64 r = first; r <= last && count > 0 && read && !stop; ++r) {
            QString v;
            read = values.text(r, 0, v, error);
            if (!read)
                break;
            auto it = distinct.constFind(v);
            if (it == distinct.constEnd()) {
                if (v.isEmpty())
                    empty = qint64(occurs.size());
                it = distinct.insert(v, qint64(occurs.size()));
                occurs.push_back(0);
            }
            ++occurs[size_t(*it)];
            valueOf.push_back(*it);
            stop = stopped(wb, r);
        }
    }
    if (!read)
        return dbFailure(wb, proc, error, 7);
    if (stop)
        return finish(wb);
    distinct.clear();
    // Second pass: each row gets its value's count; an empty value counts 0.
    const QString field = d.DBRcrdSet.fields()[size_t(target)].name;
    const bool written = writeRows(wb, first, count > 0 ? last : first - 1, [&](qint64 r, RecordWriter::Cell& cell, QString&) {
        const qint64 v = valueOf[size_t(r - first)];
        cell = {d.DBRcrdSet.rowIdentity(r - 1), field, QVariant(qlonglong(v == empty ? 0 : occurs[size_t(v)]))};
        return true;
    }, error);
    if (!written)
        return dbFailure(wb, proc, error, 7);
    finish(wb);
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
    const qint64 end = count > 0 ? last : first - 1;
    const auto joinedText = [&](SourceValues& values, qint64 r, QString& joined, QString& e) {
        joined.clear();
        for (size_t c = 0; c < columns.size(); ++c) {
            QString v;
            if (!values.text(r, c, v, e))
                return false;
            joined += v.isEmpty() ? QStringLiteral("0") : v;
            if (several)
                joined += QStringLiteral("  ");
        }
        return true;
    };
    QString error;
    bool written = false;
    if (d.DBCnnctn->dialect() == SqlDialect::SQLite) {
        // Read as written, a piece at a time.
        SourceValues values(d, columns, first, last);
        written = writeRows(wb, first, end, [&](qint64 r, RecordWriter::Cell& cell, QString& e) {
            QString joined;
            if (!joinedText(values, r, joined, e))
                return false;
            cell = {d.DBRcrdSet.rowIdentity(r - 1), field, joined};
            return true;
        }, error);
    } else {
        // Every value is read before the transaction opens: psqlODBC with declare/fetch ended
        // the transaction when a query's cursor closed. Esc while reading keeps the rows read.
        std::vector<QString> texts;
        bool read = true, stop = false;
        {
            SourceValues values(d, columns, first, last);
            for (qint64 r = first; r <= end && read && !stop; ++r) {
                QString joined;
                read = joinedText(values, r, joined, error);
                if (!read)
                    break;
                texts.push_back(std::move(joined));
                stop = stopped(wb, r);
            }
        }
        if (!read)
            return dbFailure(wb, proc, error, 7);
        if (stop) {
            wb.m.EscSw = 0;
            d.DtBsCnclSw = 0;
        }
        written = writeRows(wb, first, first + qint64(texts.size()) - 1, [&](qint64 r, RecordWriter::Cell& cell, QString&) {
            cell = {d.DBRcrdSet.rowIdentity(r - 1), field, texts[size_t(r - first)]};
            return true;
        }, error);
    }
    if (!written)
        return dbFailure(wb, proc, error, 7);
    finish(wb);
}
