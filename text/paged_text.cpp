// The paged program text: the page cut, showing a page of T32All in TFX, rebuilding T32All
// from an edited page, and the caret as a position of the whole text.
#include "text/paged_text.h"
#include "core/cursor_display.h"
#include "core/errors.h"
#include "core/workbench.h"
#include "search/search_state.h"
#include <algorithm>
#include <new>

namespace {
const QString kProcK01 = QStringLiteral("Txt32K01Rc");
const QString kProcK = QStringLiteral("Txt32KRc");

int pageLength(const Workbench& wb) { return wb.settings.cur.TxtEx; }

// The boundaries of T32All, recomputed when the text or the page length changed since they
// were found (every change of T32All clears them).
const std::vector<qsizetype>& cuts(Workbench& wb) {
    FMain& f = wb.f;
    const int L = pageLength(wb);
    if (f.T32Cut.empty() || f.T32Cut.back() != f.T32All.size() || f.T32CutL != L) {
        f.T32CutRows = {0};
        f.T32Cut = pageCuts(f.T32All, L);
        f.T32CutL = L;
    }
    return f.T32Cut;
}

// The rows before page k (1-based) of T32All: its line ends before the page, counted once
// for each boundary and kept with the boundaries.
int64_t rowsBefore(Workbench& wb, int k) {
    FMain& f = wb.f;
    const std::vector<qsizetype>& c = cuts(wb);
    std::vector<int64_t>& rows = f.T32CutRows;
    if (rows.empty())
        rows.push_back(0);
    // Pages never split a CR LF, so the counts of the pages add up to the count of the whole.
    while (rows.size() < size_t(k)) {
        const size_t i = rows.size();
        rows.push_back(rows.back() + lineEnds(QStringView(f.T32All).mid(c[i - 1], c[i] - c[i - 1])));
    }
    return rows[size_t(k - 1)];
}

// A whole text longer than the paging may hold is treated as the allocation that fails.
void checkWholeSize(const Workbench& wb, qsizetype chars) {
    if (chars > wb.f.T32Max)
        throw std::bad_alloc();
}

// Puts page k (1-based, in range) of T32All into TFX; the text-changed mark is kept. What
// can fail comes before the first change.
void showCut(Workbench& wb, int k) {
    FMain& f = wb.f;
    checkWholeSize(wb, f.T32All.size());
    const std::vector<qsizetype>& c = cuts(wb);
    const int count = int(c.size()) - 1;
    const qsizetype total = f.T32All.size();
    const int L = pageLength(wb);
    const bool paged = count > 1;
    const qsizetype from = paged ? c[size_t(k - 1)] : 0;
    const qsizetype to = paged ? c[size_t(k)] : total;
    const QString page = paged ? f.T32All.mid(from, to - from) : f.T32All;
    const int64_t rowsAbove = paged && k > 1 ? rowsBefore(wb, k) : 0;
    const bool changed = f.TFX->isModified();
    const bool edited = f.TFX->isEdited();
    f.T32Len = double(total);
    f.T32PgCnt = count;
    f.T32PgNo = paged ? k : total == 0 ? -1 : 0;
    f.T32BfrLen = from;
    f.T32AftPt = to;
    f.T32StSh = paged ? int32_t(qsizetype(L) * (k - 1) - from) : 0;
    f.T32EnSh = paged && k < count ? int32_t(qsizetype(L) * k - to) : 0;
    f.TFX->setText(page);
    f.TFX->setModified(changed);
    f.TFX->setEdited(edited);
    f.CrsrTxtStLnN = int32_t(std::min<int64_t>(1 + rowsAbove, INT32_MAX));
    followTextLength(wb, total);
}

void reportPagingFailure(Workbench& wb, const QString& procedure) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        reportError(wb, procedure, QStringLiteral("  (TxtEx を少なくする)"), QStringLiteral("ErMsg"));
    } catch (...) {
        reportCurrentException(wb, procedure);
    }
}
}  // namespace

std::vector<qsizetype> pageCuts(QStringView t, int L) {
    const qsizetype total = t.size();
    std::vector<qsizetype> out{0};
    if (L >= 1 && total > L) {
        const qsizetype n = (total + L - 1) / L;
        out.reserve(size_t(n) + 1);
        for (qsizetype k = 1; k < n; ++k) {
            const qsizetype nominal = qsizetype(L) * k;   // the page ends after this many characters
            const qsizetype low = std::max(nominal - 201, out.back());
            qsizetype cut = -1;
            for (qsizetype i = nominal - 1; i >= low; --i) {
                if (t[i] == u'\r') {
                    cut = i + 1;
                    if (cut < total && t[cut] == u'\n')
                        ++cut;
                    break;
                }
            }
            if (cut < 0) {
                cut = nominal;
                if (t[nominal - 1].isHighSurrogate() && t[nominal].isLowSurrogate() && nominal - 1 > out.back())
                    --cut;
            }
            out.push_back(cut);
        }
    }
    out.push_back(total);
    return out;
}

int pageOfIndex(const std::vector<qsizetype>& c, qsizetype index) {
    const int count = int(c.size()) - 1;
    const int k = int(std::upper_bound(c.begin(), c.end(), index) - c.begin());
    return std::clamp(k, 1, std::max(count, 1));
}

