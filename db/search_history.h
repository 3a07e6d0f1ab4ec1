// The search combo's history list: the texts entered, newest first, at most 150; taken from and
// given to the clipboard as CR LF lines.
#pragma once
#include <QString>
#include <QStringList>

inline constexpr int kHistoryMax = 150;

// Puts `text` at the top unless it is empty, a single blank or one of the first ten entries;
// the list keeps its first 150 entries.
void historyAdd(QStringList& list, const QString& text);
// The CR LF lines of `clip` (a last line without its line end is not taken), empty lines left
// out, put at the top in their order while the list holds fewer than 150 entries. Returns
// the number added.
int historyImport(QStringList& list, const QString& clip);
// Every entry followed by CR LF.
QString historyExport(const QStringList& list);
