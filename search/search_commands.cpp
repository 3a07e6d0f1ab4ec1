// Search and replace on the whole program text, the search options and the tool window's
// life. The text is always T32All (rebuilt first when the page was edited); a hit shows the
// page that holds it.
#include "search/search_commands.h"
#include "core/cursor_display.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "search/search_text.h"
#include "text/cursor_moves.h"
#include "text/paged_text.h"
#include <algorithm>

namespace {
const QString kFndChPg = QStringLiteral("FndChPg");
const QString kRplcTr = QStringLiteral("RplcTr");
const QString kRplcAllTr = QStringLiteral("RplcAllTr");
const QString kFour = QStringLiteral("    ");

SearchState& st(Workbench& wb) { return wb.f.FSrch; }

const QString& wholeText(Workbench& wb) {
    rebuildWholeText(wb);
    return wb.f.T32All;
}

// A new whole text after a replacement: the page shown stays (kept inside the page count),
// line ends become CR LF (the box holds CR LF pairs only, and the page's positions must
// match T32All's), and the text is marked changed. False when the text is too long to hold
// (reported by the paging; nothing changed).
bool putWholeText(Workbench& wb, const QString& text) {
    if (!setWholeProgramText(wb, text, true))
        return false;
    wb.f.TFX->setModified(true);
    wb.f.TFX->setEdited(true);
    return true;
}

// The text with `middle` in place of the characters start .. end.
QString splice(const QString& all, qsizetype start, qsizetype end, QStringView middle) {
    QString out;
    out.reserve(start + middle.size() + (all.size() - end));
    out.append(QStringView(all).left(start));
    out.append(middle);
    out.append(QStringView(all).mid(end));
    return out;
}

// The cursor before character n of the whole text by the editor's move, the page holding it
// shown and the view left where it is (no row brought to the top during a search). A
// position after the last character (a caret at the text end) is kept there. The move gives
// the program box the focus only inside the main window: an active tool window stays so.
void moveCursorTo(Workbench& wb, int64_t n) {
    moveToCharacter(wb, n, MoveView::Keep);
    if (n > wb.f.T32All.size())
        placeCursor(wb, n);
}

QString areaWords(int chNZPM) {
    return chNZPM == -1 ? QStringLiteral("Front Area") : chNZPM == 1 ? QStringLiteral("Rear Area")
                                                                     : QStringLiteral("All Area");
}

// Lbl6, Lbl7, Lbl8 and LSrRrArLmt from the state while the labels are shown.
void refreshLabels(Workbench& wb) {
    FMain& f = wb.f;
    const SearchState& s = f.FSrch;
    if (s.SrchLblShwSw != 1)
        return;
    f.Lbl[6].setText(intText(s.ChNCrPt));
    f.Lbl[7].setText(areaWords(s.ChNZPM));
    f.Lbl[8].setText(s.StrCmpSw == 1 ? QStringLiteral("Same Chrctr") : QStringLiteral("Distinct Chrctr"));
    f.LSrRrArLmt.setText(intText(s.SrRrArLmtChN));
}

// Prepares the search text into the state (ChrTrShw); a new text starts a new sweep.
// False when there is no search: an empty text, or a code search whose digits give none.
bool ChrTrShw(Workbench& wb, const QString& text) {
    SearchState& s = st(wb);
    if (text != s.CFndTxtBx)
        s.FndCnt = 0;
    s.CFndTxtBx = text;
    const PreparedSearch p = prepareSearch(text, s.SrchSw == 2);
    s.FndChr = p.find;
    s.FndChShw = p.shown;
    s.FndChLn = p.find.size();
    return !p.find.isEmpty();
}

// The empty-text behaviour: the search box takes the focus ("TextBox   None Character"
// when the program box is empty).
void nothingToSearch(Workbench& wb, bool emptyText) {
    SearchState& s = st(wb);
    s.SrchIX = 1;
    if (emptyText)
        s.form.LMssg.setText(QStringLiteral("TextBox   None Character"));
    s.form.requestFocus(SearchForm::Focus::FindBox);
}

void addToLists(Workbench& wb, const QString& find, bool withReplacement) {
    SearchForm& form = st(wb).form;
    bool changed = form.list(SearchForm::FindBox).add(find);
    if (withReplacement)
        changed = form.list(SearchForm::ReplaceBox).add(form.replaceText()) || changed;
    if (changed)
        form.listsChanged();
}

void showHit(Workbench& wb, qsizetype hit, bool wrapped) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    if (!wrapped)
        f.Lbl[4].setText(intText(s.FndChLn) + QStringLiteral("[Chrctr] ") + s.FndChShw);
    if (s.FndSrch > 0)
        s.BackFChN = s.FndSrch;
    s.FndSrch = hit;
    s.FChN = hit + 1;
    moveCursorTo(wb, hit);
    ++s.FndCnt;
    QString msg = intText(hit) + kFour + intText(s.FndCnt) + QStringLiteral(" Pieces Search");
    if (hit == s.ChNCrPt)
        msg += QStringLiteral("    CriteraPosition");
    f.Lbl[2].setText(msg);
    s.form.LMssg.setText(msg);
}

