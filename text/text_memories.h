// Text memories TxtM0..TxtM3: recording the program box, the data text and the clipboard
// into them, showing them in the boxes, and their files. Each procedure sets its status
// line; the language's memory words and the menu commands call these.
#pragma once
#include <QString>

class Workbench;

// What a file procedure did: done; no such file ("None File" for the caller to show); the
// file could not be written (the caller reports it its own way); a failure already reported.
enum class FileOutcome { Done, NoFile, NotWritten, Reported };

void MRcTxt(Workbench& wb, int n);      // the whole program text into TxtMn
void MCpyDtTxt(Workbench& wb, int n);   // the data text into TxtMn
void MAddDtTxt(Workbench& wb, int n);   // the data text appended to TxtMn
void MCpyClpb(Workbench& wb, int n);    // the clipboard text into TxtMn
void MAddClpb(Workbench& wb, int n);    // the clipboard text appended to TxtMn
void ClpbCpyM(Workbench& wb, int n);    // TxtMn to the clipboard
void TxtM0Cpy(Workbench& wb, int n);    // TxtM0 with its file name into TxtMn
void MShwTxt(Workbench& wb, int n);     // TxtMn shown in the program box
void MShwDTxt(Workbench& wb, int n);    // TxtMn shown in the data text box
void clearTextMemory(Workbench& wb, int n);
void clearTextMemories(Workbench& wb);  // TxtM0..TxtM3 and their names

// A file read whole into TxtMn (nothing changes when it cannot be read), and TxtMn saved.
FileOutcome TxtFMOpnTr(Workbench& wb, int n, const QString& path);
FileOutcome TxtFMSvTr(Workbench& wb, int n, const QString& path);

// Reports a text that could not be read (not a text file, too large) under `procedure`;
// NoFile for a missing file, Done for a text read.
struct TextFileContent;
FileOutcome reportUnreadText(Workbench& wb, const TextFileContent& read, const QString& procedure);
// "  (UTF-8)" after a save status when the text had to be written as UTF-8.
QString fallbackNote(bool utf8Fallback);
