// The recent-file list of the File menu: up to ten captions "i path  K" (K: "T" a text in
// the program box, "P" a picture in the picture box, "p" in the added-picture box), newest
// first, held in FMain::FileLines (what Record writes to [File]); adding, opening, emptying.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// The captions in order (entries 0, 1, .. up to the first missing one).
QStringList recentEntries(const Workbench& wb);
// Replaces the list (at most ten; the index digits renumbered).
void setRecentEntries(Workbench& wb, const QStringList& captions);
// The path of a caption: without its first two and last three characters.
QString recentPath(const QString& caption);
// AddMenu: path with kind on top; the same path and kind further down goes, the eleventh falls off.
void AddMenu(Workbench& wb, const QString& path, const QString& kind);
// A picture opened into a picture box, however it was opened (dialog, recent entry, word,
// command line): LstFlPth and a recent entry of kind TPOpen, by its absolute path.
void recordOpenedPicture(Workbench& wb, const QString& path);
// Opens entry i by its kind letter: "T" into the program box (asking for unsaved edits first),
// "P" and "p" into the picture boxes; a file that is gone shows "None File".
void openRecentEntry(Workbench& wb, int i);
// "FileList Delete (&Z)": every entry removed (the settings file keeps its own until Record).
void SprtFl_Click(Workbench& wb);
