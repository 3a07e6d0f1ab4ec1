// The module-wide state of the language: the arrays both interpreters share (handed to the
// engine on every call, in their declared bounds), the built-in interpreter's own arrays,
// the program text and the error-report fields. One plain struct, owned by the Workbench.
#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>
#include "core/text_file.h"
#include <array>
#include "core/number_scans.h"
#include "core/decoded_steps.h"
#include <cstdint>
#include <vector>

// Declared sizes (upper bound + 1) of the arrays. The engine's contract header fixes the
// same sizes for the arrays it receives; the host checks them against each other.
namespace bounds {
inline constexpr int TmpI = 202, PgCtl = 202, CallPtD = 102, ErSt = 202, LblPtD = 10002,
                     MmryM = 24002, MmryF = 5012, MmryXD = 2702, MmryN = 2052, GrfPt = 12, TmpD = 12;
inline constexpr int CallPt = 102, LblPt = 10002, Bracket = 52, MmryX = 1052, MmryJ = 22001;
// Highest indexes the commands accept (named in the range messages).
inline constexpr int MaxM = 20050, MaxN = 2050, MaxX = 1050, MaxJ = 22000, MaxLabel = 10000,
                     MaxCall = 100, MaxBracket = 50;
}

// A run-time failure waiting to be reported (number 0: none); the counterpart of the
// pending error of a classic runtime, with our own descriptions.
struct RuntimeError {
    int number = 0;
    QString description;
};

struct Module {
    // Arrays handed to the engine, in the order of the call.
    std::array<int32_t, bounds::TmpI> TmpI{};
    std::array<int32_t, bounds::PgCtl> PgCtl{};
    std::array<int32_t, bounds::CallPtD> CallPtD{};
    std::array<int32_t, bounds::ErSt> ErSt{};
    std::array<int32_t, bounds::LblPtD> LblPtD{};
    std::array<int32_t, bounds::MmryM> MmryM{};
    std::array<int32_t, bounds::MmryF> MmryF{};
    std::array<int32_t, bounds::MmryXD> MmryXD{};
    std::array<double, bounds::MmryN> MmryN{};
    std::array<double, bounds::GrfPt> GrfPt{};
    std::array<double, bounds::TmpD> TmpD{};

    // The built-in interpreter's own arrays.
    std::array<double, bounds::MmryX> MmryX{};
    std::vector<QString> MmryJ = std::vector<QString>(bounds::MmryJ);
    std::array<int32_t, bounds::CallPt> CallPt{};
    std::array<int32_t, bounds::LblPt> LblPt{};
    std::array<double, bounds::Bracket> BrTmp{};
    std::array<double, bounds::Bracket> BrTmp2{};
    std::array<QString, bounds::Bracket> BrXD{};
    std::array<QString, bounds::Bracket> BrPM{};

    // Program text and position.
    QString PgTxt;
    int32_t PgLen = 0;
    int32_t PgPt = 0;
    QChar PgCh;
    QByteArray PgByte;
    QByteArray GrfByte;
    double NmbrX = 0;   // value of the last number scan
    NumberScans numberScans;  // the scanner's results by position in PgTxt
    DecodedSteps decodedSteps;  // the step loop's decoded commands by position in PgTxt

    // Work text of the common field readers (core/work_text.h).
    QString WkTxt;
    int32_t WkPt = 0;   // 1-based position of the last character consumed
    QString WkCh;       // the character that ended the last field; empty at the text end
    QString WkFld;      // the field just read
    int16_t WkEnd = 0;  // 1 when the last read reached the end of the text

    // Module-wide switches.
    int32_t StopSw = 0;
    int16_t BsySw = 0;
    int EscSw = 0;
    // Serial state: 0 ready, 4 polling, 5 record requested, 9 off or failed, 10 stopped.
    int16_t CmcStt = 9;

    // Error report.
    QString ErrSX;
    QString ErrKnd;
    QString ErrSN;
    QString ErrHd;
    int32_t ErrYPt = 25;
    int16_t ErrCmmnSw = 0;   // an ErrCmmn message is shown while a run is held (StopSw untouched)
    int64_t ErrShwnClr = -1; // the picture box's clear count when the last report was printed
    int32_t ErrPt = 0;       // position of the last report (0: outside the program)
    RuntimeError pendingError;

    // Text memories TxtM0..TxtM3 and their file names.
    std::array<QString, 4> TxtM{};
    std::array<QString, 4> TxtMF{};
    std::array<TextFormat, 4> TxtMFmt{};   // the file format that goes with each file name

    // Binary memories BnryM0..BnryM7 (control words and the text workspace): the bytes,
    // their length, 1 while the memory holds data, and the file the data belongs to.
    struct BinaryMemory {
        QByteArray BnryMDt;
        double BnryMLn = 0;
        int BnryMSw = 0;
        QString BnryMF;
    };
    std::array<BinaryMemory, 8> BnryM{};

    double& tmp() { return TmpD[0]; }
    double tmp() const { return TmpD[0]; }
};
