// The program's private folders: the temporary folder (TmpDr) and the folders of its work
// files. A folder qualifies when only this user can change what is in it, so a file name the
// program fixes there cannot be planted or linked by another user.
#pragma once
#include <QString>

// The canonical path of `dir` when the program may use it as its temporary folder: a folder
// owned by this user that neither its group nor other users can write, with every folder
// above it owned by this user or root and writable by others only when sticky (as /tmp), so
// that no other user can rename it away. Empty when it does not qualify (or is missing);
// `problem` then says why.
QString checkedPrivateFolder(const QString& dir, QString* problem = nullptr);

// The same, making a missing folder first (mode 0700, its missing parents with the usual mode).
QString madePrivateFolder(const QString& dir, QString* problem = nullptr);

// The default temporary folder: "tovexe" in the user's cache folder (~/.cache/tovexe), made
// with mode 0700 when missing. Empty when there is none that qualifies.
QString defaultTempFolder();
