// The folders a workbench starts with: the program's own folder (the default of the
// directory settings), the settings folder, and a private temporary folder.
#pragma once
#include <QString>

class Workbench;

// Sets the program folder, the directory settings that default to it, the settings folder
// and the temporary folder TmpDr (initial and current values), and puts the picture box
// into its set colours and font.
void applyStartupFolders(Workbench& wb);
