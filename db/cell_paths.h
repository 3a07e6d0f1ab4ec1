// File-path cells of the database window: a cell's path opened with the workbench (Ctrl and
// a left click), and the round trip (Ctrl and a right click) that opens the files of a column
// one row after another for a set time, pass after pass, with the inner or the outer player.
#pragma once
#include <QString>

class Workbench;

// The path of the current grid cell, read as a command-line path is.
struct CellPath {
    bool ok = false;         // false: reported (LMssg2, or the window's error report)
    QString path;            // absolute: a relative path starts at the data file's folder
    int type = -10;          // FlExtTyp's code
    bool runRequested = false;   // the cell ended in "*"
};
// DBDtFlShw: the record of the grid's current row (through the view order), the field under
// the current column (through the column map). "None FileName" for an empty, NULL or blank
// value, "None File" when no such file exists; a trailing window mark applies its preset.
CellPath DBDtFlShw(Workbench& wb);
// DBDtFlShwOt (Ctrl+left click): opens the current cell's file by its type: a text in the
// program box (a "*" asks before the engine runs it), a picture as the added picture, a sound
// or video with the outer player MdPyP. StopSw is 1 when nothing could be opened.
void DBDtFlShwOt(Workbench& wb);
// DBDFMCIShw: as DBDtFlShwOt, with sounds (WAV, WMA, MPA) played by the inner player;
// `wait` 1 returns when the play has ended (or was stopped by Esc or failed).
void DBDFMCIShw(Workbench& wb, int wait);

// A plain left click on a grid cell: the cell mark a round trip needs.
void markGridCell(Workbench& wb);
// Ctrl+right click: DBDFCntnShw prepares the round trip through DBDFInPlrTr (the input box
// with "[ EndRow,  TimesNumber,  Tm[s], Mode(t,e,T,E) ]").
void DBDFCntnShw(Workbench& wb);
void DBDFInPlrTr(Workbench& wb);
// The round trip: step 0 starts it from the input box's text, 1 resumes it after a stop,
// 3 stops it (a running loop stops at its next wait step).
void DBFPyrCntnShw(Workbench& wb, int step);

// The main window's keys while a round trip is running or stopped (false: no round trip, the
// key does its usual work). Esc: "RoundTrip 処理 HLT(Code)" and the stop; the end key
// (Ctrl+Alt+Space): "RoundTrip Process  End", the stop and the window unloaded; the stop key
// (Shift+Ctrl+Alt): the input box hidden, "RoundTrip Process Stop" and the stop.
enum class RoundTripKey { Esc, End, Stop };
bool roundTripKey(Workbench& wb, RoundTripKey key);
// Ctrl+F12: "RoundTrip Process ReOpen" and the round trip resumes, when it is stopped and
// StopSw is 0.
void roundTripResumeKey(Workbench& wb);
