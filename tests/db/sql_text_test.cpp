// Identifier quoting and the one-statement check of the SQL the database window writes.
#include "db/sql_names.h"
#include <gtest/gtest.h>

// Runs tables of cases through quoteIdent and isSingleStatement with no database open. A quoting
// case pairs a name and a quote character with the exact quoted text. A statement case holds two
// expected answers, because SQLite and PostgreSQL differ in what they read as quoted or commented
// text.
TEST(QuoteIdent, DoublesTheQuoteAndRefusesWhatCannotBeQuoted) {
    const struct { const char16_t* name; char16_t quote; const char16_t* quoted; } cases[] = {
        {u"t1", u'"', u"\"t1\""},
        {u"a\"b", u'"', u"\"a\"\"b\""},
        {u"a]b", u'"', u"\"a]b\""},
        {u"data.csv", u'"', u"\"data.csv\""},      // one name, never schema "data" and table "csv"
        {u"x; DROP TABLE y", u'"', u"\"x; DROP TABLE y\""},
        {u"--", u'"', u"\"--\""},
        {u"名前", u'"', u"\"名前\""},
        {u"a`b", u'`', u"`a``b`"},
        {u"", u'"', u"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteIdent(QString::fromUtf16(c.name), QChar(c.quote)), QString::fromUtf16(c.quoted));
    EXPECT_TRUE(quoteIdent(QStringLiteral("a"), QChar(u' ')).isNull());    // the source has no quoting
    // The NUL comes first, yet the name still has a length. A refusal is a null string, which
    // differs from the empty name above, whose result is a pair of quotes.
    EXPECT_TRUE(quoteIdent(QString(QChar(u'\0')) + u'x').isNull());
}

TEST(SingleStatement, SemicolonsOutsideQuotesAndCommentsEndTheStatement) {
    // In E'\';' PostgreSQL takes the backslash as an escape, so the semicolon is text. SQLite
    // closes the string after the backslash, and the semicolon ends the statement.
    const struct { const char* sql; bool sqlite; bool pg; } cases[] = {
        {"SELECT 1", true, true},
        {"SELECT 1;", true, true},
        {"SELECT 1;  -- done\n", true, true},
        {"SELECT 1; DROP TABLE t", false, false},
        {"SELECT ';' FROM t", true, true},
        {"SELECT 'it''s;' FROM t", true, true},
        {"SELECT \"a;b\" FROM t", true, true},
        {"SELECT [a;b] FROM t", true, false},          // brackets quote only in SQLite
        {"SELECT 1 -- ; DROP TABLE t", true, true},
        {"SELECT 1 /* ; */", true, true},
        {"SELECT 1 /* /* */ ; DROP TABLE t */", false, true},   // PostgreSQL nests comments
        {"SELECT $$;$$", false, true},
        {"SELECT $tag$ a; $$ b $tag$", false, true},
        {"SELECT E'\\';' ", false, true},
        {"SELECT 'open", false, false},
        {"SELECT 1 /* open", false, false},
        {"SELECT $$open", true, false},            // "$" quotes nothing in SQLite
        {";;", false, false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(isSingleStatement(sql, SqlDialect::SQLite), c.sqlite) << c.sql;
        EXPECT_EQ(isSingleStatement(sql, SqlDialect::PostgreSQL), c.pg) << c.sql;
    }
}
