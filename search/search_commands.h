// The search and replace procedures on the whole program text: the next hit (FndChPg,
// ChTrFnd), the count, the replacement at the cursor (RplcTr) and of every hit (RplcAllTr),
// the options, the base position and the rear-area limit, and the tool window's life
// (opening, preparing, cancel, close).
#pragma once
#include <QString>

class Workbench;

// Where a search was asked for: the tool window (its button, Enter), F3 or Ctrl+O of the
// main window or of the tool window (the window is hidden after a search that ran).
enum class SearchFrom { Window, F3 };

// FndChPg: the next hit of `text` (the search box's text, or the clipboard's for Ctrl+U).
// True when the search ran (a search text and a text to search were there).
bool FndChPg(Workbench& wb, const QString& text, SearchFrom from);
// The same with the search box's text.
bool searchNext(Workbench& wb, SearchFrom from);
// F5: counts the hits in the area and shows them in LMssg; -1 when there was nothing to count.
qsizetype countInArea(Workbench& wb);
// F4 and the "Replace" button: the text at the cursor replaced when it is the search text.
// True when a replacement was made.
bool RplcTr(Workbench& wb);
// The "Replace" button: both texts into their lists, RplcTr, the focus to "Next Search ".
void ReplaceButton_Click(Workbench& wb);
// Shift+Alt+A: every hit in the area replaced (replace form only, not while busy).
bool RplcAllTr(Workbench& wb);

// Options: area (0 all, -1 front, 1 rear), the next area, case (0 distinct, 1 same).
void setSearchArea(Workbench& wb, int chNZPM);
void nextSearchArea(Workbench& wb);
void setSearchCase(Workbench& wb, int strCmpSw);
void toggleSearchCase(Workbench& wb);
// Replace mode on / off (Ctrl+R, a click on Lbl9).
void toggleReplaceMode(Workbench& wb);
// Base position and rear-area limit: the cursor (the limit then stays fixed); reset: base 1,
// the limit follows the text length again. Every change sets the counts to 0.
void setBaseToCursor(Workbench& wb);
void resetBase(Workbench& wb);
void setLimitToCursor(Workbench& wb);
void resetLimit(Workbench& wb);
// Ctrl+K, Ctrl+E, Ctrl+B: the cursor to the base position, the limit, the hit before the last.
void cursorToBase(Workbench& wb);
void cursorToLimit(Workbench& wb);
void cursorToPreviousHit(Workbench& wb);
// Ctrl+O: the search again from the area start.
void searchFromAreaStart(Workbench& wb);

// The tool window: opened in search form (Ctrl+F) or replace form (Ctrl+H), prepared when
// it was hidden; switched between the forms (Ctrl+S); shown again (Shift+F2); hidden (F2);
// cancelled (Esc, "cancel"); closed (its use ends).
void openSearchWindow(Workbench& wb, bool replaceForm);
void switchSearchForm(Workbench& wb);
void FSrchReShow(Workbench& wb);
void hideSearchWindow(Workbench& wb);
void cancelSearchWindow(Workbench& wb);
void closeSearchWindow(Workbench& wb);
// Literal search <-> code search (a right click on the "Search  (&1)" label).
void toggleCodeSearch(Workbench& wb);
// A change of the search text typed by the user (or of its list being browsed).
void searchTextEdited(Workbench& wb, const QString& text);

// The tool window's own command start: a shown error and StopSw are cleared only while no
// program runs; BsySw is set. It returns the BsySw to put back afterwards.
int16_t FSrchStrtINI(Workbench& wb);

// The menu items of the main window.
void CharactersSearch_Click(Workbench& wb);   // Ctrl+F
void Replace_Click(Workbench& wb);            // Ctrl+H
void NextSearch_Click(Workbench& wb);         // F3
void CursorReplace_Click(Workbench& wb);      // F4
