// The serial line's menu commands and keys, each under its menu guard: initialise, receive
// start, record, reopen, stop, end, the text send (Alt+S) and the choice of the port's device.
#pragma once

#include <QString>

class Workbench;

void CmmINI_Click(Workbench& wb);          // "RS-232C  Initialize (&C)"
void CmmRcvSt_Click(Workbench& wb);        // "Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )"
void CmmRcvRc_Click(Workbench& wb);        // "Receive Data   Record (&K)"
void CmmRcvReOpen_Click(Workbench& wb);    // "Data Receive   ReOpen  (&R)"
void CmmRcvStp_Click(Workbench& wb);       // "Data Receive   Stop (&Z)   Shift+Ctrl+0"
void CmmEnd_Click(Workbench& wb);          // "Cmmunicate End   (&E)  Shift+Ctrl+Space"
void CmmSndT_Click(Workbench& wb);         // Alt+S
void CmmPrtSlct_Click(Workbench& wb);      // "Serial Port Select (&P)"

// The prompt of the port choice: the ports the system knows (device, description, USB
// vendor and product, by-id link), one a line.
QString portChoices();
