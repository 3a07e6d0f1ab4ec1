// Editing records and tables in the database window: the menu commands of "Edit" and
// "Table Edit" check what the edit needs and prepare the search combo (DtBsVrErExm,
// DtBsVrExm, TblCnstrntSet, TblCnstrntOff); Enter in the search combo runs the edit the
// search label names (DtBsVrRc, NRcrdAddTr). Records are written through the write layer
// by identity; structure changes through db/table_ddl.
#pragma once
#include "db/record_writer.h"
#include <functional>
#include <QString>
#include <initializer_list>
#include <QVariant>

class Workbench;
class FDtBs;
class RecordSet;

// What an edit remembers between its menu command and Enter.
struct DbEditState {
    QString ChngFldNm;          // the field being changed
    QString ChngFldTyp;         // its type code as decimal text
    QString CnstrntName;        // the constraint a release is about
    QString FRAdd1, FRAdd2, FRAdd3;   // N Row Add: field, start value, count
    QString BnrySN;             // the field named for a binary change
    QVariantList ChngIdentity;  // the record being changed (its identity)
    qint64 ChngPosition = -1;   // its record-set position (0-based)
    int PrevRow = 1, PrevCol = 1;     // the grid position when the edit started
};

// The common checks of every edit (and of the table copies) for the operation `op` (the
// search label's text); false after a report. The prompts of "ColumnAdd", "TableAdd" and the
// three table copies are shown here.
bool DtBsVrErExm(Workbench& wb, const QString& op);
// The record-level preparation of the Edit menu's operations; false after a report.
bool DtBsVrExm(Workbench& wb, const QString& op);
void TblCnstrntSet(Workbench& wb, const QString& op);
void TblCnstrntOff(Workbench& wb, const QString& op);
// Enter in the search combo while the search label names an edit: runs it with `text`.
void DtBsVrRc(Workbench& wb, const QString& text);
void NRcrdAddTr(Workbench& wb, const QString& text);

// Shared by the checks and the runs of the edits: a report through ErTrDB with `detail` and
// `procedure` (always false), and whether `op` is one of `ops`.
bool editReport(Workbench& wb, const QString& procedure, const QString& detail, const QString& kind, int focus);
bool isOneOf(const QString& op, std::initializer_list<const char*> ops);

// Whether the open data file takes changes: SQLite and ODBC sources, and dBase and Paradox
// tables that can be written back (`structure`: table structure changes, never for those).
bool dbWritable(const FDtBs& d, bool structure);

// The writer of record set `rs` of the window's connection, with the data file's write-back
// as its hook where the file has one, so that every record change reaches the file or is
// rolled back. `beforeCommit` (when given) runs first, once the change is sent. Without `rs`:
// the window's record set.
RecordWriter dbRecordWriter(FDtBs& d, const RecordSet& rs, std::function<void()> beforeCommit = {});
RecordWriter dbRecordWriter(FDtBs& d);

// The menu commands (db/db_menu_rows_edit.cpp lists them).
void editRecordChange(Workbench& wb);
void editLongTextChange(Workbench& wb);
void editBinaryChange(Workbench& wb);
void editRowAdd(Workbench& wb);
void editRowDelete(Workbench& wb);
void editColumnAdd(Workbench& wb);
void editColumnDelete(Workbench& wb);
void editNRowAdd(Workbench& wb);
void editTableAdd(Workbench& wb);
void editTableDelete(Workbench& wb);
void editViewDelete(Workbench& wb);
void editMainKeySet(Workbench& wb);
void editOuterKeySet(Workbench& wb);
void editMainKeyRelease(Workbench& wb);
void editOuterKeyRelease(Workbench& wb);
void editCheckRelease(Workbench& wb);
