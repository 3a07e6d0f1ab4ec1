// The settings model: one member per key of the settings file, each with its default,
// held twice (initial values as loaded, current values as in effect), and the key table
// with the read rules shared by the settings-file reader/writer and the `#` command.
#pragma once
#include "core/cipher_key.h"
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

// Every setting of the settings file. Members are named exactly as their keys; the default
// member initialisers are the values that stand before the file is read. Colours are 0xBBGGRR.
// Directory keys whose default is the program directory start empty; setProgramDirectory()
// fills them once the program directory is known.
struct SettingValues {
    // [Main]
    QString TxFDr;                       // text files; default: program directory
    QString PrgDr;                       // program texts; default: program directory
    QString DtFDr;                       // data files; default: program directory
    QString DtBDr;                       // database files; default: program directory
    QString TmpDr;                       // temporary files; default: program directory
    QString HlpBP = QStringLiteral("xdg-open 2#");   // browser for the help pages (single)
    QString MdPyP = QStringLiteral("xdg-open");      // outer media player (single)
    QString EdtrP = QStringLiteral("xdg-open 2#");   // outer text editor (single)
    QString INIEP = QStringLiteral("xdg-open 2#");   // outer editor of the settings file (single)
    QString DBSet = QStringLiteral("1,0,C,0,1,500,;,|,~");
    QString MDtRc = QStringLiteral("MN,0,80,D,RS,L,0,Z");
    QString CmSet = QStringLiteral("3,32500,32500,2,19200,N,8,1");
    QString CmCnt = QStringLiteral("d,1000,0,0,T,BF,100,N,E");
    QString CmTxE = QStringLiteral("*TxtEnd*");
    QString CmHOf = QStringLiteral("*HLTOff*");
    QString CmcBT = QStringLiteral("3948106275");    // permutation of the ten digits
    QString ATMCM = QStringLiteral("+++");
    QString ATMDM = QStringLiteral("ATO0");
    // Serial line: the folder of received files (empty: "received" in the temporary folder),
    // 1 to ignore the modem lines, the character code of text transfers.
    QString CmRDr;
    int CmMdL = 0;
    QString CmCod = QStringLiteral("windows-31j");
    // 1 plays a received sound or video file; modem: the quiet time around the escape string
    // and the time a modem has to answer (ms).
    int CmPly = 0;
    int ATGrd = 1000;
    int ATRpl = 3000;
    int TxtEx = 20100;
    int INIEd = 1;                       // single
    int TbStp = 32;                      // single; clamped to 1..1000 where applied
    int OtCnt = 500;
    int PgStP = 0;
    int HltCr = 1;
    int EndCr = 2;
    QString CrsMv = QStringLiteral("J");
    int QmxRc = 0;
    QString SndKy;
    int TmDfT = 100;
    int TdDfT = 1000;
    int TwDfT = 1000;
    int PctrR = 1;
    double ScrGX = 1;
    double ScrGY = 1;
    int XYPtM = 3;
    int XYPtC = 2;
    // Control words (interp/control_words_session.cpp): 0 turns the session words off.
    int SsnCm = 1;

    // [Window]
    int WndSt = 0;                       // single (loading sets initial and current)
    double WndXY = 0.75;                 // single
    double ScrMd = 0.55;                 // single
    double SmlSz = 0.4;                  // single
    double TPSzS = 0.4;                  // single
    double TPSz0 = 0.4;                  // single
    double TPSzL = 0.4;                  // single
    double TPSzP = 0.15;                 // single
    double TPSzT = 0.85;                 // single
    double TPVSA = 15;                   // single
    double TPMSA = 15;                   // single
    QString TFnNm = QStringLiteral("Sans Serif");
    double TFnSz = 10;
    int TFnOt = 0;
    int TFClr = 0xFF0000;
    int TBClr = 0xFFFFFF;
    QString PFnNm = QStringLiteral("Sans Serif");
    double PFnSz = 10;
    int PFnOt = 0;
    int PFClr = 0xFF0000;
    int PBClr = 0x8F8F8F;
    int PLClr = 0xD0D0D0;
    int PXYSz = 1;
    int PGrSz = 1;

