// The prompt box model: the mode registry with the range hints of the known modes, and the
// common reactions (open, text change, mouse over, Esc, Enter, Tab) shared by every mode.
#include "core/prompt_box.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include <algorithm>
#include <cmath>

namespace {
// Runs the one prompt box that many commands share. openPrompt stores a mode name in TInputSw; the
// reactions to text, mouse, Enter and other keys look that name up in modes_ and use the hint or
// callback found there, and closePrompt clears the name. The hint table fills modes_ in the
// constructor, so a mode can have a hint but no callbacks, and each reaction tests for the
// callback before using it. Prompts, hints and confirmations share Lbl[2], where the latest text
// replaces the one before.
struct KnownHint {
    const char* mode;
    const char* hint;
};
// The hints of the modes whose owners are known; modes without a hint are left out.
const KnownHint kHints[] = {
    {"SzXYRt", "0.25 <=WndXY <=5"},
    {"SzScrMd", "0.2 <=ScrMd <=5.99"},
    {"SzSmall", "0.2 <=SmlSz <=0.99"},
    {"SzRtSml", "0.05 <=TPSzS <=0.95"},
    {"SzRtStn", "0.05 <=TPSz0 <=0.95"},
    {"SzRtLrg", "0.05 <=TPSzL <=0.95"},
    {"SzRtPctr", "0.05 <=TPSzP <=0.95"},
    {"SzRtTxt", "0.05 <=TPSzT <=0.95"},
    {"SzVrTPAj", "-15 <= TPVSA <= 15"},
    {"SzMxTPAj", "-15 <= TPMSA <= 15"},
    {"CrMvJ", "CursorMovement [ChrctrNumber]  -->  1~X, EnterKey"},
    {"CrMvG", "CursorMovement [LineNumber]  -->  1~X, EnterKey"},
    {"CrMvP", "CursorMovement [Page]  -->  1~X, EnterKey"},
    {"CRLFPt", "Every FixedCharacterNumber CRLF  -->  1~X, EnterKey"},
    {"CVSFldMv", "CVSFile ColumnMovement [ Movement Before, Movement Destination ]"},
    {"PctrLn", "Draw Line Size  [XY Axis , Graph]  1~1000[Pixel]"},
    {"AddPctrX", "ReducedMagnify  0.01 ~ 10 [tims]"},
    {"AddPctrShwEx", "Picture Area Delete  [Left,Down,Up,Right]"},
    {"AddPctrMvDf", "Picture MovementQuantity  1 ~ 100 [Pixel]"},
    {"PntrMvDf", "PointerMovementQuantity  1 ~ 200 [Pixel]"},
};

// "PctrLn": the axis and graph line widths of the plots, each 1..1000 pixels.
void enterLineWidths(Workbench& wb, const QString& text) {
    // Asking for two numbers gives a vector of exactly two, so both indexes exist. The text
    // "0,2000" is stored as 1 and 1000.
    const std::vector<double> n = promptNumbers(wb, text, 2);
    auto& s = wb.settings.cur;
    s.PXYSz = roundToInt(std::clamp(n[0], 1.0, 1000.0));
    s.PGrSz = roundToInt(std::clamp(n[1], 1.0, 1000.0));
    wb.f.Lbl[2].setText(QStringLiteral("PXYSz = ") + intText(s.PXYSz) + QStringLiteral(" ,  PGrSz = ") +
                        intText(s.PGrSz));
}

void selectAll(ITextBox* box) {
    box->setSelStart(0);
    box->setSelLength(box->length());
}
}  // namespace

PromptBox::PromptBox() {
    memBox.setVisible(false);
    toolTip = QStringLiteral(" Tabキーで計算ウィンドウ  Escキーでキャンセル ");
    for (const KnownHint& h : kHints)
        modes_[QString::fromLatin1(h.mode)].hint = QString::fromLatin1(h.hint);
    registerMode(QStringLiteral("PctrLn"), PromptMode{QString(), enterLineWidths, nullptr});
}

// Registering a name again replaces its callbacks as a set; those left out of the new mode are not
// kept from the old one.
void PromptBox::registerMode(const QString& name, PromptMode mode) {
    PromptMode& slot = modes_[name];
    // The old hint must be taken over before the slot is overwritten. For a new name the slot was
    // just created and its hint is empty.
    if (mode.hint.isEmpty())
        mode.hint = slot.hint;
    slot = std::move(mode);
}