// ChTrFnd: the next hit in the area from where the sweep stands, the summary and the wrap
// to the area start at its end, or the message that there is none.
void ChTrFnd(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    const QString& all = f.T32All;
    const qsizetype n = all.size();
    const int64_t saved = cursorCharacter(wb);
    const Qt::CaseSensitivity cs = caseOf(s.StrCmpSw);
    const qsizetype base = std::clamp<qsizetype>(s.ChNCrPt, 1, std::max<qsizetype>(n, 1));
    const qsizetype limit = std::max<qsizetype>(std::min<qsizetype>(s.SrRrArLmtChN, n), base);
    const qsizetype areaStart = s.ChNZPM == 1 ? base : 1;
    // The text was edited since the last hit and it lies past the end: a new sweep.
    if (s.FndCnt > 0 && s.FndSrch > n)
        s.FndCnt = 0;
    qsizetype from = s.FndCnt > 0 ? s.FndSrch + 1 : areaStart;
    bool wrapped = false;
    // In the front area only hits that start at or before the base count.
    const QStringView hay = s.ChNZPM == -1 ? QStringView(all).left(std::min<qsizetype>(n, base - 1 + s.FndChr.size()))
                                           : QStringView(all);
    for (;;) {
        const qsizetype at = findFrom(hay, s.FndChr, from - 1, cs);
        const qsizetype hit = at < 0 ? 0 : at + 1;
        const bool inArea = hit > 0 && (s.ChNZPM == -1 ? hit <= base : s.ChNZPM == 1 ? hit <= limit : true);
        if (inArea) {
            showHit(wb, hit, wrapped);
            break;
        }
        const QString shown = u'[' + intText(s.FndChLn) + QStringLiteral("] ") + s.FndChShw;
        if (s.FndCnt > 0) {
            // The end of the area after hits: the summary, and the sweep starts again.
            const QString summary = intText(s.FndSrch) + QStringLiteral("    合計 ") + intText(s.FndCnt) +
                                    QStringLiteral(" Pieces Search   ") + shown;
            f.Lbl[3].setText(summary);
            f.Lbl[4].setText(summary);
            s.form.LMssg.setText(summary);
            s.FndCnt = 0;
            from = areaStart;
            wrapped = true;
            continue;
        }
        const QString none = s.ChNZPM == -1 ? QStringLiteral("None   MostFront ->    CriteraPosition <-   Search")
                             : s.ChNZPM == 1 ? QStringLiteral("None   CriteraPosition ->    MostRear <-   Search")
                                             : QStringLiteral("None   MostFront ->    MostRear <-   Search");
        f.Lbl[2].setText(none);
        s.form.LMssg.setText(none);
        moveCursorTo(wb, saved);
        f.Lbl[3].setText(!s.RplcSmmry.isEmpty() && s.FndTxtCh == s.CFndTxtBx ? s.RplcSmmry : QString());
        break;
    }
    refreshLabels(wb);
    updateCursorDisplay(wb);
}

bool searchStep(Workbench& wb, const QString& text) {
    SearchState& s = st(wb);
    SrchLblShwON(wb);
    const bool emptyText = wholeText(wb).isEmpty();
    if (text.isEmpty() || emptyText) {
        nothingToSearch(wb, emptyText);
        return false;
    }
    addToLists(wb, text, s.form.replaceForm());
    if (!ChrTrShw(wb, text)) {
        nothingToSearch(wb, false);
        return false;
    }
    s.SrchIX = 0;
    ChTrFnd(wb);
    return true;
}

void setCounts0(SearchState& s) {
    s.FndCnt = 0;
    s.RplcCnt = 0;
}

void showWindow(Workbench& wb, bool visible) {
    SearchState& s = st(wb);
    s.FSrchVsbl = visible ? 1 : 0;
    s.form.visibilityMayHaveChanged();
}

