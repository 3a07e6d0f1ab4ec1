// Sorting the record set or only the grid by one field: text in code-point order ignoring ASCII
// case, NULL first ascending and last descending, ties by identity, on every provider.
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/grid_model.h"
#include <algorithm>
#include <numeric>

namespace {
// Two kinds of sort share one route here. The record set sort changes the order of the set itself
// and goes back to record 1; the grid sort leaves the set alone and hands the grid a list of row
// positions. Either one enters through a latch, checks that a set is open, finds the field, and
// then has the provider order by a key made in orderSql or computes positions in memoryOrder. A
// record set sort with how 0 puts the unsorted order back, and in both sorts 2 means descending.
const QString kProc = QStringLiteral("DtBsSort");

// The last test is a range over the type codes, so a code placed between VarChar and LongVarWChar
// counts as text too.
bool isTextType(int t) {
    return t == fieldtype::Char || t == fieldtype::WChar || (t >= fieldtype::VarChar && t <= fieldtype::LongVarWChar);
}

QString orderSql(const DbConnection& c, const DbField& f, bool desc) {
    const QString col = c.quote(f.name);
    QString key = col;
    if (c.dialect() == SqlDialect::SQLite)
        key += QStringLiteral(" COLLATE NOCASE");
    else if (c.dialect() == SqlDialect::PostgreSQL && isTextType(f.type))
        key = QStringLiteral("lower(") + col + QStringLiteral(" COLLATE \"C\")");   // folds ASCII only
    // ODBC sources do not all accept a NULLS clause, so the key goes out without one.
    if (c.dialect() == SqlDialect::Odbc)
        return key + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return key + (desc ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
}

// Goes by the type of the value delivered, not of the column: a number that arrives as a string is
// compared as text, "10" before "9".
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// 'A' is 65 and becomes 97, 'a'; a letter outside A to Z, such as É, stays as it is.
QString foldAscii(QString s) {
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return s;
}

// The same order for rows held in memory (query results, sources without identity).
bool memoryOrder(RecordSet& rs, int field, bool desc, std::vector<qint64>& out, QString& error) {
    const qint64 n = rs.size();
    std::vector<QVariant> keys;
    keys.reserve(size_t(n));
    for (qint64 r = 0; r < n; ++r) {
        QString e;
        QVariant v = rs.value(r, field, &e);
        // An invalid value with a message is a failed read and ends the sort; one without a
        // message is kept and ordered like NULL.
        if (!v.isValid() && !e.isEmpty()) {
            error = e;
            return false;
        }
        // Keys are folded once here, so the comparisons below never read the record set.
        keys.push_back(isNumber(v) || v.isNull() || !v.isValid() ? v : QVariant(foldAscii(valueText(v))));
    }
    auto less = [](const QVariant& a, const QVariant& b) {
        const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
        if (an || bn)
            return an && !bn;
        if (isNumber(a) && isNumber(b))
            return a.toDouble() < b.toDouble();
        if (isNumber(a) != isNumber(b))
            return isNumber(a);   // numbers before texts, as SQLite orders them
        return a.toString() < b.toString();
    };
    out.resize(size_t(n));
    std::iota(out.begin(), out.end(), qint64(0));
    // Descending swaps the arguments instead of negating the result, which would make equal keys
    // each come before the other. Keys b, a, B give rows 1, 0, 2 ascending and 0, 2, 1 descending:
    // the ties 0 and 2 keep their row order both ways.
    std::stable_sort(out.begin(), out.end(), [&](qint64 x, qint64 y) {
        return desc ? less(keys[size_t(y)], keys[size_t(x)]) : less(keys[size_t(x)], keys[size_t(y)]);
    });
    return true;
}

// The field a sort uses: the grid column's through the grid's column map, else the field shown.
int sortField(FDtBs& d) {
    if (d.GrdVsbl && d.DBGrdCnctSw)
        return d.DBGrd.gridColumnField(d.DBGrd.col);
    const QString name = d.OpnFld.isEmpty() ? d.CmbFldVw.text() : d.OpnFld;
    const auto& fs = d.DBRcrdSet.fields();
    for (int i = 0; i < int(fs.size()); ++i)
        if (fs[size_t(i)].name == name)
            return i;
    return -1;
}

bool sortable(Workbench& wb, bool recordSet) {
    FDtBs& d = dtbsOf(wb);
    if (d.DBRcrdOpnSw != 1 || !d.DBRcrdSet.isOpen()) {
        wb.m.ErrSN = kProc;
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return false;
    }
    // Only the record set sort is refused for this cursor; the grid sort passes false and goes on.
    if (recordSet && d.UseCrsr == u"S") {
        wb.m.ErrSX = QStringLiteral("Client  Set");
        wb.m.ErrSN = kProc;
        ErTrDB(wb, QStringLiteral("ErMsg"), 0);
        return false;
    }
    return true;
}

void afterRecordSetSort(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.RcrdCnt = 1;
    if (d.GrdVsbl && d.DBGrdCnctSw) {
        d.DBGrd.bind(&d.DBRcrdSet);
        d.DBGrd.row = 1;
        emit d.focusRequested(4);
    } else if (d.DBTxtCnctSw) {
        DtBsOpnTxt(wb);
    }
    PtVwGT(wb);
}

void runSortRecordSet(Workbench& wb, int how) {
    FDtBs& d = dtbsOf(wb);
    if (!sortable(wb, true))
        return;
    RecordSet& rs = d.DBRcrdSet;
    QString error;
    if (how == 0) {
        if (rs.fromRows())
            rs.setRowOrder({});
        else if (!rs.setOrder(QString(), error))
            return dbFailure(wb, kProc, error, 0);
        return afterRecordSetSort(wb);
    }
    const int field = sortField(d);
    if (field < 0 || field >= int(rs.fields().size())) {
        wb.m.ErrSN = kProc;
        ErTrDB(wb, QStringLiteral("FldNSlct"), -2);
        return;
    }
    if (rs.fromRows()) {
        // The earlier order is dropped first, so the new positions and the order of ties refer to
        // the unsorted rows. If reading a key then fails, the set stays unsorted.
        rs.setRowOrder({});
        std::vector<qint64> order;
        if (!memoryOrder(rs, field, how == 2, order, error))
            return dbFailure(wb, kProc, error, 0);
        rs.setRowOrder(std::move(order));
    } else if (!rs.setOrder(orderSql(*d.DBCnnctn, rs.fields()[size_t(field)], how == 2), error)) {
        return dbFailure(wb, kProc, error, 0);
    }
    afterRecordSetSort(wb);
}

void runSortGrid(Workbench& wb, int how) {
    FDtBs& d = dtbsOf(wb);
    if (!sortable(wb, false))
        return;
    if (!d.GrdVsbl || !d.DBGrdCnctSw) {
        d.LMssg2.setText(QStringLiteral("Diagram  None Display"));
        return;
    }
    RecordSet& rs = d.DBRcrdSet;
    const int field = d.DBGrd.gridColumnField(d.DBGrd.col);
    if (field < 0)
        return;
    std::vector<qint64> order;
    QString error;
    // Rows held in memory and read-only sets are sorted here; for others the provider returns the
    // positions.
    const bool byMemory = rs.fromRows() || rs.readOnly();
    const bool ok = byMemory ? memoryOrder(rs, field, how == 2, order, error)
                             : rs.orderedPositions(orderSql(*d.DBCnnctn, rs.fields()[size_t(field)], how == 2), order, error);
    if (!ok)
        return dbFailure(wb, kProc, error, 0);
    d.DBGrd.setViewOrder(std::move(order));
    d.DBGrd.row = 1;
    emit d.focusRequested(4);
    d.LMssg2.setText(how == 1 ? QStringLiteral("Row Position    DataBase No Correspond")
                              : QStringLiteral("Row Position  DataBase No Correspond"));
}

template <void (*F)(Workbench&, int)>
void latched(Workbench& wb, int how) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch)
        return;
    // Held for the whole command, so a sort started from events served during a provider request
    // returns at once. Early returns inside F still come back here and release it.
    d.BusyLatch = 1;
    F(wb, how);
    d.BusyLatch = 0;
}
}  // namespace

void sortRecordSet(Workbench& wb, int how) { latched<runSortRecordSet>(wb, how); }
void sortGrid(Workbench& wb, int how) { latched<runSortGrid>(wb, how); }
