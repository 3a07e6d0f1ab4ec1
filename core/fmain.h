// FMain: the main window's members as the language sees them: the run state of the
// interpreters and the models of the window's controls. The Qt main window only mirrors it.
#pragma once
#include "core/prompt_box.h"
#include "core/text_file.h"
#include "search/search_state.h"
#include "text/editor_state.h"
#include "ui/label_model.h"
#include "ui/picture_canvas.h"
#include "ui/text_box.h"
#include "ui/window_geometry.h"
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct FMain {
    // Run state.
    int16_t PgON = 0;          // 0 idle, 1 active, 2 active with an armed timer, 3 ended, timer waits
    int16_t PgSt = 0;
    int16_t PgOFF = 0;
    int16_t EEnd = 0;
    QString HLTON = QStringLiteral("0");
    QString HltOff = QStringLiteral("0");
    QString CallName;
    QString VBDLLTr;
    int16_t DLLSt = -1;        // -1 no run, 0 built-in run, 1 engine run
    int16_t DLLTr = 0;         // 1 while the step loop serves the engine
    int16_t FXTr = 0;
    int16_t CallN = 0;
    int16_t CNo = 0;
    QString Ch4XD = QStringLiteral(" ");
    QString Ch4PM = QStringLiteral(" ");
    int16_t LblTrSw = 0;
    int32_t FXPGC1 = 0;
    double FXPGC2 = 0;
    int32_t FXPGC0 = 0;
    int32_t StartPt = 0;
    int32_t PgPtINI = 0;
    int32_t EndPt = 0;
    int32_t PgStCntrl = -1;
    QString QmxDt;
    int16_t QmxDtSave = 0;     // the data record's auto-save switch
    double TQmx_PgSt = 0;
    double TQmx_PgEnd = 0;
    double DfTmQmx = 0;
    int16_t PrntPt = 0;
    int16_t PrntPtX = 4;
    int16_t GrfTr = 0;
    int16_t TmrErr = 0;
    int32_t TmrChN = 0;
    int16_t DllStVBTr = 0;
    int16_t QMXFLoadSt = 0;    // command-line file: 0 none, 1 named, 2 text loaded and waiting for its run
    int16_t INILoadSt = 0;     // 1 while start-up loads the settings (reports leave the cursor alone)
    int StepLoops = 0;         // step loops (FXPG, the engine's DLLPg) now on the call stack
    int Yields = 0;            // yields to the window system now on the call stack
    std::array<int32_t, 3> TmrStLbl{-1, -1, -1};   // start labels of the three program timers
    int16_t CoordInputOn = 0;  // the coordinate input of the graph is switched on
    double NVBINI = 0;         // tmp saved at a HLT, restored at its resume
    int32_t HltLC = 0;         // position shown for the HLT
    QString L3Cptn;            // the HLT report, repeated when the HLT is released
    double THltSt = 0;         // clock at the HLT
    int LblClr = 0xFF0000;     // normal label text colour (light blue)
    int Lbl2Clr = 0x00FFFF;    // warning colour of Lbl2 (yellow)
    // Designated-row print fonts, set by "#PrFSE" and "#PrFnt" (interp/settings_cmd.cpp).
    struct RowFont { QString name = QStringLiteral("0"); int colour = 0; double size = 0; int style = 0; };
    std::vector<RowFont> PrRowFnt;   // entries 0..n; empty until "#PrFSE"
    int16_t PrFntSw = 0;             // designated-row font printing on ("Set ON")
    int32_t PrFntRow = 1;            // first designated row

    // Graph plotting (graph/) and the data text store (text/data_text_box.h).
    int16_t GrfPtSw = 0;       // 0 print coordinates, 2 two-, 3 three-dimensional graph coordinates
    int16_t GrfPSwTxt = 0;     // coordinate input boxes shown: 0 none, 2 x and y, 3 x, y and z
    double GrfW = 4, GrfH = 4; // frame size in graph units before the aspect correction
    float GrfExNX = 0, GrfExNY = 0;   // clipping half-extents of the two-dimensional frame
    double GrfSx = 0, GrfCx = 1, GrfSy = 0, GrfCy = 1, GrfSz = 0, GrfCz = 1;   // view rotation
    int32_t PctrLX = 3;        // significant digits of the position display in use
    double PctrDX = 0, PctrDY = 0;     // the last position shown
    double PctrDE = -1;        // axis threshold of the position display (-1: not set yet)
    std::array<LabelModel, 4> TXYZ;    // coordinate input boxes TXYZ1..TXYZ3 (text, shown, tip)
    QString DtAft;             // the data text after the page BxTxD shows
    QString DtFNm;             // the data text's file name
    int16_t BnryOtSw = 0;      // a binary memory is displayed 0 inside the program, 1 with the outer programs

    // HLT, timers and the prompt box (interp/hlt, interp/timers, core/prompt_box).
    int32_t HltLX = 0;          // integer shadow of tmp at the HLT
    double HltDX = 0;           // tmp at the HLT
    QString HltSX;              // the HLT text of Lbl2
    double DfTmHlt = 0;         // length of the last HLT in seconds
    double TmrScHltTm = 0;      // ms left on Tm when an Esc HLT paused it
    int16_t HltTrOn = 0;        // 1 while HltTr records a HLT (ticks wait)
    double DffrncT = 0;         // seconds of Tm
    double TmDl = 0;            // clock value at which Tm is due
    QString T234S, TmrOnName;
    QString T2TmrOnNm, T3TmrOnNm, T4TmrOnNm;
    QString T2Mssg, T3Mssg, T4Mssg;
    int32_t TmChN = 0, TwChN = 0, TdChN = 0;
    int16_t Tmr2Sw = 0;         // 0 none, 1 a "%" action, 2 "*", 11 a "%" action halted since
    int16_t Tmr2DfShw = 0;      // 1 shows the countdown of Tm in Lbl2
    int16_t T3I1 = 0, T3I2 = 0, T3I3 = 0, Tmrw0 = 0;
    int16_t T4I1 = 0, T4I2 = 0, T4I3 = 0, T4I4 = 0, Tmrd0 = 0;
    double ReShowDl = 0;        // clock value at which Timer5 shows the window again ("V0")
    int16_t timerTicksOn = 0;   // the tick handlers of Timer2..Timer5 are installed
    PromptBox TInput;

    // Status-label clicks (interp/label_clicks) and the cursor display of Lbl1 (text/cursor_display).
    QString L1Cptn;             // caption of Lbl1 saved by the serial transfers; empty without them
    QString L2Cptn;             // caption of Lbl2 saved by the serial transfers; empty without them
    QString TFXFNm;             // file shown in the program box; empty until one is opened
    int16_t Lbl1ClkSw = 0;      // the next plain click on Lbl1 shows 0 the cursor display, 1 L1Cptn
    int16_t Lbl2ClkSw = 0;      // the next click on Lbl2 shows 0 the serial state, 1 the file, 2 L2Cptn
    int16_t labelClicksOn = 0;  // the click handlers of Lbl1 and Lbl2 are installed
    int32_t CrsrTxtPt = 1;      // character number of the caret in the whole text (1-based)
    int32_t CrsrPtLine = 1;     // row of the caret (1-based)
    int32_t CrsrPLnBytN = 1;    // column of the caret in windows-31j bytes (1-based)

    // Paged program text (text/paged_text.h). T32All is the whole text as of the last rebuild;
    // the part before the page shown (T32Bfr) is its first T32BfrLen characters, the part after
    // it (T32Aft) everything from T32AftPt on. Between rebuilds TFX holds the page, edited or not.
    QString T32All;
    qsizetype T32BfrLen = 0;
    qsizetype T32AftPt = 0;
    double T32Len = 0;          // length of T32All in characters
    int32_t T32PgNo = -1;       // page shown: -1 empty text, 0 one page, 1.. page number
    int32_t T32PgCnt = 1;       // number of pages
    int32_t T32StSh = 0;        // how far the start of the page shown lies before its nominal place
    int32_t T32EnSh = 0;        // the same for its end
    std::vector<qsizetype> T32Cut;   // page boundaries of T32All: 0, after page 1, .., its length
    int32_t T32CutL = 0;             // the page length T32Cut was found for
    std::vector<int64_t> T32CutRows; // line ends before boundary k of T32Cut, as far as counted
    int64_t T32Rebuilds = 0;    // how often T32All was rebuilt from an edited page
    // The longest whole text the paging builds (characters); a longer one is a memory
    // shortage, reported as such. Tests lower it to reach that path.
    qsizetype T32Max = kMaxText;
    int32_t CrsrTxtStLnN = -1;  // row number of the first row of the page shown; -1: to be recomputed
    int32_t CrsrTBxDTBx1 = 1;   // cursor character numbers at the last two text exchanges
    int32_t CrsrTBxDTBx2 = 1;
    SearchState FSrch;          // the search state the paging keeps up to date (search/)
    EditorState editor;         // overwrite, caret markers, row comparison, CSV move (text/)
    LabelModel LSrRrArLmt;      // the rear-area limit label of the search status row

    // Engine host loop (host/).
    int32_t SbDlTr = 0;         // the last service code of the engine
    int32_t GrfStDll = 0;       // 0-based offset of the running graph block in the program text
    int32_t GrfEndDll = 0;      // 1-based position of the "E" of the "gE" that ends the block
    int16_t DllTxtPatch = 0;    // 1 when the program holds "u;", so the engine may rewrite its bytes

    // Serial line (comm/): the parts the language and the HLT machinery see.
    int16_t CmcON = 0;          // 112 while the port is on (receive mode started)
    int16_t CmcHLTOff = 0;      // 1 a transfer asks to release the HLT, 2 the release runs
    int16_t CmcRcvHLTOffSw = 0; // 0 none, 1 CRT waits, 10 its deadline passed, 11 data arrived

    // The tool windows: the database window is in use (FDtBsEnbl) and shown (FDtBsVsbl); the
    // command its input box serves (TInputDBSw: 10 column widths); the tool window used last.
    int16_t FDtBsEnbl = 0;
    int16_t FDtBsVsbl = 0;
    int16_t FSrchEnbl = 0;      // the search window is in use
    int16_t FPrntEnbl = 0;      // the print window is in use (FPrntEnbl) and was shown (FPrntVsbl)
    int16_t FPrntVsbl = 0;
    int16_t TInputDBSw = 0;
    QString LstFrm;

    // Window metrics and the layout (core/frame_size.h, app/frame_layout.h); lengths in twips.
    double ScrnW = 0, ScrnH = 0;    // the screen's available size as last measured
    double LblH = 0, LblW = 0;      // label height and width (twips) from the screen
    int FSzFntDX = 10;              // font size of the status labels
    double BEndH = 0;               // height of the End button
    double FMainW = 0, FMainH = 0;  // window size computed for the normal presets
    double TFXTp = 0;               // the client area's top: 0, the menu bar lies outside it
    double TFXPctrH = 0;            // height shared by TFX and BxPctrF
    double TPSz0D = 0, TPSzSD = 0;  // text box shares of Standard and Reduced after the minimum rule
    int16_t WndwStBfr05 = 0;        // the last normal preset applied (0 or 5)
    int16_t WndwStBfr234 = 2;       // the last maximised preset applied (2, 3 or 4)
    ControlPlaces places;           // every control's rectangle from the last layout
    int64_t layouts = 0;            // layouts applied (the window's own and the user's resizes)
    bool FrmSzBusy = false;         // a layout runs: its own state and resize events are not acted on

    // Start-up and the command line (app/start_up.h, app/command_line.h).
    QString LdCmmndStrng;           // the command line, then the cleaned path of its file
    int LdFlTyp = -10;              // type code of the command-line file (core/file_names.h)
    int16_t LdDlPgSt = 0;           // 1: the command-line text runs in the engine once loaded
    int DBFTyp = -10;               // type code of a database file named on the command line
    std::array<int, 4> OSVrNo{};    // system version: major, minor, platform, build
    QString OSVr;                   // "OSVr " major "." minor "_" platform
    int32_t PgCrMvBfr = -1, PgCrMvAft = 1;   // page counters of the page-wise cursor move
    int16_t PreviewData = 0;        // the print preview holds data (1)
    int16_t RecoveryKept = 0;       // 1: "%E" kept the program text; the close asks nothing

    // Controls. Lbl[1]..Lbl[12]; Lbl[0] is unused.
    std::array<LabelModel, 13> Lbl;
    LabelModel LPgMssg;
    PictureCanvas BxPctrF{640, 320};
    // The added picture's view, its source picture and the two copy boxes of printing; each
    // takes the size of the picture it is given.
    PictureCanvas BxPctrV{1, 1}, BxPctrM{1, 1}, BxPctrCpy1{1, 1}, BxPctrCpy2{1, 1};
    MemoryTextBox memTFX;
    MemoryTextBox memBxTxD;
    ITextBox* TFX = &memTFX;        // a window replaces these with its own boxes
    ITextBox* BxTxD = &memBxTxD;

    // Settings file and file commands (app/settings_file.h, core/settings_apply.h).
    LabelModel LCrMv;               // cursor-move unit: "ChrctrNm", "RwNm" or "ClmnNm"
    TextFormat TFXFmt;              // the file format that goes with TFXFNm
    TextFormat DtFmt;               // the file format that goes with DtFNm
    int FlTyp = -10;                // type code of the file in TFX (core/file_names.h)
    int FlFrmSz = -10;              // window preset asked for with a loaded file; -10: none
    // The recent-file lines File0..File9 of the settings file, kept as read (null: none)
    // until the recent-file list of the File menu holds them.
    std::array<QString, 10> FileLines{};
    // Folders derived from the directory settings, with a trailing "/", and the folders
    // and names the file dialogs remember.
    struct Folders {
        QString TempDrTr, PgDrTr, DtDrTr, DtBsDrTr;
        QString TxFOpnDr, TxFOpnNm, PgFOpnDr, PgFOpnNm, PcFOpnDr, PcFOpnNm, DBFOpnDr, DBFOpnNm, DBFPth;
        QString TxtMFDr, BnryMFDr, TxtBoxFDr, PctrBoxFDr;
    } dirs;

    // Picture boxes and the added picture (graph/pictures*.h).
    QString PctrFName;              // picture shown in BxPctrF; "ClpBrd.BMP" from the clipboard
    QString AddPctrFName;           // the same for the added picture
    QString PctrMFName;             // picture loaded into BxPctrM
    QString PctrCpy1FName, PctrCpy2FName;
    double PctrFLen = 0, AddPctrFLen = 0;   // file lengths of the pictures opened
    double PctrImgSz = 0;           // image data size of the picture last described
    int32_t BtMpHdrWdth = 0, BtMpHdrHght = 0;
    int16_t BxPctrVVsbl = 0;        // added picture: -1 cleared, 0 none, 1 shown, 2, 3, 23, 32
    double PctrTrDX = 1;            // magnification of the added picture
    double PctrTrLft = 0, PctrTrTp = 0, PctrTrRght = 0, PctrTrDwn = 0;   // cut amounts (twips)
    double PctrVLft = 0, PctrVTp = 0;       // position of the added box (twips)
    double PctrMvDfPs = 20, PctrMvDfMs = -10;   // steps of the added picture (pixels)
    int32_t PntrMvDfN = 10;         // step of the mouse pointer
    int16_t GtDIBtsSw = 0;          // description: 0, 10 reading, 1 done, 3 failed, 2 dropped
    int16_t PctrTrSw = 0;           // transform: 0 idle, 2 working or done, 3 failed, 4 running
    int16_t PctrFOpnDlg = 0, AddPctrFOpnDlg = 0;   // 1 after an open through the dialog
    QString TPOpen;                 // kind letter of the last opened file: "P" or "p"
    int16_t AdPcPrvwDt = 0;         // 1: the print preview's copy of the added picture is stale
    int16_t LoadAddPctr = 0;        // 1: a command-line picture waits to be centred at the first maximise
    int16_t Lbl3ClkSw = 0;          // the next plain click on Lbl3 shows 0 the serial state, 1 L3Cptn
    int16_t Lbl4ClkSw = 0;          // step 0..5 of the next plain click on Lbl4
    QString L4Cptn;                 // the caption of Lbl4 kept by the serial transfers

    // The inner media player (media/media_commands.h).
    struct Media {
        QString MdFPth;             // the media file in use
        int16_t MCISw = 0;          // 0 closed, 1 starting, 2 playing, 3 paused, 10 stopped
        int FlTyp = -10;            // type code of MdFPth (core/file_names.h)
        bool ended = false;         // the last play reached the end of its file
        QString requested;          // the file the word "J*S" asks to play
    } media;
};

// Counts a step loop on the call stack for as long as it lives (the window is never closed
// under a running loop).
class StepLoopScope {
public:
    explicit StepLoopScope(FMain& f) : f_(f) { ++f_.StepLoops; }
    ~StepLoopScope() { --f_.StepLoops; }
    StepLoopScope(const StepLoopScope&) = delete;
    StepLoopScope& operator=(const StepLoopScope&) = delete;

private:
    FMain& f_;
};
