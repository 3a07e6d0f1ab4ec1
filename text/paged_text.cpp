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

// The boundaries of T32All, recomputed when the text changed since they were found.
const std::vector<qsizetype>& cuts(Workbench& wb) {
    FMain& f = wb.f;
    if (f.T32Cut.empty() || f.T32Cut.back() != f.T32All.size())
        f.T32Cut = pageCuts(f.T32All, pageLength(wb));
    return f.T32Cut;
}

// Puts page k (1-based, in range) of T32All into TFX; the text-changed mark is kept.
void showCut(Workbench& wb, int k) {
    FMain& f = wb.f;
    const std::vector<qsizetype>& c = cuts(wb);
    const int count = int(c.size()) - 1;
    const qsizetype total = f.T32All.size();
    const int L = pageLength(wb);
    const bool changed = f.TFX->isModified();
    const bool edited = f.TFX->isEdited();
    f.T32Len = double(total);
    f.T32PgCnt = count;
    if (count <= 1) {
        f.T32PgNo = total == 0 ? -1 : 0;
        f.T32BfrLen = 0;
        f.T32AftPt = total;
        f.T32StSh = f.T32EnSh = 0;
        f.TFX->setText(f.T32All);
    } else {
        f.T32PgNo = k;
        f.T32BfrLen = c[size_t(k - 1)];
        f.T32AftPt = c[size_t(k)];
        f.T32StSh = int32_t(qsizetype(L) * (k - 1) - c[size_t(k - 1)]);
        f.T32EnSh = k == count ? 0 : int32_t(qsizetype(L) * k - c[size_t(k)]);
        f.TFX->setText(f.T32All.mid(f.T32BfrLen, f.T32AftPt - f.T32BfrLen));
    }
    f.TFX->setModified(changed);
    f.TFX->setEdited(edited);
    f.CrsrTxtStLnN = -1;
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

void rebuildWholeText(Workbench& wb) {
    FMain& f = wb.f;
    const QString page = f.TFX->text();
    const QStringView shown = QStringView(f.T32All).mid(f.T32BfrLen, f.T32AftPt - f.T32BfrLen);
    if (page.size() == shown.size() && page == shown)
        return;
    QString all;
    all.reserve(f.T32BfrLen + page.size() + (f.T32All.size() - f.T32AftPt));
    all.append(QStringView(f.T32All).left(f.T32BfrLen));
    all.append(page);
    all.append(QStringView(f.T32All).mid(f.T32AftPt));
    f.T32AftPt = f.T32BfrLen + page.size();
    f.T32All = std::move(all);
    f.T32Len = double(f.T32All.size());
    f.T32Cut.clear();
    ++f.T32Rebuilds;
}

QString wholeProgramText(Workbench& wb) {
    rebuildWholeText(wb);
    return wb.f.T32All;
}

void setWholeProgramText(Workbench& wb, const QString& text) {
    FMain& f = wb.f;
    try {
        f.T32All = toCrLf(text);
        f.T32BfrLen = 0;
        f.T32AftPt = 0;
        f.T32Cut.clear();
    } catch (...) {
        reportPagingFailure(wb, kProcK01);
        return;
    }
    Txt32K01Rc(wb);
}

void Txt32K01Rc(Workbench& wb) {
    try {
        wb.f.T32Cut.clear();
        showCut(wb, 1);
    } catch (...) {
        reportPagingFailure(wb, kProcK01);
    }
}

void Txt32KRc(Workbench& wb, int mode) {
    FMain& f = wb.f;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    int k = 1;
    try {
        if (mode != 1)
            rebuildWholeText(wb);
        f.T32Cut.clear();
        const int count = int(cuts(wb).size()) - 1;
        k = std::clamp<int>(f.T32PgNo, 1, std::max(count, 1));
        showCut(wb, k);
        updateCursorDisplay(wb);
    } catch (...) {
        reportPagingFailure(wb, k == 1 ? kProcK01 : kProcK);
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
}

void Txt32KRcCrsr(Workbench& wb) {
    Txt32KRc(wb, 0);
    updateCursorDisplay(wb);
}

void repage(Workbench& wb) {
    const int32_t at = cursorCharacter(wb);
    rebuildWholeText(wb);
    wb.f.T32PgNo = std::max(wb.f.T32PgNo, 1);
    Txt32KRc(wb, 1);
    placeCursor(wb, at);
}

void showPage(Workbench& wb, int page) {
    wb.f.T32PgNo = std::max(page, 1);
    Txt32KRc(wb, 0);
}

int32_t cursorCharacter(Workbench& wb) {
    return int32_t(std::min<qsizetype>(wb.f.T32BfrLen + wb.f.TFX->selStart() + 1, INT32_MAX));
}

void placeCursor(Workbench& wb, int64_t n) {
    FMain& f = wb.f;
    try {
        rebuildWholeText(wb);
        const qsizetype index = std::clamp<int64_t>(n - 1, 0, f.T32All.size());
        if (f.T32PgNo >= 1) {
            const int k = pageOfIndex(cuts(wb), index);
            if (k != f.T32PgNo) {
                f.T32PgNo = k;
                Txt32KRc(wb, 1);
            }
        }
        f.TFX->setSelStart(int(index - f.T32BfrLen));
    } catch (...) {
        f.TFX->setSelStart(int(std::clamp<int64_t>(n - 1 - f.T32BfrLen, 0, f.TFX->length())));
    }
}
