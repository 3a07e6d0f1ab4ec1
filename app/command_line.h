// The file named on the command line: the program's arguments turned into the command line
// text, its cleaning, the remembered folders by file type, and LoadCmmndTr, which picks the
// window preset before the window is laid out (phase 0) and opens, shows or plays the file
// after it (phase 1). A text file to be run starts in the engine when TFX takes the focus.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// The command line as the program received it.
struct CommandLineFile {
    QString line;         // the arguments joined by blanks (LdCmmndStrng before cleaning)
    QString path;         // an argument that names an existing file, taken as it stands; empty: none
    int FlFrmSz = -10;    // a preset given as its own argument ("5#") or by --preset; -10: none
    int LdDlPgSt = 0;     // a run mark given as its own argument ("*") or by --run
    QStringList ignored;  // arguments after the file that are no marks
};

// The positional arguments (and the --run and --preset options, -10: none). The first argument
// that names an existing file is the path as it stands; marks may follow it as their own
// arguments. Without one, the whole line goes through the cleaning of CmdLnTr.
CommandLineFile readCommandLine(const QStringList& arguments, bool run = false, int preset = -10);

// Steps 1 to 4 of the command line: LdCmmndStrng shown in Lbl3, cleaned (leading control
// characters, blanks, "!", quotes; trailing quotes; then FlNmTr), QMXFLoadSt 1, WndSt from the
// preset mark, the type code, the remembered folder and name of that type, LoadCmmndTr phase 0.
// A line that names no readable file shows "None File" and leaves QMXFLoadSt 0.
void CmdLnTr(Workbench& wb, const CommandLineFile& file);

// Phase 0 (before the layout): preset and run mark by type; the media types start the outer
// player MdPyP with the path as its argument. Phase 1 (after it): texts into TFX (QMXFLoadSt 2
// for a TXT to be run), pictures into the added-picture box, databases name the database
// window as the tool window to open.
void LoadCmmndTr(Workbench& wb, int phase);

// TFX took the focus: a loaded command-line text waiting for its run starts in the engine.
// True when a run was started.
bool commandLineRunOnFocus(Workbench& wb);
