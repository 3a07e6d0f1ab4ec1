// ODBC file DSNs: the connection string and its refusals, the line-preserving key editor.
#include "db/odbc_dsn.h"
#include <gtest/gtest.h>

// Checks two sides of file DSN handling on literals in memory: joining a section's pairs into a
// connection string, and editing keys in the file's bytes. A refusal must leave the caller's
// output as it was, which the preset text and the copies below make visible.
TEST(OdbcString, BuildsFromTheOdbcSectionAndRefusesUnsafeValues) {
    const QByteArray dsn = "[ODBC]\r\nDRIVER=PostgreSQL Unicode\r\n; a comment\r\nServername=/tmp/x\r\n"
                           "Port=5432\r\nPWD=secret\r\n[Other]\r\nDRIVER=no\r\n";
    // The name finds [ODBC] despite its case, the comment line yields no pair and [Other] is left
    // out, so four pairs remain.
    const OdbcPairs pairs = readIniSection(dsn, QStringLiteral("odbc"));
    ASSERT_EQ(pairs.size(), 4u);
    QString s;
    ASSERT_TRUE(buildOdbcString(pairs, s));
    EXPECT_EQ(s, u"DRIVER=PostgreSQL Unicode;Servername=/tmp/x;Port=5432;PWD=secret");
    EXPECT_EQ(shownOdbcString(pairs), u"DRIVER=PostgreSQL Unicode;Servername=/tmp/x;Port=5432;PWD=****");
    for (const char* bad : {"a;b", "{x}", "a=b", "x\r", "y\n", "C:/d/other.DSN", "a}b"}) {
        QString out = QStringLiteral("kept");
        EXPECT_FALSE(buildOdbcString({{QStringLiteral("DBQ"), QString::fromUtf8(bad)}}, out)) << bad;
        EXPECT_EQ(out, u"kept");
    }
    QString withNul;
    // The NUL is passed as a QChar because a C string in the list above would end at it and arrive
    // empty.
    EXPECT_FALSE(buildOdbcString({{QStringLiteral("DBQ"), QString(QChar(u'\0'))}}, withNul));
}

TEST(DsnEditor, ChangesOnlyTheNamedKeys) {
    const QByteArray before = "[ODBC]\r\nDRIVER=MDB Tools\r\nDBQ=/old/a.mdb\r\nUID=\r\n\r\n[Extra]\r\nDBQ=keep\r\n";
    QByteArray file = before;
    // DBQ exists and is replaced in place; DefaultDir is new and goes after the section's last
    // key, ahead of the blank line, although it is named first.
    ASSERT_TRUE(setIniKeys(file, QStringLiteral("ODBC"),
                           {{QStringLiteral("DefaultDir"), QStringLiteral("/data")}, {QStringLiteral("DBQ"), QStringLiteral("/data/b.mdb")}}));
    EXPECT_EQ(file, QByteArray("[ODBC]\r\nDRIVER=MDB Tools\r\nDBQ=/data/b.mdb\r\nUID=\r\nDefaultDir=/data\r\n\r\n[Extra]\r\nDBQ=keep\r\n"));
    // A path with a line end or a separator leaves the file byte for byte.
    for (const char* bad : {"/data/a\r\nDRIVER=evil", "/data/a;x", "/data/a\n"}) {
        QByteArray same = before;
        EXPECT_FALSE(setIniKeys(same, QStringLiteral("ODBC"), {{QStringLiteral("DBQ"), QString::fromUtf8(bad)}}));
        EXPECT_EQ(same, before);
    }
    QByteArray lf = "DRIVER=x\n";   // no section yet, LF line ends
    ASSERT_TRUE(setIniKeys(lf, QStringLiteral("ODBC"), {{QStringLiteral("DBQ"), QStringLiteral("/a")}}));
    EXPECT_EQ(lf, QByteArray("DRIVER=x\n[ODBC]\nDBQ=/a\n"));
}
