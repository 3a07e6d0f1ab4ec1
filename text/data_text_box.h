// The data text box BxTxD as a store: the whole data text is the page BxTxD shows followed
// by DtAft, the part that did not fit into one page of TxtEx characters.
#pragma once
#include <QString>

class Workbench;

// The whole data text (the shown page and the rest).
QString dataText(const Workbench& wb);
// Shows a whole data text: BxTxD gets the first page (cut at a line end near TxtEx when
// there is one), DtAft the rest.
void DTxt32Rc(Workbench& wb, const QString& whole);
// Appends one value as a line of its own: a line end goes before it unless the data text
// is empty. Used by the quotation-mark output and by the engine's record service.
void appendDataLine(Workbench& wb, const QString& value);
// Appends text as it is, without a line end.
void appendDataText(Workbench& wb, const QString& text);
