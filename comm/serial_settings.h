// The two settings strings of the serial line: CmSet (port, buffers, handshaking, line
// settings) and CmCnt (destination, poll interval, text end, limit, sources, piece size,
// start and end of a text), their item reader, and the labels that show them.
#pragma once
#include <QChar>
#include <QString>

class Workbench;

// Reads the next item of `text` from `pos` (0-based) up to `separator`: blanks before the item
// are skipped, the position moves past the separator. A line end or the end of the text before
// the separator is an error (reported), and gives false.
bool CmmcChTr1SLE(Workbench& wb, const QString& text, int& pos, QChar separator, QString& item);

// The line settings of item 5 ("19200,N,8,1"), checked by us: baud > 0, parity N E O M S,
// data bits 5..8, stop bits 1 or 2.
bool parseLineSettings(const QString& text, int& baud, char& parity, int& dataBits, int& stopBits);

bool CmmStINI1(Workbench& wb, int mode);   // CmSet; mode 2 checks and keeps the output buffer only
bool CmmStINI2(Workbench& wb);             // CmCnt
// Applies the settings: 0 both, 1 the port's, 2 the transfer's. False on a refusal or an error.
bool CmmStINI0(Workbench& wb, int mode);
// Current serial settings from the loaded ones; the port closed.
void INICmmc(Workbench& wb);

// The port settings ("COM3,32500,32500,2,19200,N,8,1") and the nine transfer items as kept;
// Lbl3Cmmc and Lbl4Cmmc show them.
QString portSettingsText(Workbench& wb);
QString transferSettingsText(Workbench& wb);
void Lbl3Cmmc(Workbench& wb);
void Lbl4Cmmc(Workbench& wb);
// CmcMssg from the last line event.
void CmmcEvntShw(Workbench& wb);

// The device of port n: setting CmDv<n>, else /dev/ttyS<n-1>.
QString portDevice(const Workbench& wb, int port);
