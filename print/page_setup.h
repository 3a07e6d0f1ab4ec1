// Page setup of the print window: the setup values loaded from the [Printer] settings, the
// paper table and its cycles, reading the setup boxes, and the page geometry derived from it.
#pragma once
#include <QString>
#include <array>

struct SettingValues;

// Slot kinds of the header (U) and footer (D) lines.
enum SlotKind { SlotNone = 0, SlotFileName = 1, SlotPageNumber = 2, SlotDate = 3 };
enum SlotIndex { SlotUL = 0, SlotUC, SlotUR, SlotDL, SlotDC, SlotDR };

struct PageSetup {
    double PrUSp = 15, PrDSp = 20, PrLSp = 15, PrRSp = 15;
    double PrUDf = 0, PrLDf = 0, PrSDf = 10, PrEDf = 10;
    double PprSzX = 210, PprSzY = 297;
    int PrDrc = 1;                 // 1 portrait, 2 landscape
    int PrntrPprSz = 9;
    double PrSUW = 100, PrSUH = 200, PrSCW = 150, PrSCH = 300;
    int PrnDv = 1;                 // 1 or 2 columns
    int PrLNo = 0;                 // line number step, 0 none
    int PrPgNm1 = 1;
    int PrPgNm2 = -1;              // -1: to the end
    QString PrEPg = QStringLiteral("E");
    int PrntPgNmbr = 1;
    int PrPDf = 1;                 // 1 every page, 2 two pages per sheet
    int PrBth = 0;
    int PrntrQlty = -3;
    int PrClM = 2;                 // 1 black and white, 2 colour
    std::array<int, 6> slotKinds{2, 1, 3, 0, 2, 0};   // UL UC UR DL DC DR
    int PrPcP = 1;
    QString PrDst;                 // "" default queue, "PDF", or a queue name
};

// The initial values of the [Printer] section as the current setup (paper A4 (9), first page
// 1, start number 1, quality -3). Slot values outside 0..3 become 0.
PageSetup INIMainLoadPr(const SettingValues& ini);

// The paper table.
struct PaperRow {
    QString name;
    double width = 0, height = 0;      // 0 x 0: the table has no size for the code
};
PaperRow paperRow(const PageSetup& setup, int code);
// "A4 (9)": the name, " (", the code and ")".
QString paperLabel(int code);
// Sets PprSzX/PprSzY from the code (landscape swaps them).
void PaperSz(PageSetup& setup);

// The two paper lists, stepped forward or backward; a code outside a list starts it again.
int standardPaperStep(int code, bool forward);
int otherPaperStep(int code, bool forward);
// The label cycles of the window.
int slotStep(int kind);                      // 0 -> 1 -> 2 -> 3 -> 0
QString slotCaption(int kind);               // "None", "FileName", "PageNumber", "Date"
int duplexStep(int value);                   // 1 -> 2 -> 0 -> 1
QString duplexCaption(int value);            // "Bothfaces 1  "
int qualityStep(int value);                  // -3 -> -4 -> -1 -> -2 -> -3
QString qualityCaption(int value);           // "Quality 3 " for -3; "600[dpi]" for a dpi value

// The texts of the setup boxes as the window holds them.
struct SetupBoxes {
    QString TUSp, TDSp, TLSp, TRSp, TUDf, TLDf, TSDf, TEDf;
    QString TPSz1, TPSz2;              // first box: height (portrait) or width (landscape)
    QString TPagS, TPagE, TStPgNmbr, TLNo;
};
SetupBoxes setupBoxes(const PageSetup& setup);
// Reads the boxes into the setup: margins, front gap, sizes and line step as magnitudes,
// offsets and rear gap signed, "E", empty or a negative number as the last page to the end.
void PaperSet(PageSetup& setup, const SetupBoxes& boxes);

// The geometry derived from the setup, the text and the text font size.
struct PageGeometry {
    double PrStDX = 0, PrStDY = 0, PrntXEx = 0, PrntYEx = 0;
    double FntHght = 0, FntWdth = 0;
    int PageLineN = 0, LineChrN = 0, LineChrN2Dv = 0;
    int PrPgNmAl = 0;
    int textLines = 0, textRows = 0;
    bool PprSzErSw = true;             // the setup is invalid: printing refused
    QString message;                   // LMssgPr
    QString pageLabel;                 // LblPgA (empty when not computed)
};
// The estimated line height FntHght (mm) of a font size in points.
double lineHeightOf(double fontSize);
// `fileName` ends the "1Page = ..." message. `text` is the text to print (line ends CR).
PageGeometry PprSzTr(const PageSetup& setup, double fontSize, const QString& text,
                     const QString& fileName);

// Columns a text takes: wide characters count two, a surrogate pair two, a combining mark
// its code's width; a tab is counted as blanks to the next multiple of 5 columns.
int textColumns(QStringView text);
bool isWideUnit(char16_t c);
