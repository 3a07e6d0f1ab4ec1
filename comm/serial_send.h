// Sending over the serial line: text from the source of CmCnt item 5 (text box, data text
// box, text and J memories, a text file) in pieces, framed as CmCnt items 8 and 9 say.
#pragma once
#include <QString>

class Workbench;

// "T": the text send (Alt+S, CTS). Returns when the send has ended; the pieces are written
// as the line takes them, with the window's events served in between (Esc stops).
void CmmcSndSt(Workbench& wb, const QString& what);
// The end of a send: mode 0 nothing was sent, 1 sent.
void CmmcSndOff(Workbench& wb, int mode);
// The Open dialog of a file send; empty when cancelled or empty (reported).
QString CmmcFOpnCmDlg(Workbench& wb, const QString& filter, const QString& folder);
