// Many values in one bound parameter, so that a statement about thousands of records needs
// no more marks than one: a JSON array for SQLite's json_each, an array literal for a
// PostgreSQL array cast (= ANY, unnest).
#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// The JSON array text of `values` (integers stay exact, texts are strings).
QString jsonArrayText(const std::vector<QVariant>& values);
// Appends one element to a PostgreSQL array literal begun with "{" (the caller adds "}"):
// NULL for a null value or null text, else the value's text in double quotes, with "\" and
// '"' escaped.
void appendPgElement(QString& array, const QVariant& v);
