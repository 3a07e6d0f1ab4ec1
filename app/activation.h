// The main window activated again: a database file named on the command line opens in the
// database window; otherwise the tool window used last (LstFrm) is shown again when it was
// hidden with the main window, and the status line names its key.
#pragma once

class Workbench;

// A failure is reported through the database window's error report, procedure "FMain_Activate".
void FMainActivate(Workbench& wb);
