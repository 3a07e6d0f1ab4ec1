// Reading a CSV text with libcsv (strict mode) in two passes: names and types, then the rows.
#include "db/csv_import.h"
#include "core/text_decode.h"
#include "db/field_types.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <csv.h>
#include <functional>
#include <optional>

namespace {
using Row = std::vector<std::optional<QString>>;

// Turns a CSV text into a table in two passes over the same UTF-8 bytes. The first collects the
// names, the widest row and a kind for each column; the second creates the table and inserts the
// rows in one transaction. Both go through parse, where libcsv's C callbacks build a row in
// ParseState and hand it to the lambda of the pass. The encoding, NUL and syntax checks come
// before the table is created, so a text they refuse adds nothing to the target.
struct ParseState {
    Row row;
    qint64 rows = 0;                     // complete rows so far
    std::function<void(Row&)> onRow;
};

// An unquoted empty cell arrives as a null pointer because of CSV_EMPTY_IS_NULL, a quoted one as a
// valid pointer with length 0. The first becomes nullopt, the second an empty string.
void onField(void* s, size_t len, void* data) {
    auto* st = static_cast<ParseState*>(data);
    if (!s)
        st->row.emplace_back(std::nullopt);
    else
        st->row.emplace_back(QString::fromUtf8(static_cast<const char*>(s), qsizetype(len)));
}

// The row is only lent to onRow and cleared right after, so a callback has to copy what it keeps.
void onRowEnd(int, void* data) {
    auto* st = static_cast<ParseState*>(data);
    ++st->rows;
    st->onRow(st->row);
    st->row.clear();
}

// Parses all of `utf8`; false with the 1-based row of the fault.
bool parse(const QByteArray& utf8, const std::function<void(Row&)>& onRow, qint64& badRow) {
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0)
        return false;
    ParseState st;
    st.onRow = onRow;
    const size_t n = size_t(utf8.size());
    // csv_parse returns how many bytes it took, so fewer than n means a syntax fault. csv_fini
    // then delivers a last record without a line end, and under CSV_STRICT_FINI fails on a quote
    // still open.
    const bool parsed = csv_parse(&p, utf8.constData(), n, onField, onRowEnd, &st) == n;
    const bool finished = parsed && csv_fini(&p, onField, onRowEnd, &st) == 0;
    csv_free(&p);
    badRow = st.rows + 1;
    return finished;
}

qint64 rowOfOffset(const QByteArray& utf8, qsizetype offset) {
    return utf8.left(offset).count('\n') + 1;
}

// The text as UTF-8 bytes, or the row whose bytes fit no encoding.
bool toUtf8(const QByteArray& bytes, QByteArray& out, qint64& badRow) {
    const DecodedText d = decodeTextAsIs(bytes);
    if (d.roundTrips) {
        out = d.text.toUtf8();
        return true;
    }
    // The first row whose bytes do not come back from the encoding the text was read in.
    badRow = 1;
    // This loop only finds the row to report: a line passes when it decodes and encodes back to
    // the same bytes. If all lines pass, row 1 is reported.
    for (const QByteArray& line : bytes.split('\n')) {
        QStringDecoder dec("windows-31j");
        QStringEncoder enc("windows-31j");
        const QString t = dec.decode(line);
        if (dec.hasError() || QByteArray(enc.encode(t)) != line)
            return false;
        ++badRow;
    }
    badRow = 1;
    return false;
}

// The order counts: classify compares with <=, and a column only moves towards TextKind.
enum Kind { Int32Kind, Int64Kind, RealKind, TextKind };

struct Column {
    Kind kind = Int32Kind;
    bool seen = false;
    qsizetype longest = 0;
};

// A value can widen its column but not narrow it: 3 leaves Int32Kind, 3000000000 makes it
// Int64Kind, 2.5 RealKind and 007 TextKind, after which only the length is followed.
void classify(Column& c, const QString& v) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?(0|[1-9][0-9]*)$"));
    static const QRegularExpression real(
        QStringLiteral("^[+-]?((0|[1-9][0-9]*)(\\.[0-9]+)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    c.seen = true;
    c.longest = std::max(c.longest, v.size());
    if (c.kind == TextKind)
        return;
    if (c.kind <= Int64Kind && integer.match(v).hasMatch()) {
        bool ok = false;
        const qlonglong x = v.toLongLong(&ok);
        if (!ok)
            c.kind = RealKind;   // beyond 64 bits: a real
        else if (x < INT32_MIN || x > INT32_MAX)
            c.kind = Int64Kind;
        return;
    }
    c.kind = real.match(v).hasMatch() ? RealKind : TextKind;
}
}  // namespace

