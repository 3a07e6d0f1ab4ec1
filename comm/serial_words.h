// Puts the serial line into a workbench: its hooks (port off, receiver re-armed, state for
// Lbl2, `#CmSet`/`#CmCnt` applied) and the control words CTS, CR, CRK, CRT, CE and CI.
#pragma once
#include "comm/serial_line.h"

class Workbench;

// `factory` makes the line (empty: the real serial port).
void installSerial(Workbench& wb, SerialLineFactory factory = {});
