// Structure changes per dialect, and SQLite's table rebuild for key changes.
#include "db/table_ddl.h"
#include "db/record_writer.h"
#include <QSqlQuery>
#include <vector>

namespace ddl {
namespace {
// Changes tables, columns, views and constraints with one function per change, each giving false
// and a message on failure. Names go through quoted() first, and text typed by the user is checked
// to be one statement before it is joined in. Most changes are a single ALTER, CREATE or DROP, but
// for SQLite the key and constraint changes go to sqliteRebuild. That reads the stored CREATE
// TABLE text, has it edited by one of the sqlite... text functions, and copies the rows into a
// table made from the result. The edits work on token positions, so the rest of the definition
// stays letter for letter.
const QString kSpace = QStringLiteral(" ");

bool run(DbConnection& c, const QString& sql, QString& error, const QVariantList& values = {}) {
    QSqlQuery q = c.newQuery();
    return c.exec(q, sql, values, error);
}

// Called for each name before any SQL runs, so a name that cannot be quoted stops the change while
// the database is still untouched.
bool quoted(DbConnection& c, const QString& name, QString& out, QString& error) {
    out = c.quote(name);
    if (out.isNull()) {
        error = QStringLiteral("Name  Incorrect Character");
        return false;
    }
    return true;
}

// A token of an SQLite statement: its place in the text and what kind of token it is.
struct Token {
    enum Kind { Word, Quoted, String, Punct } kind;
    // Offsets into the original text, quotes included: in `a "b c"` the second token has at 2 and
    // len 5. The edits cut and insert at these places instead of writing the statement anew.
    qsizetype at, len;
};

// Tokens of a CREATE TABLE text (comments and blanks dropped); false on an unterminated
// quote or comment.
bool tokenize(const QString& s, std::vector<Token>& out) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar ch = s[i];
        if (ch.isSpace()) {
            ++i;
        } else if (ch == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (ch == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else if (ch == u'"' || ch == u'`' || ch == u'\'' || ch == u'[') {
            const QChar close = ch == u'[' ? QChar(u']') : ch;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (s[j] == close) {
                    // A doubled quote belongs to the text, so both characters are passed: "a""b"
                    // is one token. Brackets have no such form and end at the first "]".
                    if (close != u']' && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back({ch == u'\'' ? Token::String : Token::Quoted, i, j + 1 - i});
            i = j + 1;
        } else if (ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch.unicode() >= 0x80) {
            // Numbers count as words too: 10 is one Word, and 1.5 becomes Word, Punct, Word. That
            // is enough here, as only keywords, names, commas and parentheses are looked for.
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$' || s[j].unicode() >= 0x80))
                ++j;
            out.push_back({Token::Word, i, j - i});
            i = j;
        } else {
            out.push_back({Token::Punct, i, 1});
            ++i;
        }
    }
    return true;
}

QString text(const QString& s, const Token& t) { return s.mid(t.at, t.len); }
// Only an unquoted word can be a keyword, so a column named "CHECK" in quotes is never taken for a
// constraint.
bool isWord(const QString& s, const Token& t, const char* w) {
    return t.kind == Token::Word && text(s, t).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
bool isPunct(const QString& s, const Token& t, char16_t c) { return t.kind == Token::Punct && s[t.at] == c; }

// A name token without its quotes.
QString unquoted(const QString& s, const Token& t) {
    const QString v = text(s, t);
    if (t.kind != Token::Quoted)
        return v;
    // The outer quotes are cut off and doubled ones made single: "a""b" gives a"b. In brackets
    // every character stands for itself, so nothing is replaced there.
    const QChar q = v[0];
    QString inner = v.mid(1, v.size() - 2);
    if (q != u'[')
        inner.replace(QString(2, q), QString(q));
    return inner;
}

// The parts of a CREATE TABLE text: the name tokens and the outer parentheses.
struct CreateParts {
    std::vector<Token> tokens;
    // For a plain name both are the same token; for main.t the first is main and the last is t,
    // with the dot between them.
    size_t nameFirst = 0, nameLast = 0;   // tokens of the (possibly schema-qualified) name
    size_t open = 0, close = 0;           // the outer "(" and ")"
};

// Finds the places the edits need. "CREATE TABLE a ( b INT )" has seven tokens: the name is token
// 2, open is 3 and close is 6. Text behind the closing parenthesis, such as WITHOUT ROWID, is not
// looked at and so survives each edit. A virtual table is refused, since its second word is not
// TABLE.
bool parseCreate(const QString& s, CreateParts& p) {
    if (!tokenize(s, p.tokens))
        return false;
    const auto& t = p.tokens;
    size_t i = 0;
    // Four tokens are the least a definition can have (CREATE, TABLE, a name and "("), which also
    // keeps the next two lookups inside the vector.
    if (t.size() < 4 || !isWord(s, t[i++], "CREATE"))
        return false;
    if (isWord(s, t[i], "TEMP") || isWord(s, t[i], "TEMPORARY"))
        ++i;
    if (!isWord(s, t[i++], "TABLE"))
        return false;
    if (i + 2 < t.size() && isWord(s, t[i], "IF") && isWord(s, t[i + 1], "NOT") && isWord(s, t[i + 2], "EXISTS"))
        i += 3;
    if (i >= t.size())
        return false;
    p.nameFirst = p.nameLast = i;
    if (i + 2 < t.size() && isPunct(s, t[i + 1], u'.'))
        p.nameLast = i + 2;
    p.open = p.nameLast + 1;
    if (p.open >= t.size() || !isPunct(s, t[p.open], u'('))
        return false;   // CREATE TABLE ... AS SELECT has no definition to change
    int depth = 0;
    for (size_t j = p.open; j < t.size(); ++j) {
        if (isPunct(s, t[j], u'('))
            ++depth;
        else if (isPunct(s, t[j], u')') && --depth == 0) {
            p.close = j;
            return true;
        }
    }
    return false;
}

// Words that start a column constraint, so one ends where the next begins.
bool startsColumnConstraint(const QString& s, const Token& t) {
    static const char* const words[] = {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                        "COLLATE", "REFERENCES", "GENERATED", "AS"};
    for (const char* w : words)
        if (isWord(s, t, w))
            return true;
    return false;
}
}  // namespace

// newName goes in as it is, so it must be quoted already. A schema in front is replaced together
// with the name: in "CREATE TABLE main.t(a)" the six characters from position 13 give way. A null
// QString means the text could not be parsed.
QString sqliteRenamed(const QString& createSql, const QString& newName) {
    CreateParts p;
    if (!parseCreate(createSql, p))
        return QString();
    const Token& a = p.tokens[p.nameFirst];
    const Token& b = p.tokens[p.nameLast];
    QString s = createSql;
    return s.replace(a.at, b.at + b.len - a.at, newName);
}

QString sqliteWithClause(const QString& createSql, const QString& clause) {
    CreateParts p;
    if (!parseCreate(createSql, p))
        return QString();
    QString s = createSql;
    // The clause goes directly before the outer ")", which lies outside every comment, so a "--"
    // comment after the last column cannot swallow it. "(a INT)" becomes "(a INT, CONSTRAINT
    // ...)".
    return s.insert(p.tokens[p.close].at, QStringLiteral(", ") + clause);
}

// Splits the definition into its elements, then looks in each one for CONSTRAINT followed by the
// name, compared without regard to case. The text comes back without the first match, or as a null
// QString when there is none.
QString sqliteWithoutConstraint(const QString& createSql, const QString& name) {
    CreateParts p;
    if (!parseCreate(createSql, p))
        return QString();
    const auto& t = p.tokens;
    const QString& s = createSql;
    // The elements between the outer parentheses, split at commas of depth 1.
    std::vector<std::pair<size_t, size_t>> elements;   // first, last token
    int depth = 0;
    size_t first = p.open + 1;
    for (size_t j = p.open + 1; j <= p.close; ++j) {
        if (isPunct(s, t[j], u'('))
            ++depth;
        else if (isPunct(s, t[j], u')') && j != p.close)
            --depth;
        // Only commas outside inner parentheses split: "a INT, b NUMERIC(10,2)" is two elements,
        // not three. The outer ")" is left out of the depth count, so it closes the last element
        // at depth 0.
        if (depth == 0 && (j == p.close || isPunct(s, t[j], u','))) {
            if (j > first)
                elements.emplace_back(first, j - 1);
            first = j + 1;
        }
    }
    for (size_t e = 0; e < elements.size(); ++e) {
        const auto [from, to] = elements[e];
        int d = 0;
        for (size_t j = from; j <= to; ++j) {
            if (isPunct(s, t[j], u'('))
                ++d;
            else if (isPunct(s, t[j], u')'))
                --d;
            // Inside parentheses the word would belong to an expression, and as the last token of
            // an element it has no name behind it.
            if (d != 0 || !isWord(s, t[j], "CONSTRAINT") || j + 1 > to)
                continue;
            const QString found = unquoted(s, t[j + 1]);
            if (found.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            QString out = s;
            if (j == from) {
                // A table constraint: the element and the comma before it (or after it when first).
                qsizetype cutFrom = 0, cutTo = 0;
                if (e > 0) {
                    const Token& prevEnd = t[elements[e - 1].second];
                    // Cutting from the end of the previous element takes the comma along: "(a INT,
                    // CONSTRAINT k CHECK(a>0))" becomes "(a INT)". A comment between the two
                    // elements goes as well.
                    cutFrom = prevEnd.at + prevEnd.len;
                    cutTo = t[to].at + t[to].len;
                } else {
                    cutFrom = t[from].at;
                    cutTo = e + 1 < elements.size() ? t[elements[e + 1].first].at : t[to].at + t[to].len;
                }
                return out.remove(cutFrom, cutTo - cutFrom);
            }
            // A column constraint: up to the next constraint of the column or the element's end.
            size_t k = j + 3;   // past the name and the constraint's own first word
            int dk = 0;
            for (; k <= to; ++k) {
                if (isPunct(s, t[k], u'('))
                    ++dk;
                else if (isPunct(s, t[k], u')'))
                    --dk;
                else if (dk == 0 && startsColumnConstraint(s, t[k]) && !(isWord(s, t[k], "NULL") && isWord(s, t[k - 1], "NOT"))
                         && !(isWord(s, t[k], "AS") && isWord(s, t[k - 1], "ALWAYS")))
                    break;
            }
            const qsizetype cutFrom = t[j].at;
            const qsizetype cutTo = k <= to ? t[k].at : t[to].at + t[to].len;
            return out.remove(cutFrom, cutTo - cutFrom);
        }
    }
    return QString();
}

QString dataTypeRefusal(const QString& dataType, SqlDialect dialect) {
    // isSingleStatement lets a trailing ";" pass, but here more text may follow the type, so any
    // ";" is refused, even one inside a quoted default.
    if (!isSingleStatement(dataType, dialect) || dataType.contains(u';'))
        return QStringLiteral("SQL  One Statement Only");
    std::vector<Token> tokens;
    if (!tokenize(dataType, tokens))
        return QStringLiteral("SQL  One Statement Only");
    // A comma is fine inside parentheses, as in NUMERIC(10,2), but outside them it would start
    // another element, as in "INT, b TEXT".
    int depth = 0;
    for (const Token& t : tokens) {
        if (isPunct(dataType, t, u'('))
            ++depth;
        else if (isPunct(dataType, t, u')'))
            --depth;
        else if (depth <= 0 && isPunct(dataType, t, u','))
            return QStringLiteral("DataType  Incorrect [ , ]");
    }
    return QString();
}

namespace {
// SQLite: the table rebuilt from `newSql` (its CREATE TABLE text with the table's own name),
// rows, indexes and triggers kept.
bool sqliteRebuild(DbConnection& c, const QString& table, const std::function<QString(const QString&)>& change,
                   QString& error) {
    // Everything about the old table is read first: its definition, the texts of its indexes and
    // triggers, and its columns. The changes come later, in one dbTransaction call. `table` is the
    // plain name, since it is bound as a value here and quoted where it enters SQL text.
    QSqlQuery q = c.newQuery();
    if (!c.exec(q, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"), {table}, error))
        return false;
    if (!q.next()) {
        error = QStringLiteral("None Table");
        return false;
    }
    const QString oldSql = q.value(0).toString();
    const QString newSql = change(oldSql);
    if (newSql.isNull()) {
        error = QStringLiteral("Table Definition  No Change");
        return false;
    }
    QString temp = QStringLiteral("tovexe_rebuild_") + table;
    const QString tempSql = sqliteRenamed(newSql, c.quote(temp));
    if (tempSql.isNull()) {
        error = QStringLiteral("Table Definition  No Change");
        return false;
    }
    QStringList extras;   // indexes and triggers, made again after the rename
    // DROP TABLE removes these along with the table, so their texts are saved beforehand. The
    // indexes SQLite makes itself for PRIMARY KEY and UNIQUE have no sql and come back with the
    // new definition.
    if (!c.exec(q, QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                  "AND sql IS NOT NULL ORDER BY type, name"), {table}, error))
        return false;
    while (q.next())
        extras << q.value(0).toString();
    QStringList cols;
    // Generated columns have another hidden value and are left out, because SQLite refuses an
    // INSERT into them; their values come from the new definition.
    if (!c.exec(q, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid"), {table}, error))
        return false;
    while (q.next())
        cols << c.quote(q.value(0).toString());
    if (!c.exec(q, QStringLiteral("PRAGMA foreign_keys"), {}, error))
        return false;
    const bool foreignKeys = q.next() && q.value(0).toInt() == 1;
    // Ends the last read, so that no open statement is in the way of the DROP TABLE below.
    q.finish();
    // SQLite ignores foreign_keys inside a transaction, so it is switched before one starts. Left
    // on, DROP TABLE would first delete the rows and set off the foreign key actions of tables
    // that refer to them. With legacy_alter_table the rename leaves the text of views and triggers
    // alone, so they go on naming the original table.
    if (!run(c, QStringLiteral("PRAGMA foreign_keys = OFF"), error) || !run(c, QStringLiteral("PRAGMA legacy_alter_table = ON"), error))
        return false;
    const QString list = cols.join(QStringLiteral(", "));
    const bool ok = dbTransaction(c, [&](QString& e) {
        // The order matters: the old table goes only after its rows are in the new one, and its
        // name must be free before the rename. Rows that break a new key, such as two equal values
        // under a PRIMARY KEY, already fail at the INSERT.
        if (!run(c, tempSql, e)
            || !run(c, QStringLiteral("INSERT INTO ") + c.quote(temp) + QStringLiteral(" (") + list + QStringLiteral(") SELECT ")
                           + list + QStringLiteral(" FROM ") + c.quote(table), e)
            || !run(c, QStringLiteral("DROP TABLE ") + c.quote(table), e)
            || !run(c, QStringLiteral("ALTER TABLE ") + c.quote(temp) + QStringLiteral(" RENAME TO ") + c.quote(table), e))
            return false;
        // These texts name the original table, so they can run only after the rename.
        for (const QString& sql : extras)
            if (!run(c, sql, e))
                return false;
        QSqlQuery check = c.newQuery();
        // With enforcement off, the INSERT did not check references. This counts the rows of the
        // table whose parent is missing, and one is enough to refuse the change.
        if (!c.exec(check, QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(?)"), {table}, e))
            return false;
        if (check.next() && check.value(0).toLongLong() > 0) {
            e = QStringLiteral("FOREIGN KEY  Check Error");
            return false;
        }
        return true;
    }, error);
    QString ignored;
    // Runs after success and failure alike. Its messages go into `ignored`, so that `error` keeps
    // the reason the rebuild itself failed.
    run(c, QStringLiteral("PRAGMA legacy_alter_table = OFF"), ignored);
    if (foreignKeys)
        run(c, QStringLiteral("PRAGMA foreign_keys = ON"), ignored);
    return ok;
}
}  // namespace

bool addColumn(DbConnection& c, const QString& table, const QString& column, const QString& dataType, QString& error) {
    QString t, n;
    if (!quoted(c, table, t, error) || !quoted(c, column, n, error))
        return false;
    // The type is typed text that cannot be quoted, so it is checked instead. It may hold more
    // than the type, for example "INTEGER DEFAULT 0".
    const QString refusal = dataTypeRefusal(dataType, c.dialect());
    if (!refusal.isEmpty()) {
        error = refusal;
        return false;
    }
    return run(c, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN ") + n + kSpace + dataType, error);
}

bool dropColumn(DbConnection& c, const QString& table, const QString& column, bool deleteRows, QString& error) {
    QString t, n;
    if (!quoted(c, table, t, error) || !quoted(c, column, n, error))
        return false;
    // Emptying the table and dropping the column share one transaction; when the DELETE fails, the
    // ALTER is not tried.
    return dbTransaction(c, [&](QString& e) {
        return (!deleteRows || run(c, QStringLiteral("DELETE FROM ") + t, e))
            && run(c, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DROP COLUMN ") + n, e);
    }, error);
}

bool dropTable(DbConnection& c, const QString& table, bool deleteRows, QString& error) {
    QString t;
    if (!quoted(c, table, t, error))
        return false;
    return dbTransaction(c, [&](QString& e) {
        return (!deleteRows || run(c, QStringLiteral("DELETE FROM ") + t, e)) && run(c, QStringLiteral("DROP TABLE ") + t, e);
    }, error);
}

bool dropView(DbConnection& c, const QString& view, QString& error) {
    QString v;
    return quoted(c, view, v, error) && run(c, QStringLiteral("DROP VIEW ") + v, error);
}

bool createTable(DbConnection& c, const QString& definition, QString& error) {
    const QString sql = QStringLiteral("CREATE TABLE ") + definition;
    // The definition holds the table name as well as the columns and goes in as typed, so the
    // check is made on the whole statement as it will run.
    if (!isSingleStatement(sql, c.dialect())) {
        error = QStringLiteral("SQL  One Statement Only");
        return false;
    }
    return run(c, sql, error);
}

bool addPrimaryKey(DbConnection& c, const QString& table, const QString& key, const QString& column, QString& error) {
    QString t, k, f;
    if (!quoted(c, table, t, error) || !quoted(c, key, k, error) || !quoted(c, column, f, error))
        return false;
    const QString clause = QStringLiteral("CONSTRAINT ") + k + QStringLiteral(" PRIMARY KEY( ") + f + QStringLiteral(" )");
    // SQLite's ALTER TABLE cannot add a primary key, so the clause is written into the definition
    // instead. The rebuild gets the plain table name, not t, because it does its own quoting. A
    // table that already has a primary key fails when the new one is created, before any row is
    // moved.
    if (c.dialect() == SqlDialect::SQLite)
        return sqliteRebuild(c, table, [&](const QString& sql) { return sqliteWithClause(sql, clause); }, error);
    return run(c, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD ") + clause, error);
}

bool addForeignKey(DbConnection& c, const QString& table, const QString& key, const QString& column,
                   const QString& outerTable, const QString& outerColumn, QString& error) {
    QString t, k, f, ot, of;
    if (!quoted(c, table, t, error) || !quoted(c, key, k, error) || !quoted(c, column, f, error)
        || !quoted(c, outerTable, ot, error) || !quoted(c, outerColumn, of, error))
        return false;
    const QString clause = QStringLiteral("CONSTRAINT ") + k + QStringLiteral(" FOREIGN KEY( ") + f + QStringLiteral(" ) REFERENCES ")
        + ot + QStringLiteral("( ") + of + QStringLiteral(" )");
    // Both dialect paths use the same clause text. For SQLite, rows without a matching parent are
    // found by the check at the end of the rebuild.
    if (c.dialect() == SqlDialect::SQLite)
        return sqliteRebuild(c, table, [&](const QString& sql) { return sqliteWithClause(sql, clause); }, error);
    return run(c, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD ") + clause, error);
}

bool dropConstraint(DbConnection& c, const QString& table, const QString& name, QString& error) {
    QString t, n;
    if (!quoted(c, table, t, error) || !quoted(c, name, n, error))
        return false;
    // The plain name is passed on, since sqliteWithoutConstraint compares it with names whose
    // quotes are taken off. A name that is not found gives a null text, which the rebuild reports
    // before it changes anything.
    if (c.dialect() == SqlDialect::SQLite)
        return sqliteRebuild(c, table, [&](const QString& sql) { return sqliteWithoutConstraint(sql, name); }, error);
    return run(c, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DROP CONSTRAINT ") + n, error);
}

}  // namespace ddl
