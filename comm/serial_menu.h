// The serial line's menu commands and keys, each under its menu guard: initialise, receive
// start, record, reopen, stop, end, the text send (Alt+S), the choice of the port's device
// and the modem commands.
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
// The modem items.
void CmmRcvStCmd_Click(Workbench& wb);     // "Receive Start  ( CommandMode )  (&M)     ( Send  Alt+M ) "
void CmmRcvStDt_Click(Workbench& wb);      // "Receive Start  ( DataMode )  (&G)     ( Send  Alt+S , Alt+B )"
void CmmMdmCmnd_Click(Workbench& wb);      // "+++    Send to Modem  (&C)     Shift+Ctrl+C"
void CmmMdmDt_Click(Workbench& wb);        // "ATO0  Send to Modem  (&D)    Shift+Ctrl+D"
void CmmMdmH1_Click(Workbench& wb);        // "ATH1  Send to Modem  (&1)"
void CmmMdmH0_Click(Workbench& wb);        // "ATH0  Send to Modem  (&0)"
void CmmMdmA_Click(Workbench& wb);         // "ATA   Send to Modem  (&A)"
void CmmLnOff_Click(Workbench& wb);        // "Line OFF  (&X)     ( "Line OFF" Send  &  End )"
void CmmSndMdm_Click(Workbench& wb);       // Alt+M: J memory 1 to the modem

// The prompt of the port choice: the ports the system knows (device, description, USB
// vendor and product, by-id link), one a line.
QString portChoices();
