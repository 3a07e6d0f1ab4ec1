// The data text box BxTxD as a store: the whole data text is the page BxTxD shows followed
// by DtAft, the part that did not fit into one page of TxtEx characters.
#pragma once
#include <QString>

class Workbench;
enum class FileOutcome;

// The whole data text (the shown page and the rest).
QString dataText(const Workbench& wb);
// DTxt32Rc: shows a whole data text: BxTxD gets the first page (cut before the last CR among
// the characters TxtEx .. TxtEx-200, else after TxtEx characters but never inside a surrogate
// pair), DtAft the rest.
void DTxt32Rc(Workbench& wb, const QString& whole);
// Appends one value as a line of its own: a line end goes before it unless the data text
// is empty. Used by the quotation-mark output and by the engine's record service. Costs the
// new line only: once the box is full, the rest grows in DtAft.
void appendDataLine(Workbench& wb, const QString& value);
// Appends text as it is, without a line end.
void appendDataText(Workbench& wb, const QString& text);
// Empties the data text and its file name ("DtTxtBx Clear" while the box is hidden).
void clearDataText(Workbench& wb);
// TxtFOpnD and TxtFSvD: the data text from and to a file, in the file's own format.
FileOutcome TxtFOpnD(Workbench& wb, const QString& path);
FileOutcome TxtFSvD(Workbench& wb, const QString& path);
