// The file of the program box: opening a file into TFX keeps its name and form (encoding,
// line ends, the bytes), so that saving writes the box back the way the file was; a box
// without a file of its own asks for a name.
#pragma once
#include <QString>

class Workbench;

// Reads path into the program box without asking for unsaved edits (TxtFOpnTr, the command
// line's file). A file that cannot be read leaves the box as it was (false).
bool openProgramFile(Workbench& wb, const QString& path);
// Whether the program box holds edits that its file (or an empty box without one) lacks.
bool programBoxUnsaved(Workbench& wb);

enum class SaveOutcome { Saved, Cancelled, Failed };
// Writes the program box to its file (asking for a name when it has none) in the file's
// form; a new file is UTF-8. Failed: a message box said why.
SaveOutcome saveProgramFile(Workbench& wb);
