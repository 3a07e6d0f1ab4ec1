// The per-run private scratch folder: fixed-name staging files of the memories, transfers
// and displays go there, never straight into the shared temporary folder.
#pragma once
#include <QString>

class Workbench;

// The scratch folder of this run: a new folder of mode 0700 inside TempDrTr, made on first
// use (again when TmpDr has changed since). Empty when it cannot be made. The folder and
// what the program put in it are removed with the workbench.
QString scratchFolder(Workbench& wb);
// A file name inside the scratch folder; empty when there is no scratch folder.
QString scratchFile(Workbench& wb, const QString& name);
