// The parts of the search state that the text box operations keep up to date.
#include "search/search_state.h"
#include "core/number_text.h"
#include "core/workbench.h"

void followTextLength(Workbench& wb, int64_t length) {
    FMain& f = wb.f;
    if (f.FSrch.SrRrArLmtSw == 1)
        return;
    f.FSrch.SrRrArLmtChN = length;
    if (f.FSrch.SrchLblShwSw == 1)
        f.LSrRrArLmt.setText(intText(length));
}

void resetSearchCounts(Workbench& wb) {
    SearchState& s = wb.f.FSrch;
    s.ChNCrPt = 1;
    s.FChN = 1;
    s.FndCnt = 0;
    s.RplcCnt = 0;
}

void SrchLblShwOFF(Workbench& wb) {
    FMain& f = wb.f;
    for (int i = 5; i <= 9; ++i)
        f.Lbl[size_t(i)].clear();
    f.LSrRrArLmt.clear();
    f.FSrch.SrchLblShwSw = 0;
}