    // [Printer]
    double PrUSp = 15;
    double PrDSp = 20;
    double PrRSp = 15;
    double PrLSp = 15;
    double PrUDf = 0;
    double PrLDf = 0;
    double PrSDf = 10;
    double PrEDf = 10;
    int PrnDv = 1;
    int PrLNo = 0;
    QString PrEPg = QStringLiteral("E");
    int PrPDf = 1;
    int PrBth = 0;
    int PrDrc = 1;
    int PrClM = 2;
    int PrPcP = 1;
    int PrPUL = 2;
    int PrPUC = 1;
    int PrPUR = 3;
    int PrPDL = 0;
    int PrPDC = 2;
    int PrPDR = 0;
    double PrSUH = 200;
    double PrSUW = 100;
    double PrSCH = 300;
    double PrSCW = 150;
    QString PrDst;                       // where jobs go: "" the default queue, "PDF", a queue name

    // [CrPtJ], [CrPtG], [CrPtR]: keys CrsJ0..CrsJ9, CrsG0..CrsG9, CrsR0..CrsR9 (single)
    std::array<int, 10> CrPtJ{};         // character numbers
    std::array<int, 10> CrPtG{};         // row numbers
    std::array<int, 10> CrPtR{};         // column numbers

    // [ExctF]: keys ExctF0..ExctF1000, the execute-file list (single; emptied at every load)
    static constexpr int ExctFMax = 1000;
    std::array<QString, ExctFMax + 1> MmryA{};

    // Pattern keys CmDv1..CmDv16: the device of serial port n (single; empty: /dev/ttyS<n-1>).
    static constexpr int CmDvMax = 16;
    std::array<QString, CmDvMax + 1> CmDv{};

    // Printer page ratios (page setup), not keys of the file: set at every load.
    double PrXWdthRt = 56.7;
    double PrYHghtRt = 56.7;

    // Path macros %0..%9 of the file; never written back; "C" before every load.
    std::array<QString, 10> PthMcr{"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"};

    // Derived, not a key: the inverse of CmcBT (character d is the position of digit d in
    // CmcBT). setSetting() keeps it in step with CmcBT; see cipherInverse().
    QString CmcTB = cipherInverse(u"3948106275");
};

// Groups of settings that are put into effect together (initial values copied to current).
enum class SettingGroup {
    Program,      // program group: directories, run options, timers, DBSet, MDtRc, SndKy
    TextBox,      // text box group: TxFDr and the text box font and colours
    PictureBox,   // picture box group: font, colours, line widths
    Serial,       // serial port and modem strings
    Cipher,       // CmcBT (and its derived inverse)
    Printer,      // page setup
    Single,       // one value only: loading sets initial and current alike
};

// How a key's value text is read (file values and `#` string operands alike).
enum class SettingKind {
    Text,          // kept as it stands
    TextOrEmpty,   // as Text, and an empty value is accepted (SndKy)
    PathText,      // as Text after the path-macro rewrite of a leading "%d"
    CipherKey,     // a permutation of the ten digits; anything else is refused
    CursorMove,    // "J", "G" or "R"; anything else gives "J"
    LastPage,      // text; empty or "0" gives "E"
    Whole,         // leading number rounded, clamped to [low, high]
    WholeChoice,   // leading number rounded; outside [low, high] gives `fallback`
    Real,          // leading number, clamped to [low, high]
    RealNonZero,   // magnitude; 0 gives `fallback`
    ScreenMode,    // magnitude; whole part at most 5, fraction clamped to [low, high]
    Colour,        // hexadecimal 0xBBGGRR, "&", "H", blanks ignored; at most FFFFFF
    StyleCode,     // font style code: magnitude, above 1111 gives 0
};

// One key of the settings file. The table lists the keys in the order the writer puts them.
struct SettingKey {
    const char* name;
    const char* section;          // "Main", "Window", "Printer", "CrPtJ", "CrPtG", "CrPtR"
    SettingKind kind;
    SettingGroup group;
    bool magnitude = false;       // the sign of the number is dropped before the clamp
    double low = -1e300;          // clamp or accepted range
    double high = 1e300;
    double fallback = 0;          // WholeChoice and RealNonZero
    bool single() const { return group == SettingGroup::Single; }
    bool secret = false;          // never shown on screen (CmcBT)
    // storage: exactly one of these is set
    int SettingValues::*whole = nullptr;
    double SettingValues::*real = nullptr;
    QString SettingValues::*text = nullptr;
    std::array<int, 10> SettingValues::*wholeArray = nullptr;
    int index = 0;                // element of wholeArray
};

// The keys of all sections with a fixed set of keys, in file order:
// [Main], [Window], [Printer], [CrPtJ], [CrPtG], [CrPtR].
const std::vector<SettingKey>& settingKeys();
// The table entry of a key named exactly so (case matters), or nullptr.
const SettingKey* findSettingKey(QStringView name);

