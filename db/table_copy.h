// Whole tables copied into an existing SQLite file: from another SQLite file or an Access file
// ("MDB Copy"), a text table ("Text Copy") or an Excel sheet ("Excel Copy"). The items come from
// the search combo; the copy is one transaction on the destination, so a failure leaves no table.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// The items of a copy text: all but the last end at a comma (blanks before them skipped);
// the last ends at a blank or CR, or is written in double quotes to hold blanks. `message`
// is the first missing comma or empty item, in the window's words; empty when all are there.
struct CopyItems {
    QStringList items;
    QString message;
};
enum class TableCopyKind { Mdb, Text, Excel };
CopyItems readCopyItems(Workbench& wb, const QString& text, TableCopyKind kind);

// The menu commands: the search label and the prompt.
void tableCopyMenu(Workbench& wb, TableCopyKind kind);
// Enter in the search combo.
void MDBTblCpy(Workbench& wb, const QString& text);
void TxtTblCpy(Workbench& wb, const QString& text);
void ExclTblCpy(Workbench& wb, const QString& text);
