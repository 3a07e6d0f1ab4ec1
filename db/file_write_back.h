// Record changes of dBase (105) and Paradox (103) tables. The window edits the scratch SQLite
// table the file was read into; this writes the records that differ from the file into a copy
// of it (shapelib, pxlib), and the complete copy replaces the original (atomicReplace), so
// the file holds either its old records or all the new ones. Unchanged records keep their
// bytes; a dBase record removed is marked deleted and a new one appended, as dBase does.
#pragma once
#include "db/connection.h"
#include <QString>

class Workbench;

// True when records of the table file `path` of window type `dbType` can be written: dBase and
// Paradox tables without an index file (.MDX, .NDX, .PX) or memo file (.DBT, .MB), since
// writing records without them corrupts the pair. Else the reason ("Data   No Change File").
bool fileTableWritable(const QString& path, int dbType, QString& reason);

// Writes scratch table `table` back into `path`. `workCopy` is a path for the copy (in the
// scratch folder). Call it inside the scratch transaction that made the change, before the
// commit: false (with the reason, e.g. "Character  No Code [x]") means the file is unchanged
// and the transaction must be rolled back. New records may get new rowids, so the record set
// is read again after the commit.
bool writeBackFileTable(DbConnection& scratch, const QString& table, const QString& path, int dbType,
                        const QString& workCopy, QString& reason);

// The window's form: the open data file, its scratch connection and table. True (and nothing
// written) for sources that are not file tables; the SQLite and ODBC sources write themselves.
bool writeBackDataFile(Workbench& wb, const QString& table, QString& reason);
