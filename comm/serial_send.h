// Sending over the serial line: text from the source of CmCnt item 5 (text box, data text
// box, text and J memories, a text file) in pieces, framed as CmCnt items 8 and 9 say.
#pragma once
#include <QString>

class Workbench;

// The sends: "T" the text source (Alt+S, CTS), "B" the binary source (Alt+B, CBS), "MdmSndC"
// J memory 1 (Alt+M, MCS). CmmcSndSt returns when the send has ended, the window's events
// served in between (the language waits for a send so); startSend returns once the send is
// under way and the window's event loop carries it on (menus and keys). Esc stops either.
void CmmcSndSt(Workbench& wb, const QString& what);
void startSend(Workbench& wb, const QString& what);
// The end of a send: mode 0 nothing was sent, 1 sent.
void CmmcSndOff(Workbench& wb, int mode);
// The Open dialog of a file send; empty when cancelled or empty (reported).
QString CmmcFOpnCmDlg(Workbench& wb, const QString& filter, const QString& folder);
