// Binary memories BnryM0..BnryM7: their files, the copies of BnryM0, clearing, and the display
// of a memory through a staging copy (BnryM4) in a file of the run's private scratch folder.
#pragma once
#include <QByteArray>
#include <QString>

class Workbench;
enum class FileOutcome;

// A file read whole into BnryMn (0..7; else "Memory No. 0 ~ 7 "); nothing changes when it
// cannot be read.
FileOutcome BnryFOpnTr(Workbench& wb, int n, const QString& path);
// BnryMn (0..7) takes bytes as the data of file: data, length, data flag, file name; no message.
void setBinaryMemory(Workbench& wb, int n, QByteArray bytes, const QString& file);
// BnryMn written to a file.
FileOutcome BnryFSvTr(Workbench& wb, int n, const QString& path);
// BnryM0 into BnryMn ("BnryM0  None Data" when it is empty).
void BnryM0Cpy(Workbench& wb, int n);
void clearBinaryMemory(Workbench& wb, int n);
// BnryM0..BnryM4 emptied ("BinaryMemory (BnryM0~3)  Clear").
void clearBinaryMemories(Workbench& wb);
// BnryMmryShw: shows BnryMn by the type of its file name, inside the program or with the
// outer programs (BnryOtSw 1).
void BnryMmryShw(Workbench& wb, int n);
// The staging name of a file type ("BnryTemp.TXT"); empty for a type that is not displayed.
QString stagingName(int fileType);
