// The readers of db/file_tables.h, one per kind of data file. Each creates its tables in
// `target` (inside the transaction importFileTables opened) and lists them in `out`; false
// with out.reason (or out.tooLarge) when the file cannot be read completely.
#pragma once
#include "db/file_tables.h"

bool readDbf(const QString& path, bool foxPro, DbConnection& target, FileImport& out);
bool readXls(const QString& path, DbConnection& target, FileImport& out);
bool readParadox(const QString& path, DbConnection& target, FileImport& out);
// `onlyTable` (letter case ignored) reads that one table; missing from the file, it is the reason.
bool readMdb(const QString& path, DbConnection& target, FileImport& out, const QString& onlyTable = QString());
