// The search state of the main window and its tool window FSrch: the options, the base
// position and the rear-area limit (which follows the text length unless the user fixed
// it), the counters of a sweep and of replacements, and the tool window's model.
#pragma once
#include "search/search_form.h"
#include <QString>
#include <cstdint>

class Workbench;

struct SearchState {
    int16_t SrchSw = 1;         // 1 literal search ("Search"), 2 by character code ("CodeSearch")
    int16_t ChNZPM = 0;         // area: 0 all, -1 front (1 .. base), 1 rear (base .. limit)
    int16_t StrCmpSw = 0;       // 0 upper and lower case distinct, 1 the same
    int64_t ChNCrPt = 1;        // base position: a character number of the whole text
    int64_t SrRrArLmtChN = 1;   // rear-area limit: a character number
    int16_t SrRrArLmtSw = 0;    // 1 while the user fixed the limit; 0: it follows the text length
    int64_t FndCnt = 0;         // hits found in the current sweep; 0: the next search starts at the area start
    int64_t FndSrch = 0;        // position of the last hit
    int64_t BackFChN = 1;       // position of the hit before the last one
    int64_t FChN = 1;           // where the next search starts
    QString CFndTxtBx;          // the search text in use
    QString FndChr;             // the string searched for (the decoded characters of a code search)
    int64_t FndChLn = 0;        // length of the string searched for
    QString FndChShw;           // the search text in display form
    int16_t RplcON = 0;         // replace mode: 0 off, 1 on, 2 suspended (window cancelled while on)
    int64_t RplcCnt = 0;        // replacements made in a row
    QString FndTxtCh;           // the search text of those replacements
    QString RplcTxtCh;          // and their replacement text
    QString RplcSmmry;          // the last replacement's summary ("p    n Pieces Replace  ...")
    int16_t SrchF3 = 0;         // 1 while a search runs from F3 (the cursor move scrolls no extra)
    int16_t SrchIX = 0;         // 1 when the last search could not run (empty search text or text)
    int16_t FndON = 0;          // 1 while a search runs
    QString LMssgCptn;          // the area caption of the last count

    // Members of the main window.
    int16_t FSrchEnbl = 0;      // the tool window is in use (from Ctrl+F or Ctrl+H until closed)
    int16_t FSrchVsbl = 0;      // it should be visible
    int16_t SrchLblShwSw = 0;   // 1 while the search status labels are shown
    QString L7Cptn = QStringLiteral("AllArea");          // area caption the options set
    QString L8Cptn = QStringLiteral("Distinct Chrctr");  // case caption the options set

    int16_t labelsOn = 0;       // the clicks of the search labels are connected (search/search_labels.h)
    SearchForm form;            // the tool window's controls
    // Runs a main-window menu item by its id (the tool window's Ctrl+I and Ctrl+N); set by
    // the main window, null without one.
    void (*runMenuItem)(Workbench&, const char* id) = nullptr;
};

// The rear-area limit follows a new text length unless the user fixed it; the label shows
// it while the search labels are shown.
void followTextLength(Workbench& wb, int64_t length);
// A new text in the box: the search starts again from position 1 with no hits counted.
void resetSearchCounts(Workbench& wb);
// SrchLblShwOFF: the search status labels emptied and switched off.
void SrchLblShwOFF(Workbench& wb);
// SrchLblShwON: the seven labels filled from the state; a suspended replace mode is on again.
void SrchLblShwON(Workbench& wb);
// A search that runs is ended by an error report or a timer command: its flags are cleared.
void endSearchRun(Workbench& wb);
