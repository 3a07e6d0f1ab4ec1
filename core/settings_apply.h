// Putting settings into effect: the apply steps of the picture box, program and text box
// groups (INIPctr, INIPg, INITxt), the folders derived from the directory settings, and the
// ordered registry of apply steps that the later subsystems (serial line, printer, run
// start, database) fill with their own steps.
#pragma once
#include <QFont>
#include <QString>

class Workbench;

// A font from a name, a size in points (0: keep the default) and a style code
// (INITFntOth, INIPFntOth: bold, italic, underline, strikethrough by digit).
QFont boxFont(const QString& name, double size, int style);
// Puts the current picture-box settings on BxPctrF (colours, font, automatic redraw);
// the picture is kept.
void applyPictureBox(Workbench& wb);
// Puts the current text-box settings (font, colours, tab stops) on TFX, then the same on BxTxD.
void applyTextBoxLook(Workbench& wb);

// TempDrTr from TmpDr, and PgDrTr, DtDrTr, DtBsDrTr from PrgDr, DtFDr, DtBDr.
void TmpDrTr(Workbench& wb);
void deriveFolders(Workbench& wb);

// Current = initial for the picture-box group; the picture is removed and the picture
// box takes its font and colours.
void INIPctr(Workbench& wb);
// Current = initial for the program group; derived and remembered folders, automatic
// redraw, the run-start mark LPgMssg ("CrsSt" when PgStP is 1).
void INIPg(Workbench& wb);
// Current = initial for the text-box group; TxFOpnDr, and the look of TFX and BxTxD.
void INITxt(Workbench& wb);

// "TextBox  Initialize" and the control word "TI": INITxt and its status text.
void TxtBxINI(Workbench& wb);
// "PictureBox  Initialize" and the control word "PI" (PctrINI): INIPctr, the picture box
// cleared, Lbl4 "  PFnSz=" size "  PFClr=" colour, and its status text.
void PctrINI(Workbench& wb);

// The apply steps after a load, in this order. A subsystem replaces its slot with
// registerApplyStep at start-up (before the first load); until then the slot copies its
// group's initial values to the current ones (Serial, Printer) or does nothing.
enum class ApplySlot { Picture, Program, TextBox, Cipher, Serial, Printer, RunStart, Database, Count };
using ApplyStep = void (*)(Workbench&);
void registerApplyStep(ApplySlot slot, ApplyStep step);
// Runs every slot in order; stops early when a step reports an error (StopSw set).
void runApplySteps(Workbench& wb);

// The caption of the cursor-move label LCrMv for a CrsMv value: "RwNm" for "G",
// "ClmnNm" for "R", "ChrctrNm" for "J".
QString cursorMoveCaption(const QString& crsMv);
