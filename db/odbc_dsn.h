// ODBC file DSNs: reading the [ODBC] section of a ".dsn" file into a connection string, and
// the line-preserving edit of its DefaultDir and DBQ keys. Values that could end a key early
// or start another one are refused, never escaped.
#pragma once
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

using OdbcPairs = std::vector<std::pair<QString, QString>>;

// The text of the refusal (kind "ErMsg").
QString odbcBadValueText();   // "ODBC Value  Incorrect Character"

// A value is refused when it holds ; { } = NUL CR LF, or ".dsn" anywhere (any case): the
// driver manager would read such a string as a file DSN of its own.
bool isSafeOdbcValue(const QString& value);

// Key=value pairs of one INI section (keys compared without case), in file order.
OdbcPairs readIniSection(const QByteArray& file, const QString& section);

// "KEY=value;KEY=value" from pairs; false (out untouched) when a key or value is refused.
bool buildOdbcString(const OdbcPairs& pairs, QString& out);
// The same string for display: PWD and PASSWORD values shown as "****".
QString shownOdbcString(const OdbcPairs& pairs);

// Sets keys of `section` in an INI text, keeping every other byte: an existing key line is
// replaced in place (its line end kept), a missing key goes after the section's last line, a
// missing section is appended. Keys and values are refused (false, `file` unchanged) as
// isSafeOdbcValue says, since they end up in a connection string.
bool setIniKeys(QByteArray& file, const QString& section, const OdbcPairs& keys);
