// Text tables (CSV and TXT) imported into a table of a SQLite file, so that the database
// window reads them as it reads a SQLite table: rows keep the file's order (rowid), fields
// get the types their values show. Nothing is imported from a malformed file.
#pragma once
#include "db/connection.h"
#include <QByteArray>
#include <QString>
#include <vector>

struct CsvImport {
    bool ok = false;
    QString message;            // why nothing was imported ("CSV  Incorrect  ( Row 3 )")
    std::vector<DbField> fields;
    qint64 rows = 0;
};

// Reads the file's bytes: a byte-order mark decides, else UTF-8 when valid, else windows-31j;
// neither gives "Character Code  Incorrect  ( Row n )". An unterminated or stray quote or a
// NUL gives "CSV  Incorrect  ( Row n )". The first row names the fields: an empty name becomes
// "F<n>", a repeated one name_<n>, values beyond the named fields get fields "F<n>", short
// rows NULLs. A field is integer (3; 20 beyond 32 bits) when all its values are, real (5),
// else text (202; 203 beyond 255 characters); a leading zero ("007") makes it text.
CsvImport importCsv(const QByteArray& bytes, DbConnection& target, const QString& table);