enum class SetOutcome {
    Set,          // the value was read and stored
    Skipped,      // empty value for a key that does not accept one: the old value stays
    Refused,      // the value fails the key's check: the old value stays, see message
    Unknown,      // no such key
};

struct SetResult {
    SetOutcome outcome = SetOutcome::Unknown;
    QString message;              // the refusal message, or the confirmation of the `#` setters
    bool ok() const { return outcome == SetOutcome::Set; }
};

// Reads `valueText` into the key by the key's read rule. Beyond the table, the pattern keys
// of the file are handled: "%0".."%9" (path macros), "CrsJ"/"CrsG"/"CrsR" ending in a digit,
// "ExctF" followed by a number (0..1000; macros replaced). Keys beginning "File" belong to the
// recent-file list and give Unknown here; the file reader skips them itself.
// `normalisedOut` receives the stored value in file form (settingText) when the key was set.
SetResult applySetting(SettingValues& values, QStringView key, const QString& valueText,
                       QString* normalisedOut = nullptr);
bool setSetting(SettingValues& values, QStringView key, const QString& valueText,
                QString* normalisedOut = nullptr);

// The value of a key in file form: numbers in shortest plain decimal, colours in hexadecimal
// without prefix or leading zeros, texts as they are. Pattern keys (CrsJ5, ExctF12, %3) work
// too. An unknown key gives a null QString.
QString settingText(const SettingValues& values, QStringView key);

// The numeric settings of the `#` command, from the value in tmp: the clamp rules of the
// command, which differ from the file's for some keys (see the comments in the code).
// On success the message is the confirmation text; on failure the error detail.
// Names that are not numeric settings of the command give Unknown.
SetResult setSettingNumber(SettingValues& values, QStringView key, double tmp);

struct Settings {
    SettingValues ini;            // initial values: the key name plus "I" (OtCntI is ini.OtCnt)
    SettingValues cur;            // current values, as in effect
    // Every key but the single ones: current = initial. Single keys keep one value, which
    // lives in `cur` (loading writes it to both).
    void resetCurrentToInitial();
};

// The string settings of the `#` command: TxFDr, DtBDr, PrgDr, DtFDr, TmpDr, SndKy, TFnNm,
// PFnNm, CmSet, CmCnt, CmTxE, CmHOf, ATMCM, ATMDM, MDtRc, DBSet, CrsMv, CmcBT and ExctF
// (entry `execIndex`, which the caller has checked to be 0..1000). The key's read rule
// applies, but directories are taken as written (path macros belong to the file). The checks
// that act on other state (MDtRc's format, DBSet's apply, TmpDr's test) are the caller's.
// On success the message is the confirmation text. Other names give Unknown.
SetResult setSettingText(SettingValues& values, QStringView name, const QString& text,
                         int execIndex = 0);

// Loading: sets the initial value, and for single keys the current value too.
SetResult loadSetting(Settings& settings, QStringView key, const QString& valueText);

// Current = initial for the keys of one group (the apply steps of the settings menus).
void copyGroupToCurrent(Settings& settings, SettingGroup group);

// Sets every directory key whose default is the program directory (TxFDr, PrgDr, DtFDr,
// DtBDr, TmpDr), initial and current, to `dir`.
void setProgramDirectory(SettingValues& values, const QString& dir);
void setProgramDirectory(Settings& settings, const QString& dir);

// Path-macro rewrite of directory and program keys: a value beginning "%" becomes the macro
// named by its second character followed by the value from its third character on; an
// unset or unknown macro gives "C".
QString expandPathMacro(const QString& value, const std::array<QString, 10>& macros);
// Macro replacement of ExctF values: every "%0".."%9" anywhere in the value.
QString expandExecMacros(const QString& value, const std::array<QString, 10>& macros);

// Colour values of the file. On failure `error` gets the system's message and the result is -1.
int parseColour(const QString& value, QString* error);
QString colourText(int bgr);

// Font style code: thousands, hundreds, tens and units digits switch bold, italic, underline
// and strikethrough; a digit switches its style on only when it is 1.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};
// The stored form of a code: its magnitude, 0 when that exceeds 1111.
int normaliseStyleCode(double code);
FontStyle fontStyleFromCode(int code);

// Tab stop distance as applied to the text box (TbStp is stored as read).
int appliedTabStop(int tbStp);

// Shortest plain decimal form of a number, as the file writes it (0.55, 15, 19200): at most
// 15 significant digits, no exponent.
QString plainNumber(double value);
