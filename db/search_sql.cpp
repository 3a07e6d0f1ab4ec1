// The character search and the field search as SQL conditions with bound values.
#include "db/search_sql.h"
#include "db/db_numbers.h"
#include "db/field_types.h"
#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <cmath>

namespace {
// The last test is a range over the type codes, so a code numbered between VarChar and
// LongVarWChar counts as text too. likeCondition uses the answer to decide whether a column needs
// a cast.
bool isTextType(int t) {
    return t == fieldtype::Char || t == fieldtype::WChar || (t >= fieldtype::VarChar && t <= fieldtype::LongVarWChar);
}

// U+3000 is the full-width space, so a field search typed with it parses like one typed with plain
// blanks. Line ends do not count as blanks.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }
}  // namespace

// ILIKE takes text operands in PostgreSQL, so an integer column "n" becomes CAST("n" AS TEXT); the
// other dialects get a plain LIKE whatever the type. The caller has to add exactly one value for
// the "?".
QString likeCondition(const QString& column, int fieldType, const SearchDialect& dialect) {
    if (dialect.dialect == SqlDialect::PostgreSQL) {
        // ILIKE ignores case as SQLite's LIKE does; ESCAPE '' keeps "\" an ordinary character.
        const QString c = isTextType(fieldType) ? column : QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)");
        return c + QStringLiteral(" ILIKE ? ESCAPE ''");
    }
    return column + QStringLiteral(" LIKE ?");
}

// Splits the text into terms, then repeats the whole chain of terms for each searched field and
// joins the chains with OR. With the default symbols, "a;~b" over x and y gives ((x LIKE ?) AND
// (NOT x LIKE ?)) OR ((y LIKE ?) AND (NOT y LIKE ?)) with the values a, b, a, b. A row therefore
// matches when a single field meets the whole chain; the terms are not spread over several fields.
bool characterCondition(const QString& text, const std::vector<DbField>& fields, int field, const SearchSymbols& sym,
                        const SearchDialect& dialect, SqlCondition& out, QString& error) {
    struct Term {
        bool negated = false;
        QString text;
        QChar joiner;   // the symbol before this term (null for the first)
    };
    std::vector<Term> terms;
    const qsizetype n = text.size();
    qsizetype i = 0;
    QChar joiner;
    // The loop ends only after a term has been stored, so an empty text still gives one empty term
    // and "a;" gives a second, empty one.
    for (;;) {
        Term t;
        t.joiner = joiner;
        // The NOT symbol counts only as the very first character of a term; after a blank it is
        // ordinary search text.
        if (i < n && text[i] == sym.notSym) {
            t.negated = true;
            ++i;
        }
        while (i < n && text[i] == u' ')
            ++i;
        while (i < n && text[i] != sym.andSym && text[i] != sym.orSym) {
            // Line ends are dropped, not turned into blanks: "ab", a line end and "cd" make
            // "abcd". Blanks after the first other character stay, and "%" and "_" reach LIKE as
            // its wildcards.
            if (text[i] != u'\r' && text[i] != u'\n')
                t.text += text[i];
            ++i;
        }
        terms.push_back(std::move(t));
        // Tested after the term is stored, so 15 terms pass and the 16th fails.
        if (int(terms.size()) > kSearchMax) {
            error = QStringLiteral("15  Over");
            return false;
        }
        if (i >= n)
            break;
        joiner = text[i++];
    }
    std::vector<int> searched;
    if (field >= 0) {
        if (field >= int(fields.size()) || isBinaryType(fields[size_t(field)].type)) {
            error = QStringLiteral("BinaryData  No Search");
            return false;
        }
        searched.push_back(field);
    } else {
        for (int f = 0; f < int(fields.size()); ++f)
            if (!isBinaryType(fields[size_t(f)].type))
                searched.push_back(f);
        if (searched.empty()) {
            error = QStringLiteral("BinaryField Only");
            return false;
        }
    }
    out = {};
    QStringList chains;
    for (int f : searched) {
        const QString column = quoteIdent(fields[size_t(f)].name, dialect.quote);
        // A name cannot be bound like a value and goes into the SQL text itself, so one that
        // quoteIdent answers with a null string ends the search.
        if (column.isNull()) {
            error = QStringLiteral("Name  Incorrect Character");
            return false;
        }
        const QString like = likeCondition(column, fields[size_t(f)].type, dialect);
        QString chain;
        for (const Term& t : terms) {
            // The terms are not grouped any further, so SQL's own precedence holds: "a|b;c" means
            // a, or both b and c.
            if (!t.joiner.isNull())
                chain += t.joiner == sym.andSym ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            chain += t.negated ? QStringLiteral("(NOT ") + like + u')' : u'(' + like + u')';
            // Added once per field and term, in the same order as the "?" marks; a change to one
            // order has to be made to the other.
            out.values << t.text;
        }
        chains << u'(' + chain + u')';
    }
    out.sql = chains.join(QStringLiteral(" OR "));
    return true;
}

