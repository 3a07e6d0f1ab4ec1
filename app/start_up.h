// Start-up of the main window (FMain_Load): the folders a workbench starts with, then the
// fourteen steps in their order: label metrics and colours, resets, the system version, the
// settings file, the command line, the window preset and its layout, the command-line file
// and the temporary-folder test. Start-up always completes; a failing step is reported
// ("OnEr", "FMain_Load") and the next one runs.
#pragma once
#include "app/command_line.h"
#include <QString>
#include <array>

class Workbench;

// Sets the program folder, the directory settings that default to it, the settings folder
// and the temporary folder TmpDr (initial and current values), and puts the picture box
// into its set colours and font.
void applyStartupFolders(Workbench& wb);

struct StartUpOptions {
    QString iniOption;              // --ini FILE; empty: the usual places
    bool createMissingIni = true;   // a window start creates a missing settings file
    CommandLineFile commandLine;
};

// The whole start-up on a workbench whose window (if any) is already built.
void FMainLoad(Workbench& wb, const StartUpOptions& options);

// The system version: major, minor, platform (0) and build numbers of the kernel, and the text
// "OSVr " major "." minor "_" platform. False when the system gave no version.
bool querySystemVersion(std::array<int, 4>& numbers, QString& text);