// The pointer leads into modes_. It stays valid while other modes are added, but registering the
// same name again changes what it points to.
const PromptMode* PromptBox::mode(const QString& name) const {
    auto it = modes_.find(name);
    return it == modes_.end() ? nullptr : &it->second;
}

void openPrompt(Workbench& wb, const QString& mode, const QString& value, const QString& prompt, int width,
                PromptPlace place) {
    PromptBox& p = wb.f.TInput;
    // The mode is set before the text, so a change reaction set off by setText would already find
    // the new mode.
    p.TInputSw = mode;
    p.width = width;
    p.place = place;
    p.box->setVisible(true);
    p.box->setText(value);
    selectAll(p.box);
    p.box->setFocus();
    wb.f.Lbl[2].setText(prompt);
}

void closePrompt(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    p.box->setVisible(false);
    // The focus moves only to a visible TFX; otherwise it is not reassigned here.
    if (wb.f.TFX->isVisible())
        wb.f.TFX->setFocus();
    p.TInputSw.clear();
    wb.f.Lbl[2].clear();
}

void promptTextChanged(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    const QString text = p.box->text();
    // An emptied box keeps the last InputDX and does not call the mode.
    if (text.isEmpty())
        return;
    // The sign is dropped, so "-3" gives 3. This must come before the change callback, which gets
    // only the workbench and no number.
    p.InputDX = std::fabs(leadingNumber(text));
    const PromptMode* mode = p.mode(p.TInputSw);
    if (mode && mode->change)
        mode->change(wb);
}

void promptMouseOver(Workbench& wb) {
    const PromptMode* mode = wb.f.TInput.mode(wb.f.TInput.TInputSw);
    if (mode && !mode->hint.isEmpty())
        wb.f.Lbl[2].setText(mode->hint);
}

void promptClicked(Workbench& wb) {
    selectAll(wb.f.TInput.box);
    wb.f.TInput.box->setFocus();
}

void promptEscape(Workbench& wb) { closePrompt(wb); }

void promptEnter(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    FMain& f = wb.f;
    // A halted run, or a run whose timer waits, keeps its state: it resumes with F11 later.
    const bool runHeld = f.HLTON != u"0" || f.PgON == 2 || f.PgON == 3;
    // This reset comes before the test for an empty text, so Enter in an empty box also clears
    // PgON and StopSw unless a run is held.
    if (!runHeld) {
        f.PgON = 0;
        wb.m.StopSw = 0;
    }
    const QString text = p.box->text();
    if (text.isEmpty())
        return;
    // A copy, because the enter callback may close the box or open another mode, and either
    // changes TInputSw.
    const QString modeName = p.TInputSw;
    const PromptMode* mode = p.mode(modeName);
    if (mode && mode->enter)
        mode->enter(wb, text);
    // The text is selected again only if the callback left the same mode open, ready for the next
    // value. A box it closed or switched to another mode is left as it is.
    if (p.TInputSw == modeName && p.box->isVisible()) {
        selectAll(p.box);
        p.box->setFocus();
    }
}

void promptTab(Workbench& wb) {
    // The box stays open and keeps its mode; only the focus moves.
    if (wb.f.TFX->isVisible())
        wb.f.TFX->setFocus();
}

bool promptKey(Workbench& wb, int key) {
    const PromptMode* mode = wb.f.TInput.mode(wb.f.TInput.TInputSw);
    // The result is also false when no mode is open or the mode has no key callback.
    return mode && mode->key && mode->key(wb, key);
}

std::vector<double> promptNumbers(Workbench& wb, const QString& text, int count) {
    Module& m = wb.m;
    // The work text is shared with the field readers of other commands; keep theirs.
    const QString wkTxt = m.WkTxt, wkCh = m.WkCh, wkFld = m.WkFld;
    const int32_t wkPt = m.WkPt;
    const int16_t wkEnd = m.WkEnd;
    // From here to the restore the shared work text holds the prompt's text. There must be no
    // return in between, and the saved members must cover whatever the field readers change.
    setWorkText(m, text);
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i) {
        // With count 2, the first pass reads up to the comma and the second up to a blank, so
        // "3,-4" gives 3 and 4.
        const FieldRead r = i + 1 < count ? RdCmB(m) : RdSpB(m);
        numbers.push_back(std::fabs(leadingNumber(r.field)));
    }
    m.WkTxt = wkTxt;
    m.WkCh = wkCh;
    m.WkFld = wkFld;
    m.WkPt = wkPt;
    m.WkEnd = wkEnd;
    return numbers;
}
