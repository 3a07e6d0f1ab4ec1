// The parts of the search state that the text box operations keep up to date, and the
// search status labels of the main window.
#include "search/search_state.h"
#include "core/number_text.h"
#include "core/settings_apply.h"
#include "core/workbench.h"

// Keeps the search state and the status labels of the main window in step. The values live in
// SearchState: followTextLength writes its label only while SrchLblShwSw is 1, and SrchLblShwON
// fills the labels from the state when they come back, so a change made while they are hidden
// still shows later.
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
    f.LCrMv.clear();
    f.LSrRrArLmt.clear();
    f.FSrch.SrchLblShwSw = 0;
}

namespace {
// Any value other than -1 and 1 counts as the whole text, as in searchArea.
QString areaWords(int chNZPM) {
    return chNZPM == -1 ? QStringLiteral("Front Area") : chNZPM == 1 ? QStringLiteral("Rear Area")
                                                                     : QStringLiteral("All Area");
}
}  // namespace

void SrchLblShwON(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    s.SrchLblShwSw = 1;
    // Done before Lbl[9] is filled, so a replace mode that was suspended already reads "Replace"
    // there.
    if (s.RplcON == 2)
        s.RplcON = 1;
    f.Lbl[6].setText(intText(s.ChNCrPt));
    f.Lbl[7].setText(areaWords(s.ChNZPM));
    f.Lbl[8].setText(s.StrCmpSw == 1 ? QStringLiteral("Same Chrctr") : QStringLiteral("Distinct Chrctr"));
    f.Lbl[9].setText(s.RplcON == 1 ? QStringLiteral("Replace") : QString());
    f.LCrMv.setText(cursorMoveCaption(wb.settings.cur.CrsMv));
    f.LSrRrArLmt.setText(intText(s.SrRrArLmtChN));
}

void endSearchRun(Workbench& wb) {
    wb.f.FSrch.FndON = 0;
    wb.f.FSrch.SrchF3 = 0;
}