namespace {
// Rebuilds T32All from the edited page; throws (and changes nothing) when it cannot.
void rebuild(Workbench& wb) {
    FMain& f = wb.f;
    const QString page = f.TFX->text();
    const QStringView shown = QStringView(f.T32All).mid(f.T32BfrLen, f.T32AftPt - f.T32BfrLen);
    if (page.size() == shown.size() && page == shown)
        return;
    checkWholeSize(wb, f.T32BfrLen + page.size() + (f.T32All.size() - f.T32AftPt));
    // In place: the page's range is replaced and only the text after it moves. The whole
    // text is copied only while something else shares it (the file's format, a run).
    f.T32All.replace(f.T32BfrLen, f.T32AftPt - f.T32BfrLen, page);
    f.T32AftPt = f.T32BfrLen + page.size();
    f.T32Len = double(f.T32All.size());
    f.T32Cut.clear();
    ++f.T32Rebuilds;
}

// Txt32K01Rc; false when it failed (reported).
bool showFirstPage(Workbench& wb) {
    try {
        wb.f.T32Cut.clear();
        showCut(wb, 1);
        return true;
    } catch (...) {
        reportPagingFailure(wb, kProcK01);
        return false;
    }
}

// Txt32KRc; false when it failed (reported unless `report` is false). A failed rebuild
// leaves the edited page in TFX.
bool showCurrentPage(Workbench& wb, int mode, bool report = true) {
    FMain& f = wb.f;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    int k = 0;   // 0 while rebuilding
    bool done = true;
    try {
        // Mode 1 takes T32All as the caller left it; after a rebuild the boundaries are known
        // to be current (a rebuild that changed the text cleared them).
        if (mode != 1)
            rebuild(wb);
        else
            f.T32Cut.clear();
        const int count = int(cuts(wb).size()) - 1;
        k = std::clamp<int>(f.T32PgNo, 1, std::max(count, 1));
        showCut(wb, k);
        updateCursorDisplay(wb);
    } catch (...) {
        if (report)
            reportPagingFailure(wb, k == 1 ? kProcK01 : kProcK);
        done = false;
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    return done;
}
}  // namespace

void rebuildWholeText(Workbench& wb) {
    try {
        rebuild(wb);
    } catch (...) {
        reportPagingFailure(wb, kProcK);
    }
}

QString wholeProgramText(Workbench& wb) {
    rebuildWholeText(wb);
    return wb.f.T32All;
}

bool setWholeProgramText(Workbench& wb, const QString& text, bool keepPage) {
    FMain& f = wb.f;
    try {
        checkWholeSize(wb, text.size());
        QString all = toCrLf(text);
        checkWholeSize(wb, all.size());
        // The box is emptied with the old text, so that a failure below leaves an empty page
        // of the new text rather than the old page over it.
        f.TFX->setText(QString());
        f.T32All = std::move(all);
        f.T32BfrLen = 0;
        f.T32AftPt = 0;
        f.T32Cut.clear();
    } catch (...) {
        reportPagingFailure(wb, kProcK01);
        return false;
    }
    return keepPage ? showCurrentPage(wb, 1) : showFirstPage(wb);
}

void Txt32K01Rc(Workbench& wb) { showFirstPage(wb); }

void Txt32KRc(Workbench& wb, int mode) { showCurrentPage(wb, mode); }

void Txt32KRcCrsr(Workbench& wb) {
    Txt32KRc(wb, 0);
    updateCursorDisplay(wb);
}

void repage(Workbench& wb) {
    const int32_t at = cursorCharacter(wb);
    try {
        rebuild(wb);
    } catch (...) {
        reportPagingFailure(wb, kProcK);
        return;
    }
    wb.f.T32PgNo = std::max(wb.f.T32PgNo, 1);
    Txt32KRc(wb, 1);
    placeCursor(wb, at);
}

void showPage(Workbench& wb, int page) {
    const int32_t was = wb.f.T32PgNo;
    wb.f.T32PgNo = std::max(page, 1);
    if (!showCurrentPage(wb, 0))
        wb.f.T32PgNo = was;
}

int32_t cursorCharacter(Workbench& wb) {
    return int32_t(std::min<qsizetype>(wb.f.T32BfrLen + wb.f.TFX->selStart() + 1, INT32_MAX));
}

void placeCursor(Workbench& wb, int64_t n) {
    FMain& f = wb.f;
    // No report from here: the error report itself places the caret. A failure keeps the
    // page (and its edits) and puts the caret on it.
    try {
        rebuild(wb);
        const qsizetype index = std::clamp<int64_t>(n - 1, 0, f.T32All.size());
        if (f.T32PgNo >= 1) {
            const int k = pageOfIndex(cuts(wb), index);
            if (k != f.T32PgNo) {
                const int32_t was = f.T32PgNo;
                f.T32PgNo = k;
                if (!showCurrentPage(wb, 1, false))
                    f.T32PgNo = was;
            }
        }
        f.TFX->setSelStart(int(index - f.T32BfrLen));
    } catch (...) {
        f.TFX->setSelStart(int(std::clamp<int64_t>(n - 1 - f.T32BfrLen, 0, f.TFX->length())));
    }
}
