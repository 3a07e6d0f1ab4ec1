// The search state of the main window that the paged text keeps up to date: the base
// position, the rear-area limit (which follows the text length unless the user fixed it)
// and the hit counters that showing a new text resets.
#pragma once
#include <cstdint>

struct SearchState {
    int64_t ChNCrPt = 1;        // base position: a character number of the whole text
    int64_t SrRrArLmtChN = 1;   // rear-area limit: a character number
    int16_t SrRrArLmtSw = 0;    // 1 while the user fixed the limit; 0: it follows the text length
    int64_t FndCnt = 0;         // hits found in the current sweep
    int64_t FndSrch = 0;        // position of the last hit
    int64_t BackFChN = 1;       // position of the hit before the last one
    int64_t FChN = 1;           // where the next search starts
    int64_t RplcCnt = 0;        // replacements made in a row
    int16_t SrchLblShwSw = 0;   // 1 while the search status labels are shown
};

class Workbench;

// The rear-area limit follows a new text length unless the user fixed it; the label shows
// it while the search labels are shown.
void followTextLength(Workbench& wb, int64_t length);
// A new text in the box: the search starts again from position 1 with no hits counted.
void resetSearchCounts(Workbench& wb);
// SrchLblShwOFF: the search status labels emptied and switched off.
void SrchLblShwOFF(Workbench& wb);
