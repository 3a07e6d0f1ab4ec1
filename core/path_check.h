// The one check of the file commands that delete, remove or rename: the folders they must
// never act on. Paths are compared by their canonical form, so "/../", "/./", chains of
// "../" and links are seen for what they name.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// The folders of a workbench that are protected besides the root and the home folder (which
// always are): its program, settings and library folders, and the system library folders.
QStringList protectedFolders(const Workbench& wb);

// The canonical path of an existing folder; empty when it does not exist or is no folder.
QString canonicalFolder(const QString& path);

// True when `folder` (an existing folder, any spelling) is the root, the home folder or one
// of `extra`: no file in it may be deleted by a file command.
bool isProtectedFolder(const QString& folder, const QStringList& extra);

// True when removing or renaming `folder` would take a protected folder with it: it is one,
// or one lies inside it.
bool holdsProtectedFolder(const QString& folder, const QStringList& extra);
