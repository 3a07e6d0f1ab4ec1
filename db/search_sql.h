// The two search languages of the database window turned into a WHERE condition: the
// character search (LIKE terms over one or all fields) and the field search (numbered fields
// with comparisons). Every typed value becomes a bound parameter; names go through quoteIdent.
#pragma once
#include "db/connection.h"
#include <QChar>
#include <QString>
#include <QVariantList>
#include <vector>

struct SearchSymbols {
    QChar andSym = u';', orSym = u'|', notSym = u'~';
};

// A condition with "?" marks and the values bound to them in order.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// How a source compares texts and quotes names.
struct SearchDialect {
    SqlDialect dialect = SqlDialect::SQLite;
    QChar quote = QChar(u'"');
};

// The most terms of a search, groups of a field search and conditions of a group.
inline constexpr int kSearchMax = 15;

// `field` is a 0-based index into `fields`, or -1 for every field. On failure the result is
// false and `error` holds the message ("BinaryData  No Search", "BinaryField Only", "15  Over").
bool characterCondition(const QString& text, const std::vector<DbField>& fields, int field, const SearchSymbols& sym,
                        const SearchDialect& dialect, SqlCondition& out, QString& error);

// The field search. On failure `error` holds the message ("None [ ", "None FieldNo.",
// "FieldNo.  Incorrect", "None   Operator or  '  ", "None ] ", "] [   None AND( ; ) or None
// OR( | ) ", "Value  Incorrect [text]", "15  Over", "BinaryData  No Search").
bool fieldCondition(const QString& text, const std::vector<DbField>& fields, const SearchSymbols& sym,
                    const SearchDialect& dialect, SqlCondition& out, QString& error);

// The case-blind LIKE of a source on `column` (already quoted), with a text cast for fields
// that are not text where the source needs one: "col LIKE ?" or "CAST(col AS TEXT) ILIKE ?
// ESCAPE ''".
QString likeCondition(const QString& column, int fieldType, const SearchDialect& dialect);
