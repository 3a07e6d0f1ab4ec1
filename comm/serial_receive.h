// The receive side of the serial line: starting it (the port opened), the poll of Timer1,
// finishing a transfer and recording it, the record and stop commands, CRT's HLT release,
// the line events, closing the port and ending the communication.
#pragma once
#include <QString>

class Workbench;

void CmmcStrt(Workbench& wb, int mode);   // 0 RS-232C, 3 reopen
void CmmcRcvSt(Workbench& wb);             // arms the receiver
void Timer1Tick(Workbench& wb);
void CmmcRcvInpt(Workbench& wb);           // one poll
void CmmcRcvOff(Workbench& wb);            // finishes a receive
void CmmcRcvRc(Workbench& wb);             // "Receive Data   Record (&K)", CRK
void CmmcRcvHLTOff(Workbench& wb);         // CRT
void CmmRcvStp(Workbench& wb);             // "Data Receive   Stop (&Z)   Shift+Ctrl+0"
void CmmRcvDtMdRStTr(Workbench& wb);       // "Data Receive   ReOpen  (&R)"
void CmmcEvnt(Workbench& wb, int event);
void CmmcOff(Workbench& wb);
void CmmEnd(Workbench& wb);

// Writes bytes to the open line (sending the control messages); false when it is closed.
bool sendRaw(Workbench& wb, const QByteArray& bytes);
// Waits ms on the workbench's clock.
void waitMs(Workbench& wb, int ms);
// The seconds since a clock value, as shown ("1.25").
QString secondsSince(Workbench& wb, double since);
// A printed piece, cut to 200 characters with " ...(n)".
QString shownPiece(const QString& text);