// The start state of a window that was not in use.
void FSrchLoad(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    s.SrchSw = 1;
    s.ChNZPM = 0;
    s.StrCmpSw = 0;
    setCounts0(s);
    s.FChN = 1;
    s.BackFChN = 1;
    s.L7Cptn = QStringLiteral("AllArea");
    s.L8Cptn = QStringLiteral("Distinct Chrctr");
    f.Lbl[7].clear();
    f.Lbl[8].clear();
    if (f.PgON <= 0)
        wb.m.StopSw = 0;
    s.form.setCaption(QStringLiteral("Search"));
    s.form.listsChanged();
}

QString searchCaption(const SearchState& s) {
    if (s.form.replaceForm())
        return QStringLiteral("Replace");
    return s.SrchSw == 2 ? QStringLiteral("CodeSearch") : QStringLiteral("Search");
}

void setForm(Workbench& wb, bool replaceForm) {
    SearchState& s = st(wb);
    s.form.setReplaceForm(replaceForm);
    s.form.setCaption(searchCaption(s));
    s.RplcON = replaceForm ? 1 : 0;
    SrchLblShwON(wb);
}
}  // namespace

bool FndChPg(Workbench& wb, const QString& text, SearchFrom from) {
    SearchState& s = st(wb);
    if (s.FndON)
        return false;
    s.FndON = 1;
    s.SrchF3 = from == SearchFrom::F3 ? 1 : 0;
    bool ran = false;
    try {
        ran = searchStep(wb, text);
    } catch (...) {
        reportCurrentException(wb, kFndChPg);
    }
    endSearchRun(wb);
    return ran;
}

bool searchNext(Workbench& wb, SearchFrom from) {
    return FndChPg(wb, st(wb).form.findText(), from);
}

qsizetype countInArea(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    s.form.LMssg.clear();
    const QString& all = wholeText(wb);
    const QString text = s.form.findText();
    if (text.isEmpty() || all.isEmpty() || !ChrTrShw(wb, text)) {
        nothingToSearch(wb, all.isEmpty());
        return -1;
    }
    const SearchArea area = searchArea(s.ChNZPM, s.ChNCrPt, s.SrRrArLmtChN, all.size());
    s.LMssgCptn = area.caption;
    const qsizetype count =
        countHits(QStringView(all).mid(area.start, area.end - area.start), s.FndChr, caseOf(s.StrCmpSw));
    s.form.LMssg.setText(s.FndChShw + kFour + intText(count) + QStringLiteral(" Pieces"));
    return count;
}

bool RplcTr(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    if (s.RplcON != 1 || f.PgON > 0 || s.FndON)
        return false;
    const QString text = s.form.findText();
    const PreparedSearch p = prepareSearch(text, s.SrchSw == 2);
    if (p.find.isEmpty())
        return false;
    const QString with = s.form.replaceText();
    if (with != s.RplcTxtCh || text != s.FndTxtCh)
        s.RplcCnt = 0;
    s.FndTxtCh = text;
    s.RplcTxtCh = with;
    try {
        const QString& all = wholeText(wb);
        const qsizetype at = f.T32BfrLen + f.TFX->selStart();
        const qsizetype length = f.TFX->selLength() > 0 ? f.TFX->selLength() : p.find.size();
        if (at + length > all.size() ||
            QStringView(all).mid(at, length).compare(p.find, caseOf(s.StrCmpSw)) != 0)
            return false;
        if (!putWholeText(wb, splice(all, at, at + length, with)))
            return false;
        moveCursorTo(wb, at + 1);
        ++s.RplcCnt;
        s.RplcSmmry = intText(at + 1) + kFour + intText(s.RplcCnt) + QStringLiteral(" Pieces Replace  ") + p.shown;
        f.Lbl[3].setText(s.RplcSmmry);
        updateCursorDisplay(wb);
        return true;
    } catch (...) {
        reportCurrentException(wb, kRplcTr);
    }
    return false;
}

void ReplaceButton_Click(Workbench& wb) {
    SearchForm& form = st(wb).form;
    addToLists(wb, form.findText(), true);
    RplcTr(wb);
    form.requestFocus(SearchForm::Focus::NextButton);
}

