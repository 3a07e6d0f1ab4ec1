// The size prompts: modes, prompt texts, limits, the value stored and the preset applied.
#include "core/size_prompts.h"
#include "core/frame_size.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include <algorithm>
#include <cmath>

namespace {
// Runs the size prompts from one table, kPrompts, which ties a mode to its prompt text, setting,
// limits and preset. openSizePrompt registers the modes and shows the current value; the text
// entered comes back through enterSize, which has sizePromptValue limit it, stores it in
// settings.cur and calls FrmSz with the preset. Limit selects how a number is forced into range.
// sharePromptMode and allowancePromptMode choose a mode from WndSt for the caller to open.
enum class Limit { Range, ScreenMode, Allowance };
constexpr int kPresetByWndSt = -1;   // Reduced while WndSt is Reduced, else Standard

// The member pointer lets one code path read and write whichever setting a row names; preset is
// the number handed to FrmSz.
struct SizePrompt {
    const char* mode;
    const char* prompt;
    double SettingValues::*value;
    Limit limit;
    double low, high;
    int preset;
};

#define SHARE_TAIL "   Ctrl+Shift + MessageColumn(MiddleLeft) LeftClick -->  TextPicture Size Adjust"
// The limits quoted in a prompt text are separate from low and high, so change them together. The
// ScreenMode row is limited by constants in sizePromptValue, and editing its 0.2 and 5.99 here has
// no effect on the stored value.
const SizePrompt kPrompts[] = {
    {"SzSmall", "0.2<= Reduced Size <=0.99  ( OFF --> EscKey )", &SettingValues::SmlSz, Limit::Range, 0.2, 0.99, 5},
    {"SzScrMd", "0.2<= Standard Size <=5.99  ( OFF --> EscKey )", &SettingValues::ScrMd, Limit::ScreenMode, 0.2, 5.99, 0},
    {"SzXYRt", "0.25<= Height Width <=5   ( OFF --> EscKey )", &SettingValues::WndXY, Limit::Range, 0.25, 5,
     kPresetByWndSt},
    {"SzRtSml", "0.05<= Reduced Size <=0.95  ( OFF -->  EscKey )", &SettingValues::TPSzS, Limit::Range, 0.05, 0.95, 5},
    {"SzRtStn", "0.05<= Standard Size <=0.95  ( OFF --> EscKey )" SHARE_TAIL, &SettingValues::TPSz0, Limit::Range,
     0.05, 0.95, 0},
    {"SzRtLrg", "0.05<= Max Size <=0.95  ( OFF --> EscKey )" SHARE_TAIL, &SettingValues::TPSzL, Limit::Range, 0.05,
     0.95, 2},
    {"SzRtPctr", "0.05<= Picture Max <=0.95  ( OFF --> EscKey )" SHARE_TAIL, &SettingValues::TPSzP, Limit::Range,
     0.05, 0.95, 3},
    {"SzRtTxt", "0.05<= Text Max <=0.95  ( OFF --> EscKey )" SHARE_TAIL, &SettingValues::TPSzT, Limit::Range, 0.05,
     0.95, 4},
    {"SzVrTPAj", "-15 <= Text+Pichr Size Ajast  <= 15  ( OFF -->  EscKey )", &SettingValues::TPVSA, Limit::Allowance,
     -15, 15, 0},
    {"SzMxTPAj", "-15 <= Text+Pichr Size Ajast  <= 15  ( OFF -->  EscKey )", &SettingValues::TPMSA, Limit::Allowance,
     -15, 15, 2},
};
#undef SHARE_TAIL

const SizePrompt* findPrompt(const QString& mode) {
    for (const SizePrompt& p : kPrompts)
        if (mode == QLatin1String(p.mode))
            return &p;
    return nullptr;
}

void enterSize(Workbench& wb, const QString& mode, const QString& text) {
    const SizePrompt* p = findPrompt(mode);
    double value = 0;
    if (!p || !sizePromptValue(mode, text, value))
        return;
    // Stored before FrmSz runs, so the new value is in place when the preset is applied. Only the
    // current copy changes, not ini.
    wb.settings.cur.*(p->value) = value;
    const int preset = p->preset == kPresetByWndSt ? (wb.settings.cur.WndSt == 5 ? 5 : 0) : p->preset;
    FrmSz(wb, preset, false);
}
}  // namespace

bool sizePromptValue(const QString& mode, const QString& text, double& value) {
    const SizePrompt* p = findPrompt(mode);
    if (!p)
        return false;
    double v = leadingNumber(text);
    // On failure the caller's value is left as it was, and enterSize then neither stores nor
    // resizes.
    if (std::isnan(v))
        return false;
    // A minus sign is ignored except for allowances, whose range goes below zero: -0.5 in SzSmall
    // stores 0.5.
    if (p->limit != Limit::Allowance)
        v = std::fabs(v);
    if (std::isinf(v))
        v = std::copysign(1e300, v);
    if (p->limit == Limit::ScreenMode) {
        // The fractional part is limited before the whole part: 7.3 gives 5.3, 3.1 gives 3.2.
        const double whole = std::floor(v);
        const double fraction = std::clamp(v - whole, 0.2, 0.99);
        v = std::min(whole, 5.0) + fraction;
    } else {
        v = std::clamp(v, p->low, p->high);
    }
    value = v;
    return true;
}

void registerSizePrompts(Workbench& wb) {
    PromptBox& box = wb.f.TInput;
    for (const SizePrompt& p : kPrompts) {
        const QString mode = QString::fromLatin1(p.mode);
        const PromptMode* known = box.mode(mode);
        // Only a mode that already has an enter handler is skipped, so repeated calls are harmless
        // and a mode known without a handler still gets one.
        if (known && known->enter)
            continue;
        box.registerMode(mode, PromptMode{QString(), [mode](Workbench& w, const QString& text) { enterSize(w, mode, text); },
                                          nullptr});
    }
}

// A mode without a table row opens nothing, which covers the empty mode the two choosers below can
// return.
void openSizePrompt(Workbench& wb, const QString& mode) {
    const SizePrompt* p = findPrompt(mode);
    if (!p)
        return;
    registerSizePrompts(wb);
    const double current = wb.settings.cur.*(p->value);
    // An allowance of 15 is the automatic one; the prompt offers 4 instead.
    const double shown = p->limit == Limit::Allowance && current == 15 ? 4 : current;
    openPrompt(wb, mode, numText(shown), QString::fromLatin1(p->prompt), 585);
}

// Each mode returned has the same preset in kPrompts as the WndSt it is chosen for, so entering a
// share keeps that preset.
QString sharePromptMode(const Workbench& wb) {
    switch (wb.settings.cur.WndSt) {
    case 5: return QStringLiteral("SzRtSml");
    case 0: return QStringLiteral("SzRtStn");
    case 2: return QStringLiteral("SzRtLrg");
    case 3: return QStringLiteral("SzRtPctr");
    case 4: return QStringLiteral("SzRtTxt");
    default: return QString();
    }
}

QString allowancePromptMode(const Workbench& wb) {
    const int st = wb.settings.cur.WndSt;
    // Two modes serve five presets: a value entered while WndSt is 5 applies preset 0, and one
    // entered at 3 or 4 applies preset 2.
    if (st == 0 || st == 5)
        return QStringLiteral("SzVrTPAj");
    if (st >= 2 && st <= 4)
        return QStringLiteral("SzMxTPAj");
    return QString();
}