namespace {
// A cursor over the field-search text.
class FieldSearchParser {
public:
    FieldSearchParser(const QString& text, const std::vector<DbField>& fields, const SearchSymbols& sym,
                      const SearchDialect& dialect)
        : s_(text), fields_(fields), sym_(sym), dialect_(dialect) {}

    // Reads groups of the form number[conditions] joined by the AND and OR symbols. With the
    // default symbols, "1[>=5;<10]|~2['a%']" on SQLite gives ((c1 >= ?) AND (c1 < ?)) OR NOT ((c2
    // LIKE ?)), where c1 and c2 stand for the quoted names, with the values 5, 10 and a%.
    bool parse(SqlCondition& out, QString& error) {
        QString sql;
        int groups = 0;
        for (;;) {
            skipBlanks();
            const bool negated = take(sym_.notSym);
            skipBlanks();
            // Everything between the current position and the next "[" has to be the field number,
            // so stray text before it fails in fieldNumber.
            const qsizetype open = s_.indexOf(u'[', i_);
            if (open < 0)
                return fail(error, QStringLiteral("None [ "));
            int field = -1;
            if (!fieldNumber(s_.mid(i_, open - i_).trimmed(), field, error))
                return false;
            i_ = open + 1;
            QString group;
            if (!conditions(field, group, error))
                return false;
            if (++groups > kSearchMax)
                return fail(error, QStringLiteral("15  Over"));
            sql += negated ? QStringLiteral("NOT (") + group + u')' : u'(' + group + u')';
            skipBlanks();
            if (i_ >= s_.size())
                break;
            if (s_[i_] != sym_.andSym && s_[i_] != sym_.orSym)
                return fail(error, QStringLiteral("] [   None AND( ; ) or None OR( | ) "));
            sql += joinerText(s_[i_++]);
        }
        // The result is written only here, so a failed parse leaves the caller's condition as it
        // was.
        out.sql = sql;
        out.values = values_;
        return true;
    }

private:
    static bool fail(QString& error, const QString& text) {
        error = text;
        return false;
    }
    QString joinerText(QChar c) const { return c == sym_.andSym ? QStringLiteral(" AND ") : QStringLiteral(" OR "); }
    void skipBlanks() {
        while (i_ < s_.size() && isBlank(s_[i_]))
            ++i_;
    }
    bool take(QChar c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Keeps a number from being cut short: in "12abc" the digits end at "a", which is no end of a
    // value, so the literal is refused and not read as 12.
    bool atEndOfValue() const {
        return i_ >= s_.size() || isBlank(s_[i_]) || s_[i_] == u']' || s_[i_] == u',' || s_[i_] == sym_.andSym
            || s_[i_] == sym_.orSym;
    }

    // Turns the 1-based number into an index, "3" into 2, and leaves the quoted name in column_
    // for the conditions of the group that follows. "2.5" fails the floor test, and the range test
    // is written as a negation so that a NaN fails it as well.
    bool fieldNumber(const QString& t, int& field, QString& error) {
        const DbNumber n = readDbNumber(t, fieldtype::Double);
        if (!n.ok)
            return fail(error, QStringLiteral("None FieldNo."));
        const double v = n.value.toDouble();
        if (!(v >= 1 && v <= double(fields_.size())) || v != std::floor(v))
            return fail(error, QStringLiteral("FieldNo.  Incorrect"));
        field = int(v) - 1;
        if (isBinaryType(fields_[size_t(field)].type))
            return fail(error, QStringLiteral("BinaryData  No Search"));
        column_ = quoteIdent(fields_[size_t(field)].name, dialect_.quote);
        if (column_.isNull())
            return fail(error, QStringLiteral("Name  Incorrect Character"));
        return true;
    }

    // On success the position is just behind the closing "]". The group comes back without outer
    // parentheses; parse adds them, so that a NOT before the field number covers all of its
    // conditions.
    bool conditions(int field, QString& group, QString& error) {
        int count = 0;
        for (;;) {
            skipBlanks();
            const bool negated = take(sym_.notSym);
            skipBlanks();
            QString cond;
            if (!condition(field, cond, error))
                return false;
            if (++count > kSearchMax)
                return fail(error, QStringLiteral("15  Over"));
            group += negated ? QStringLiteral("(NOT ") + cond + u')' : u'(' + cond + u')';
            skipBlanks();
            if (take(u']'))
                return true;
            if (i_ < s_.size() && (s_[i_] == sym_.andSym || s_[i_] == sym_.orSym)) {
                group += joinerText(s_[i_++]);
                continue;
            }
            return fail(error, QStringLiteral("None ] "));
        }
    }

    bool condition(int field, QString& cond, QString& error) {
        // The two-character operators come first; otherwise ">=5" would be taken as ">" with the
        // value "=5".
        static const char* const ops[] = {">=", "<=", "<>", "=", ">", "<"};
        QString op;
        for (const char* o : ops)
            if (QStringView(s_).mid(i_).startsWith(QLatin1String(o))) {
                op = QString::fromLatin1(o);
                break;
            }
        if (op.isEmpty() && i_ < s_.size()) {
            // The letters work in either case: "B 1 AND 5" is a BETWEEN, "I 1,2,3" becomes IN (?,
            // ?, ?) and "N 1,2" becomes NOT IN (?, ?). A quote without an operator means LIKE.
            const QChar c = s_[i_].toUpper();
            if (c == u'B' || c == u'I' || c == u'N')
                op = c;
            else if (c == u'\'')
                op = QStringLiteral("LIKE");
        }
        if (op.isEmpty())
            return fail(error, QStringLiteral("None   Operator or  '  "));
        // The quote that chose LIKE is already the start of the value, so it must stay for literal
        // to read.
        if (op != u"LIKE")
            i_ += op.size();
        skipBlanks();
        valueStart_ = i_;
        if (op == u"LIKE") {
            if (!literal(error))
                return false;
            cond = likeCondition(column_, fields_[size_t(field)].type, dialect_);
        } else if (op == u"B") {
            if (!literal(error))
                return false;
            skipBlanks();
            // A number needs a blank before this AND, since literal refuses one with a letter
            // right behind it: "1 AND 5" passes, "1AND 5" does not.
            if (!QStringView(s_).mid(i_).startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
                return valueError(error);
            i_ += 3;
            skipBlanks();
            if (!literal(error))
                return false;
            cond = column_ + QStringLiteral(" BETWEEN ? AND ?");
        } else if (op == u"I" || op == u"N") {
            QStringList marks;
            for (;;) {
                if (!literal(error))
                    return false;
                marks << QStringLiteral("?");
                skipBlanks();
                if (!take(u','))
                    break;
                skipBlanks();
            }
            cond = column_ + (op == u"I" ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + marks.join(QStringLiteral(", ")) + u')';
        } else {
            if (!literal(error))
                return false;
            cond = column_ + u' ' + op + QStringLiteral(" ?");
        }
        return true;
    }

    // The value text from its start to the closing "]" (or the end), in the message.
    bool valueError(QString& error) const {
        qsizetype end = s_.indexOf(u']', valueStart_);
        if (end < 0)
            end = s_.size();
        return fail(error, QStringLiteral("Value  Incorrect [") + s_.mid(valueStart_, end - valueStart_) + u']');
    }

    // One literal: 'text' ('' inside), #date#, or a number of the window's number syntax.
    bool literal(QString& error) {
        if (i_ >= s_.size())
            return valueError(error);
        if (s_[i_] == u'\'') {
            QString t;
            qsizetype j = i_ + 1;
            // A doubled quote stands for one quote in the text, so 'it''s' binds it's. A "]" or a
            // joiner symbol inside the quotes is plain text here, and a missing closing quote is
            // an error.
            for (;; ++j) {
                if (j >= s_.size())
                    return valueError(error);
                if (s_[j] == u'\'') {
                    if (j + 1 < s_.size() && s_[j + 1] == u'\'') {
                        t += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                t += s_[j];
            }
            i_ = j + 1;
            values_ << t;
            return true;
        }
        if (s_[i_] == u'#') {
            const qsizetype close = s_.indexOf(u'#', i_ + 1);
            if (close < 0)
                return valueError(error);
            const QString t = s_.mid(i_ + 1, close - i_ - 1).trimmed();
            QVariant v = dateValue(t);
            if (!v.isValid())
                return valueError(error);
            i_ = close + 1;
            values_ << v;
            return true;
        }
        // A number: its characters only, and the value ends with it.
        const qsizetype from = i_;
        while (i_ < s_.size() && (s_[i_].isDigit() || QStringView(u"+-.eE").contains(s_[i_])))
            ++i_;
        const QString t = s_.mid(from, i_ - from);
        if (t.isEmpty() || !atEndOfValue())
            return valueError(error);
        // Whole numbers that fit 64 bits are bound as integers, because a double would round one
        // such as 9007199254740993. Anything else goes through the double reading below.
        __int128 exact = 0;
        if (readExactInteger(t, exact) && exact >= INT64_MIN && exact <= INT64_MAX) {
            values_ << QVariant(qlonglong(exact));
            return true;
        }
        const DbNumber n = readDbNumber(t, fieldtype::Double);
        if (!n.ok)
            return valueError(error);
        values_ << n.value;
        return true;
    }

    // The whole text has to fit one of the formats, tried in this order. "1/2/2024" is 2 January;
    // a text without a time gives a QDate, one with a time a QDateTime, and no fit an invalid
    // value that literal reports as an error.
    static QVariant dateValue(const QString& t) {
        for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "M/d/yyyy"}) {
            const QDate d = QDate::fromString(t, QLatin1String(f));
            if (d.isValid())
                return d;
        }
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/MM/dd HH:mm:ss", "M/d/yyyy HH:mm:ss"}) {
            const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
            if (d.isValid())
                return d;
        }
        return {};
    }

    // The text and the fields are held by reference, so both must outlive the parser.
    const QString& s_;
    const std::vector<DbField>& fields_;
    SearchSymbols sym_;
    SearchDialect dialect_;
    qsizetype i_ = 0;
    qsizetype valueStart_ = 0;
    QString column_;
    // Filled by literal in reading order across all groups, which is also the order of the "?"
    // marks.
    QVariantList values_;
};
}  // namespace

bool fieldCondition(const QString& text, const std::vector<DbField>& fields, const SearchSymbols& sym,
                    const SearchDialect& dialect, SqlCondition& out, QString& error) {
    // Position and collected values are not reset by parse, so each search needs a parser of its
    // own.
    FieldSearchParser p(text, fields, sym, dialect);
    return p.parse(out, error);
}
