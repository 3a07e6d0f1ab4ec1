// The run's data record QmxDt and where it goes: a file in the temporary folder, text
// memory TxtM1, the data text box, the clipboard; and the three data-record menu items.
#pragma once
#include <QString>

class Workbench;

// The file the record is saved to: MmDtTmp.TXT in the temporary folder.
QString dataRecordPath(const Workbench& wb);
// Saves QmxDt to that file (windows-31j); "None File" in Lbl2 when it cannot be written.
void DtFlRcTr(Workbench& wb);
void DTxtBoxRcTr(Workbench& wb);    // the data text box gets the record
void DTxtBoxAddTr(Workbench& wb);   // the record appended to the data text
void DtM1RcTr(Workbench& wb);       // TxtM1 gets the record
void DtM1AddTr(Workbench& wb);      // the record (without its "F1" line) appended to TxtM1

// Menu items "Data  File Save [ P* ] (&F)", "Data   ClipBoard Record (&C)",
// "Data   DtTxBx Record (&T)".
void DtFlRc(Workbench& wb);
void DtClpBRc(Workbench& wb);
void DtDTxtBoxRc(Workbench& wb);
