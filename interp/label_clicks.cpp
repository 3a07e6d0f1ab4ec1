// The click cycles of the status labels Lbl1 and Lbl2 and the cursor-position record prompt.
// Commands whose subsystem is not built yet say so in Lbl2 instead of doing nothing.
#include "interp/label_clicks.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/menu_guard.h"
#include "core/prompt_box.h"
#include "core/size_prompts.h"
#include "core/workbench.h"
#include "core/cursor_display.h"
#include "text/cursor_moves.h"
#include <cmath>

namespace {
const QString kRecordMode = QStringLiteral("CrsrPtRc");

bool has(Qt::KeyboardModifiers m, Qt::KeyboardModifier k) { return (m & k) != 0; }

// An empty caption is replaced by whenEmpty, so the box still names the label. Without a dialog
// service the click shows nothing.
void showCaption(Workbench& wb, const LabelModel& label, const QString& whenEmpty) {
    if (wb.svc.dialogs)
        wb.svc.dialogs->message(QStringLiteral(" "), label.text().isEmpty() ? whenEmpty : label.text(),
                                IDialogs::Buttons::Ok);
}

// The window-size allowance prompt of the current window preset, as its menu command runs.
void allowancePrompt(Workbench& wb) {
    const QString mode = allowancePromptMode(wb);
    // An empty mode means no prompt to open. The lambda holds its own copy of mode, so it doesn't
    // depend on this function's local.
    if (!mode.isEmpty())
        runMenuCommand(wb, MenuGuard::Program, [mode](Workbench& w) { openSizePrompt(w, mode); },
                       QStringLiteral("FMain_Lbl1Click"));
}

void recordCursorPositionTyped(Workbench& wb, const QString& text) {
    // The sign is dropped before rounding, so a leading -3 selects the same memory as 3. The upper
    // end isn't checked here.
    recordCursorPosition(wb, roundToInt(std::fabs(leadingNumber(text))));
}

// The serial state: the last line event while the port is on, else "RS-232C OFF".
QString serialState(Workbench& wb) { return wb.serial.state ? wb.serial.state(wb) : QStringLiteral("RS-232C OFF"); }

QString programBoxFile(const Workbench& wb) {
    const auto& s = wb.settings.cur;
    return wb.f.TFXFNm + QStringLiteral("  TFnSz=") + numText(s.TFnSz) + QStringLiteral("  TFClr=") +
           QString::number(uint(s.TFClr), 16).toUpper();
}
}  // namespace

void registerCursorRecordPrompt(Workbench& wb) {
    const PromptMode* known = wb.f.TInput.mode(kRecordMode);
    // A mode registered without an enter handler counts as absent and is registered again. After
    // one registration here, later Shift clicks return at this test.
    if (known && known->enter)
        return;   // the editor's own mode stays
    wb.f.TInput.registerMode(kRecordMode, PromptMode{QString(), recordCursorPositionTyped, nullptr});
}

void Lbl1Click(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    // The pair is tested first because Shift+Ctrl would also satisfy either single test below.
    if (has(modifiers, Qt::ShiftModifier) && has(modifiers, Qt::ControlModifier)) {
        allowancePrompt(wb);
    } else if (has(modifiers, Qt::ControlModifier)) {
        // HltOfTr extracts the program again only while TFX is modified, so clearing the mark
        // during a code HLT lets the run resume with the text already in PgTxt.
        f.TFX->setModified(false);
        updateCursorDisplay(wb);
    } else if (has(modifiers, Qt::AltModifier)) {
        showCaption(wb, f.Lbl[1], QStringLiteral("MessageColumn (Middle Left)"));
    } else if (has(modifiers, Qt::ShiftModifier)) {
        registerCursorRecordPrompt(wb);
        openPrompt(wb, kRecordMode, QStringLiteral("1"),
                   QStringLiteral("CursorPosition Record(M0~9) (= Alt+0~9)    CharacterMove Ctrl+0~9    ModeChange Alt+C"));
    } else if (f.Lbl1ClkSw == 1 && !f.L1Cptn.isEmpty()) {
        f.Lbl[1].setText(f.L1Cptn);
        f.Lbl1ClkSw = 0;
    } else {
        updateCursorDisplay(wb);
        // The switch is set only when there is a caption to go to; with L1Cptn empty, each plain
        // click just refreshes the cursor display.
        f.Lbl1ClkSw = f.L1Cptn.isEmpty() ? 0 : 1;
    }
}

void Lbl2Click(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    if (has(modifiers, Qt::AltModifier)) {
        showCaption(wb, f.Lbl[2], QStringLiteral("MessageColumn (MiddleRight)"));
        return;
    }
    // Lbl2ClkSw holds the step to show on this click, not the one now visible.
    int step = f.Lbl2ClkSw;
    // Step 2 is skipped when L2Cptn has nothing new to show. The click then shows the serial state
    // and stores 1, so the cycle shrinks to two captions.
    if (step == 2 && (f.L2Cptn.isEmpty() || f.L2Cptn == u"RS-232C OFF"))
        step = 0;
    switch (step) {
    case 1: f.Lbl[2].setText(programBoxFile(wb)); break;
    case 2: f.Lbl[2].setText(f.L2Cptn); break;
    // Resetting step makes a skipped or unexpected value continue at 1.
    default: f.Lbl[2].setText(serialState(wb)); step = 0; break;
    }
    f.Lbl2ClkSw = int16_t((step + 1) % 3);
}

void installLabelClicks(Workbench& wb) {
    FMain& f = wb.f;
    // A second connection would run each handler twice per click, moving Lbl2 on by two steps.
    if (f.labelClicksOn)
        return;
    f.labelClicksOn = 1;
    // The label is also the context object, so the connection ends with it; wb is captured by
    // reference and must outlive the connection.
    QObject::connect(&f.Lbl[1], &LabelModel::clickedWith, &f.Lbl[1],
                     [&wb](int modifiers) { Lbl1Click(wb, Qt::KeyboardModifiers(modifiers)); });
    QObject::connect(&f.Lbl[2], &LabelModel::clickedWith, &f.Lbl[2],
                     [&wb](int modifiers) { Lbl2Click(wb, Qt::KeyboardModifiers(modifiers)); });
}
