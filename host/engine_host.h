// The engine host: starting a run in libqmx from the menu (F12), the service loop that calls
// SbDl and serves its codes, the one-command pieces for the built-in interpreter, graph
// blocks, the program bytes and the texts of engine errors.
#pragma once
#include "engine/sbdl.h"
#include <QString>
#include <cstdint>

class Workbench;
struct Module;

// Sets the Workbench hooks QmxStDll and QmxStDllTr (called by the program and the batch runner).
void installEngineHost(Workbench& wb);

// Menu item "Calculation Start   [DLL] (&D)" (F12): start, or resume a halted run.
void QmxStDll(Workbench& wb);
// Starts an engine run (PgStCntrl >= 0: at that label), or continues one after a HLT.
void QmxStDllTr(Workbench& wb);
// The service loop: calls sbDl until the run ends, halts, stops or reports an error.
void DLLPg(Workbench& wb, SbDlFunction sbDl);

// Program bytes: PgByte from PgTxt (a character below U+0100 keeps its code, any other
// becomes 0x80) with the zero margin, and PgCtl[102] := PgLen - 1.
void DllTxtRc(Workbench& wb);
// The byte of one program character.
inline uint8_t programByte(char16_t c) { return c < 0x100 ? uint8_t(c) : uint8_t(0x80); }
// Every host write of program bytes (PgByte, GrfByte) numbers them anew in PgCtl[154], so
// the engine reads them again instead of what it decoded from the old ones.
void programBytesWritten(Module& m);
// Brings PgTxt in step with bytes the engine rewrote ("u;") in the running text.
void syncPatchedText(Workbench& wb);
// Code 95: one "u;" has just copied the rest of its line over the bytes after a label;
// PgTxt takes the characters of that line (not their bytes, which lose non-Latin text).
void followOverwrite(Workbench& wb);
// Offset of the last digit of label n in bytes[0..len), by the engine's label rule; -1: none.
int32_t engineLabelOffset(const uint8_t* bytes, int32_t len, int32_t n);

// Graph codes 0, 4, 11, 12 and the graph block 15..19. False: an error was reported.
bool DllGrphTr(Workbench& wb, int32_t code);
// Code 9: the request of PgCtl[170]. False: the loop must end.
bool FXPGDLL(Workbench& wb);
// One command in the built-in interpreter after the engine position. False: the loop must end.
bool runPiece(Workbench& wb);

// Engine errors: the detail of the ErSt cells (codes of engine/sbdl.h, 78 and 200 of the
// host), and the report with its "[DLL]" position.
QString engineErrorDetail(Workbench& wb);
void ErrDLL(Workbench& wb);

// The engine library: libqmx.so beside the program, then in the install's lib/tovexe/,
// loaded once and never unloaded. Null with the loader's text in error when it fails.
SbDlFunction loadedEngine(QString& error);
// Loads the first of the given absolute paths that exists (for tests of the loader).
SbDlFunction loadEngineFrom(const QStringList& paths, QString& error);