CsvImport importCsv(const QByteArray& bytes, DbConnection& target, const QString& table) {
    CsvImport r;
    QByteArray utf8;
    qint64 badRow = 0;
    if (!toUtf8(bytes, utf8, badRow)) {
        r.message = QStringLiteral("Character Code  Incorrect  ( Row %1 )").arg(badRow);
        return r;
    }
    // libcsv takes a NUL as ordinary data, so it has to be found before parsing.
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0) {
        r.message = QStringLiteral("CSV  Incorrect  ( Row %1 )").arg(rowOfOffset(utf8, nul));
        return r;
    }
    // Pass 1: the names, the widest row and the kinds of the values.
    QStringList header;
    bool first = true;
    std::vector<Column> cols;
    auto scan = [&](Row& row) {
        if (first) {
            first = false;
            for (const auto& v : row)
                header << (v ? *v : QString());
            cols.resize(row.size());
            return;
        }
        if (row.size() > cols.size())
            cols.resize(row.size());
        // Empty cells do not take part in typing, so 1, an empty cell and 2 still make an integer
        // column.
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] && !row[i]->isEmpty())
                classify(cols[i], *row[i]);
    };
    if (!parse(utf8, scan, badRow)) {
        r.message = QStringLiteral("CSV  Incorrect  ( Row %1 )").arg(badRow);
        return r;
    }
    QStringList names;
    for (size_t i = 0; i < cols.size(); ++i) {
        // A header of id,,id gives id, F2 and id_3: the suffix is the column's position, not a
        // count of repeats.
        QString name = i < size_t(header.size()) ? header[qsizetype(i)].trimmed() : QString();
        const QString number = QString::number(i + 1);
        if (name.isEmpty())
            name = u'F' + number;
        else if (names.contains(name))
            name += u'_' + number;
        names << name;
        DbField f;
        f.name = name;
        const Column& c = cols[i];
        if (!c.seen || c.kind == TextKind) {
            f.type = c.longest > 255 ? fieldtype::LongVarWChar : fieldtype::VarWChar;
            if (f.type == fieldtype::VarWChar)
                f.size = int(std::max<qsizetype>(c.longest, 1));
        } else {
            f.type = c.kind == Int32Kind ? fieldtype::Integer : c.kind == Int64Kind ? fieldtype::BigInt : fieldtype::Double;
        }
        r.fields.push_back(f);
    }
    if (names.isEmpty()) {
        r.message = QStringLiteral("CSV  Incorrect  ( Row 1 )");
        return r;
    }
    // Pass 2: the table and its rows, in one transaction.
    QString error;
    QSqlQuery q = target.newQuery();
    QStringList defs, marks;
    for (const DbField& f : r.fields) {
        // SQLite holds 32-bit and 64-bit integers under one INTEGER type; the finer split lives on
        // in r.fields.
        const char* decl = f.type == fieldtype::Integer || f.type == fieldtype::BigInt ? " INTEGER"
                           : f.type == fieldtype::Double                               ? " REAL"
                                                                                       : " TEXT";
        defs << target.quote(f.name) + QLatin1String(decl);
        marks << QStringLiteral("?");
    }
    QSqlDatabase db = target.database();
    // The table is created inside the transaction, so a failure leaves no empty table behind.
    if (!db.transaction()) {
        r.message = db.lastError().text();
        return r;
    }
    if (!target.exec(q, QStringLiteral("CREATE TABLE ") + target.quote(table) + u'(' + defs.join(QStringLiteral(", ")) + u')', {}, error)) {
        db.rollback();
        r.message = error;
        return r;
    }
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO ") + target.quote(table) + QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + u')');
    first = true;
    bool failed = false;
    auto insert = [&](Row& row) {
        // Besides the header, this skips the rows after a failed insert: the callback cannot stop
        // the parser, and error has to keep the first failure.
        if (first || failed) {
            first = false;
            return;
        }
        // Running over the fields, not the cells, binds NULL where a row is short, so no value of
        // the previous row stays in the prepared statement.
        for (size_t i = 0; i < r.fields.size(); ++i) {
            const std::optional<QString>& v = i < row.size() ? row[i] : std::nullopt;
            const int t = r.fields[i].type;
            // An empty string is kept in a text column but becomes NULL in a numeric one, where
            // the conversion would store 0.
            if (!v || (v->isEmpty() && t != fieldtype::VarWChar && t != fieldtype::LongVarWChar))
                ins.bindValue(int(i), QVariant());
            else if (t == fieldtype::Integer || t == fieldtype::BigInt)
                ins.bindValue(int(i), v->toLongLong());
            else if (t == fieldtype::Double)
                ins.bindValue(int(i), v->toDouble());
            else
                ins.bindValue(int(i), *v);
        }
        if (!ins.exec()) {
            failed = true;
            error = ins.lastError().text();
        }
        ++r.rows;
    };
    parse(utf8, insert, badRow);
    // After a failed insert the commit is not tried; the rollback takes the new table away with
    // its rows.
    if (failed || !db.commit()) {
        db.rollback();
        r.message = error.isEmpty() ? db.lastError().text() : error;
        return r;
    }
    r.ok = true;
    return r;
}