bool RplcAllTr(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    if (!s.form.replaceForm() || wb.m.BsySw != 0)
        return false;
    wb.m.BsySw = 1;
    bool done = false;
    try {
        const QString text = s.form.findText();
        const QString with = s.form.replaceText();
        addToLists(wb, text, true);
        s.form.LMssg.clear();
        const QString& all = wholeText(wb);
        if (text.isEmpty() || all.isEmpty() || !ChrTrShw(wb, text)) {
            nothingToSearch(wb, all.isEmpty());
        } else {
            const SearchArea area = searchArea(s.ChNZPM, s.ChNCrPt, s.SrRrArLmtChN, all.size());
            s.LMssgCptn = area.caption;
            // The count and the replacement in one pass over the area.
            qsizetype count = 0;
            const QString replaced = replaceHits(QStringView(all).mid(area.start, area.end - area.start), s.FndChr,
                                                 with, caseOf(s.StrCmpSw), &count);
            if (count == 0) {
                s.form.LMssg.setText(s.FndChShw + kFour + QStringLiteral("0 Pieces"));
            } else {
                const bool whole = area.start == 0 && area.end == all.size();
                if (putWholeText(wb, whole ? replaced : splice(all, area.start, area.end, replaced))) {
                    s.form.LMssg.setText(area.caption + QStringLiteral(" Replace    ") + s.FndChShw);
                    moveCursorTo(wb, s.ChNCrPt);
                    setCounts0(s);
                    s.form.requestFocus(SearchForm::Focus::FindBox);
                    updateCursorDisplay(wb);
                    done = true;
                }
            }
        }
    } catch (...) {
        reportCurrentException(wb, kRplcAllTr);
    }
    wb.m.BsySw = 0;
    return done;
}

void setSearchArea(Workbench& wb, int chNZPM) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    s.ChNZPM = int16_t(chNZPM == -1 || chNZPM == 1 ? chNZPM : 0);
    s.L7Cptn = s.ChNZPM == -1 ? QStringLiteral("FrontArea") : s.ChNZPM == 1 ? QStringLiteral("RearArea")
                                                                            : QStringLiteral("AllArea");
    s.FndCnt = 0;
    if (s.SrchLblShwSw == 1)
        f.Lbl[7].setText(s.L7Cptn);
    s.form.listsChanged();
}

void nextSearchArea(Workbench& wb) {
    const int a = st(wb).ChNZPM;
    setSearchArea(wb, a == 0 ? -1 : a == -1 ? 1 : 0);
}

void setSearchCase(Workbench& wb, int strCmpSw) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    s.StrCmpSw = strCmpSw == 1 ? 1 : 0;
    s.L8Cptn = s.StrCmpSw == 1 ? QStringLiteral("Same Chrctr") : QStringLiteral("Distinct Chrctr");
    s.FndCnt = 0;
    if (s.SrchLblShwSw == 1)
        f.Lbl[8].setText(s.L8Cptn);
    s.form.listsChanged();
}

void toggleSearchCase(Workbench& wb) { setSearchCase(wb, st(wb).StrCmpSw == 1 ? 0 : 1); }

void toggleReplaceMode(Workbench& wb) {
    SearchState& s = st(wb);
    s.RplcON = s.RplcON == 1 ? 0 : 1;
    SrchLblShwON(wb);
}

void setBaseToCursor(Workbench& wb) {
    SearchState& s = st(wb);
    const qsizetype n = wholeText(wb).size();
    setCounts0(s);
    s.ChNCrPt = std::clamp<int64_t>(cursorCharacter(wb), 1, std::max<qsizetype>(n, 1));
    SrchLblShwON(wb);
}

void resetBase(Workbench& wb) {
    SearchState& s = st(wb);
    setCounts0(s);
    s.ChNCrPt = 1;
    SrchLblShwON(wb);
}

void setLimitToCursor(Workbench& wb) {
    SearchState& s = st(wb);
    const qsizetype n = wholeText(wb).size();
    setCounts0(s);
    s.SrRrArLmtChN = std::min<int64_t>(cursorCharacter(wb), n);
    s.SrRrArLmtSw = 1;
    SrchLblShwON(wb);
}

void resetLimit(Workbench& wb) {
    SearchState& s = st(wb);
    const qsizetype n = wholeText(wb).size();
    setCounts0(s);
    s.SrRrArLmtSw = 0;
    s.SrRrArLmtChN = n;
    SrchLblShwON(wb);
}

void cursorToBase(Workbench& wb) {
    moveCursorTo(wb, st(wb).ChNCrPt);
    updateCursorDisplay(wb);
}

void cursorToLimit(Workbench& wb) {
    moveCursorTo(wb, st(wb).SrRrArLmtChN);
    updateCursorDisplay(wb);
}

void cursorToPreviousHit(Workbench& wb) {
    moveCursorTo(wb, st(wb).BackFChN);
    updateCursorDisplay(wb);
}

