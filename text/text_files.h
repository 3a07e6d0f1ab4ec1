// Text files of the program box: opening a file into TFX with everything that goes with it
// (names, folders, TxtM0, the recent-file list, the cursor), saving TFX in the form its file
// was read in, the open and save dialogs of the File and Text menus, and the question asked
// before a command replaces a text that holds unsaved edits.
#pragma once
#include <QString>

class Workbench;
struct TextFileContent;

// Before a command replaces the program box's text: with unsaved edits, Save / Discard /
// Cancel (Save by dialog when the box has no file). True: the command may go on.
bool mayReplaceProgramText(Workbench& wb);

// TxtFOpnTr: reads path into TFX. Refused with "Program End Need" while a program runs; a
// missing file, a folder or an unreadable one shows "None File"; a file that is no text (or
// too large) is reported; then the box, its file name and the recent list stay as they were.
// With `ask` set, unsaved edits are asked for first (Cancel: false, nothing changes).
bool TxtFOpnTr(Workbench& wb, const QString& path, bool ask = true);
// The steps after a successful read: the text shown from page 1, TFXFNm, LstFlPth, Lbl2, the
// folder and name, the type, TxtM0 (texts of up to 1,000,000 characters), the search labels
// off and their counters reset, the recent entry "T", the cursor at the start, focus.
void showOpenedText(Workbench& wb, const QString& path, TextFileContent&& read);

enum class TextSave { Saved, Cancelled, Failed };
// TxtFSvTr: writes the whole text to path (an empty text is confirmed first) in the form of
// the box's file; a failure is an "OnEr" under TxtFSv and leaves the file and the changed
// mark as they were.
TextSave TxtFSvTr(Workbench& wb, const QString& path);

// F5 "TextFile Display [TxFDr]" and F7 "TextFile Display [PrgDr]": the open dialog from the
// remembered folder, then TxtFOpnTr; the folder and name are remembered.
void TxtFOpnTx_Click(Workbench& wb);
void TxtFOpnPg_Click(Workbench& wb);
// F6 "Text S" and "Text Save (Name)": the save dialog from the box's file, then TxtFSvTr.
void TxtFSv_Click(Workbench& wb);
// "Text Save (Ovrwrt)": to TFXFNm without a dialog ("None FileName" without one; a name
// without a folder is no file yet and asks for one).
void TxtFSvOvrwrt_Click(Workbench& wb);

// The menu forms of "TextBox Clear" and "TextBox   ClipBoard Data   Record": unsaved edits are
// asked for first (the language's forms replace at once).
void TxtBxClr_Click(Workbench& wb);
void ClpbTxtBxCpy_Click(Workbench& wb);
