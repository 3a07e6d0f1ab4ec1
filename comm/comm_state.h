// The state of the serial port and its transfers for one workbench: the settings in effect,
// the receive machine, the send in progress and the line itself. Reached by commState(wb).
#pragma once
#include "comm/serial_line.h"
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QFile>
#include <memory>
#include <optional>

class Workbench;
class SendMachine;

struct CommState {
    CommState();
    ~CommState();
    CommState(const CommState&) = delete;
    CommState& operator=(const CommState&) = delete;

    SerialLineFactory factory;          // makes the line at the first open; empty: the real one
    std::unique_ptr<SerialLine> line;

    // CmSet as applied.
    int CmcPrt = 3;
    LineSettings line_;
    QString CmcSettings = QStringLiteral("19200,N,8,1");
    int CmcOtBffrSz = 32500;
    QString device;                     // the device of port CmcPrt

    // CmCnt as kept.
    QString CmcRcvRcMmry = QStringLiteral("d");
    int CmcRcvDtRcIntrvl = 1000;
    int CmcRcvTxEDtct = 0;
    int CmcRTxtLm = 0;
    QString CmcSndTDt = QStringLiteral("T");
    QString CmcSndBDt = QStringLiteral("BF");
    int CmcSndChrNmb = 100;
    QString CmcSndTxDtSt = QStringLiteral("N");
    QString CmcSndTxDtEnd = QStringLiteral("E");

    // Port and receive state.
    int CmcPrtOpn = 0;
    int CmcSndSw = 0;
    int CmcRcvSw = 0;                   // 0 idle, 3 reading, 2 end found, 20 nothing, 11/12 finishing, 10 stopped
    int CmcOtBfrCntSw = 0;
    // Modem switches: 1 the port talks to a modem; 1 the modem is in command mode; 1 what
    // arrives is modem text for J memory 2 (2 after the port was closed).
    int CmcMdmMdSw = 0;
    int CmcMdmCmndMdSw = 1;
    int CmcMdmRcvJSw = 2;
    bool modemWaiting = false;          // a modem command reads the line; the poll waits
    QByteArray modemLine;               // modem text read so far after its last line end
    // Whether the modem is in command mode: modem mode and the command-mode switch.
    bool commandMode() const { return CmcMdmMdSw == 1 && CmcMdmCmndMdSw == 1; }
    QString CmcRcvDtSrt;                // kind of the transfer being received
    QString CmcDtRcvStChr;              // the header as received, or "T"/"N"
    QString CmcDtInfrRcv;               // the file information as received
    QString CmcRcvTxt;                  // text kinds: the text so far
    QByteArray rcvHead;                 // bytes before the kind is known
    QByteArray rcvHold;                 // headed kinds: the held-back tail (trailer search)
    qint64 CmcRcvBLn = 0;               // headed kinds: bytes written to the receive file
    std::optional<QStringDecoder> decoder;   // one per transfer
    std::unique_ptr<QFile> rcvFile;     // the receive work file RcvTmp.TXT in the scratch folder
    bool capped = false;                // a cap stopped the transfer
    bool convertStopped = false;        // Esc stopped the conversion of a binary transfer
    QString capNote;
    double TCmc_RcvPgSt = 0;
    double TCmc_SndPgSt = 0;
    int CmcRcvInptCnt1 = 0;
    int CmcRcvInptCnt2 = 0;
    double CmcRcvHLTDl = 0;
    QString CmcMssg;
    int CmcEvnt0 = 0;
    int CmcEvnt1 = 0;
    int pendingRelease = 0;             // a HLT release is queued for the next event-loop turn
    // Bytes that came after the end of the last transfer: the start of the next one.
    QByteArray rcvRest;

    // The send in progress (comm/send_machine.h), kept after its end until the next send.
    QString CmcSndDtSrt;
    std::shared_ptr<SendMachine> send;

    // Scrambled transfers (QF, QM): 1 after "[" in the Alt+Q prompt; received scrambled data
    // is turned back (QON, 1) or kept as it came (QOF, 0).
    int CmcQSw = 0;
    int CmcRcvQSw = 0;
    // The folders the conversion commands remember (empty: the temporary folder).
    QString binarySourceDir, textSourceDir;
};

// The state of the workbench's serial line, made on first use.
CommState& commState(Workbench& wb);
// The line, made by the factory when missing.
SerialLine& serialLine(Workbench& wb);
