// A Hayes-style modem on the serial line: the receive starts in command and data mode, the
// AT commands (answer, hook on and off, the guarded escape to command mode, the return to
// data mode), each waiting for the modem's result, and Line OFF, which ends a connection.
#pragma once
#include <QByteArray>
#include <QString>

class Workbench;

// The modem part of CmmcStrt: 1 command mode, 2 data mode.
void modemStart(Workbench& wb, int mode);

void CmmMdmA(Workbench& wb);      // "AT A": answer (waits up to 60 s for the result)
void CmmMdmH1(Workbench& wb);     // "AT H1": off hook
void CmmMdmH0(Workbench& wb);     // "AT H0": on hook
void CmmMdmCmnd(Workbench& wb);   // the escape ATMCM, guarded by ATGrd ms of silence
void CmmMdmDt(Workbench& wb);     // ATMDM: back to data mode
// "Line OFF": the Line OFF message, the escape, "AT H0", DTR low, CmmEnd.
void CmmLineOff(Workbench& wb);

// A carrier drop (the CD line fell): the modem is in command mode.
void modemCarrierChange(Workbench& wb, bool carrier);
// Bytes read from the line while what arrives is modem text (J2): a CONNECT line means data
// mode, a NO CARRIER line command mode, as after a dial sent from J1 or a call that ended.
void modemTextRead(Workbench& wb, const QByteArray& bytes);

// The result code of one line the modem sent ("OK", "CONNECT 19200", "3"); empty when the
// line is none (echo, data).
QString modemResult(const QByteArray& line);
