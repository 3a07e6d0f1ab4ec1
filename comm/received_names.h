// Names and folders for files that a peer names: only a sanitised base name, only inside the
// receive folder, and never over an existing file.
#pragma once
#include <QFile>
#include <QString>

class Workbench;

// The base name a peer's name is reduced to: no folder part ("/" or "\"), no control
// characters, no leading dots or blanks, at most 100 characters; empty when nothing usable
// is left or the name is one of the program's own files.
QString sanitisedBaseName(const QString& peerName);

// The receive folder: setting CmRDr, else "received" in the temporary folder; made with mode
// 0700. Never the program's or the settings folder (those give the default). Empty when it
// cannot be made.
QString receiveFolder(Workbench& wb);

// Creates a new file for `name` in `folder`: "name", else "name (1).ext", "name (2).ext", ...
// The file is opened write-only; false when none could be made.
bool createNewFile(const QString& folder, const QString& name, QFile& file);
// The candidate names of createNewFile: n = 0 the name itself, else "name (n).ext".
QString numberedName(const QString& name, int n);
// Moves a finished file (a temporary file in `folder`) to `name` there, or "name (1).ext",
// ... when taken; never over an existing file. The new path, empty on failure.
QString renameToNewName(QFile& finished, const QString& folder, const QString& name);
