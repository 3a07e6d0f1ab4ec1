// SQL text the program writes itself: the one identifier quoting function and the check that
// a text holds one statement. Values never go into SQL text; they are bound as parameters.
#pragma once
#include <QChar>
#include <QString>
#include <QStringView>

// The SQL flavours the database window talks to. Odbc: another ODBC source, quoted with the
// driver's own identifier quote character.
enum class SqlDialect { SQLite, PostgreSQL, Odbc };

// `name` as a quoted identifier: the quote character around it, every quote character inside
// doubled ("a""b"). A null QString when the name cannot be quoted safely: it holds a NUL, or
// the source has no quote character (blank or null `quote`).
QString quoteIdent(const QString& name, QChar quote = QChar(u'"'));

// True when `sql` holds exactly one statement: no ";" outside quotes, comments and (PostgreSQL)
// dollar quotes, except trailing ones followed only by blanks and comments. An unterminated
// quote or comment counts as more than one statement, since the server may read it otherwise.
bool isSingleStatement(QStringView sql, SqlDialect dialect);