void searchFromAreaStart(Workbench& wb) {
    st(wb).FndCnt = 0;
    if (searchNext(wb, SearchFrom::F3))
        showWindow(wb, false);
}

void openSearchWindow(Workbench& wb, bool replaceForm) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    if (s.FSrchEnbl == 0)
        FSrchLoad(wb);
    setForm(wb, replaceForm);
    if (s.FSrchEnbl == 0 || s.FSrchVsbl == 0) {
        const QString initial = initialSearchText(f.TFX->text(), f.TFX->selStart(), f.TFX->selLength());
        s.form.setFindText(initial);
        if (s.form.list(SearchForm::FindBox).add(initial))
            s.form.listsChanged();
        f.LstFrm = QStringLiteral("FSrch");
        s.FndCnt = 0;
        f.Lbl[4].clear();
        f.Lbl[7].setText(s.L7Cptn);
        f.Lbl[8].setText(s.L8Cptn);
        f.Lbl[2].setText(replaceForm ? QStringLiteral("Replace Mode --> Ctrl + R")
                                     : QStringLiteral("F3 --> Search ( CalculateWindow )"));
        s.FSrchEnbl = 1;
        showWindow(wb, true);
    }
    s.form.requestFocus(SearchForm::Focus::FindBox);
}

void switchSearchForm(Workbench& wb) {
    setForm(wb, !st(wb).form.replaceForm());
    st(wb).form.requestFocus(SearchForm::Focus::FindBox);
}

void FSrchReShow(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    f.LstFrm = QStringLiteral("FSrch");
    if (s.FSrchEnbl != 1)
        return;
    if (s.form.replaceForm()) {
        if (f.PgON > 0) {
            f.Lbl[2].setText(QStringLiteral("Program End Need"));
            f.Lbl[4].setText(QStringLiteral("Program End Need"));
            return;
        }
        s.RplcON = 1;
        f.Lbl[9].setText(QStringLiteral("Replace"));
    }
    if (s.SrchLblShwSw != 1)
        SrchLblShwON(wb);
    showWindow(wb, true);
    s.form.requestFocus(SearchForm::Focus::FindBox);
}

void hideSearchWindow(Workbench& wb) {
    showWindow(wb, false);
    wb.f.TFX->setFocus();
}

void cancelSearchWindow(Workbench& wb) {
    FMain& f = wb.f;
    SearchState& s = f.FSrch;
    SrchLblShwOFF(wb);
    if (s.RplcON == 1)
        s.RplcON = 2;
    s.form.LMssg.clear();
    s.form.LMsg2.clear();
    f.Lbl[2].clear();
    f.Lbl[3].clear();
    f.Lbl[4].clear();
    hideSearchWindow(wb);
}

void closeSearchWindow(Workbench& wb) {
    FMain& f = wb.f;
    if (f.FSrch.FSrchEnbl == 0)
        return;
    cancelSearchWindow(wb);
    f.FSrch.FSrchEnbl = 0;
    f.FSrch.form.visibilityMayHaveChanged();
    // The tool window used last is now the database window when it is in use.
    if (f.LstFrm == u"FSrch" || f.LstFrm.isEmpty())
        f.LstFrm = f.FDtBsEnbl == 1 ? QStringLiteral("FDtBs") : QString();
}

void toggleCodeSearch(Workbench& wb) {
    SearchState& s = st(wb);
    s.SrchSw = s.SrchSw == 2 ? 1 : 2;
    s.FndCnt = 0;
    s.form.setCaption(s.SrchSw == 2 ? QStringLiteral("CodeSearch") : QStringLiteral("Search"));
}

void searchTextEdited(Workbench& wb, const QString& text) {
    SearchState& s = st(wb);
    s.form.setFindText(text);
    s.FndCnt = 0;
}

int16_t FSrchStrtINI(Workbench& wb) {
    const int16_t before = wb.m.BsySw;
    if (wb.f.PgON <= 0) {
        clearShownError(wb);
        wb.m.StopSw = 0;
    }
    wb.m.BsySw = 1;
    return before;
}

void CharactersSearch_Click(Workbench& wb) { openSearchWindow(wb, false); }

void Replace_Click(Workbench& wb) { openSearchWindow(wb, true); }

void NextSearch_Click(Workbench& wb) {
    if (st(wb).FSrchEnbl != 1) {
        openSearchWindow(wb, false);
        return;
    }
    if (searchNext(wb, SearchFrom::F3))
        showWindow(wb, false);
}

void CursorReplace_Click(Workbench& wb) { RplcTr(wb); }
