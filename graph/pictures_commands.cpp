// Prompts, dialogs and pointer moves of the picture commands.
#include "graph/pictures_commands.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/prompt_box.h"
#include "core/settings_apply.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_memory.h"
#include <cmath>

namespace {

// Links the picture commands to prompts and dialogs. A prompt command first makes sure the modes
// are registered, then opens the prompt under its key string; the handler stored for that key
// reads the typed text and calls the cut, magnify, step or memory function. The dialog commands
// act at once, and a cancelled dialog sets StopSw to rt::Cancelled. The same key must be used for
// registering and opening, which is why the keys are constants here.
const QString kCut = QStringLiteral("AddPctrShwEx");
const QString kFactor = QStringLiteral("AddPctrX");
const QString kPictureStep = QStringLiteral("AddPctrMvDf");
const QString kPointerStep = QStringLiteral("PntrMvDf");
const QString kMainMemory = QStringLiteral("MPctrShw");
const QString kAddedMemory = QStringLiteral("MAddPctrShw");

constexpr int kCutBoxWidth = 4000;

void showMemoryInMain(Workbench& wb, const QString& text) {
    const int n = pictureMemoryNumber(wb, text);
    // A negative number means that nothing is to be shown.
    if (n >= 0)
        PctrBnryMShwPctrBx(wb, n);
}

void showMemoryAsAdded(Workbench& wb, const QString& text) {
    const int n = pictureMemoryNumber(wb, text);
    if (n >= 0)
        PctrBnryMShwAddPctrBx(wb, n);
}

// The move quantities act at every change of the text.
void changePictureStep(Workbench& wb) { PctrMvDfTr(wb, wb.f.TInput.InputDX); }
// Takes the number the prompt box holds in InputDX instead of the text, so one function serves
// both typing and Enter.
void changePointerStep(Workbench& wb) { PntrMvDfTr(wb, wb.f.TInput.InputDX); }

bool addedShown(const Workbench& wb) { return wb.f.BxPctrVVsbl >= AddedPicture::Shown; }

}   // namespace

void registerPicturePrompts(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    const PromptMode* known = p.mode(kCut);
    // The cut mode stands for all six: once it has an enter handler, the rest is taken as
    // registered. Each prompt command can therefore call this every time.
    if (known && known->enter)
        return;
    // With no change handler, the cut acts on Enter and not while its four numbers are still being
    // typed.
    p.registerMode(kCut, PromptMode{QString(), enterPictureCut, nullptr});
    p.registerMode(kFactor, PromptMode{QString(), enterPictureFactor, nullptr});
    // Enter applies the typed quantity once more, as a change does.
    p.registerMode(kPictureStep, PromptMode{QString(), [](Workbench& w, const QString&) { changePictureStep(w); },
                                            changePictureStep});
    p.registerMode(kPointerStep, PromptMode{QString(), [](Workbench& w, const QString&) { changePointerStep(w); },
                                            changePointerStep});
    p.registerMode(kMainMemory, PromptMode{QString(), showMemoryInMain, nullptr});
    p.registerMode(kAddedMemory, PromptMode{QString(), showMemoryAsAdded, nullptr});
}

void enterPictureCut(Workbench& wb, const QString& text) {
    if (!addedShown(wb)) {
        wb.f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    // Typed as left, down, up, right; "0" alone sets all four to 0.
    const std::vector<double> n = promptNumbers(wb, text, 4);
    PictureCut cut;
    if (text.trimmed() != u"0") {
        // The typed order is not the order of the fields: 10,20,30,40 means left 10, bottom 20,
        // top 30 and right 40.
        cut.left = n[0];
        cut.bottom = n[1];
        cut.top = n[2];
        cut.right = n[3];
    }
    cutAddedPicture(wb, cut);
}

void enterPictureFactor(Workbench& wb, const QString& text) {
    if (!addedShown(wb)) {
        wb.f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    const double k = promptNumbers(wb, text, 1)[0];
    // Only an interim message: magnifyAddedPicture writes its own text on success, so this one
    // stays only when the rebuild stops without a message.
    if (magnifyFactorValid(k))
        wb.f.Lbl[2].setText(numText(k) + QStringLiteral(" tims   ( OFF -->  EscKey )"));
    magnifyAddedPicture(wb, k);
}

int pictureMemoryNumber(Workbench& wb, const QString& text) {
    const double v = promptNumbers(wb, text, 1)[0];
    // Values that are not finite or reach 1e6 are replaced before the conversion, because a double
    // too large for int has no defined result. Halves go to the even number under default
    // rounding, so 2.5 becomes 2.
    const int n = std::isfinite(v) && v < 1e6 ? int(std::nearbyint(v)) : 1000000;
    // 4 is singled out before the limit below, which would otherwise turn it into 3.
    if (n == 4)
        return -1;
    // Larger numbers fall back to 3, so 7 gives 3; negative ones pass through and make the callers
    // do nothing.
    return std::min(n, 3);
}

void PctrCutPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    const FMain& f = wb.f;
    // Same order as enterPictureCut reads, left, down, up, right, so Enter on the unchanged text
    // repeats the present cut.
    const QString value = numText(f.PctrTrLft) + ',' + numText(f.PctrTrDwn) + ',' + numText(f.PctrTrTp) + ',' +
                          numText(f.PctrTrRght);
    openPrompt(wb, kCut, value, QStringLiteral("Picture領域Delete  [Left,Down,Up,Right] ( OFF -->  EscKey )"),
               kCutBoxWidth);
}

void PctrMagnifyPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    openPrompt(wb, kFactor, numText(wb.f.PctrTrDX), QStringLiteral("ReducedMagnify   ( OFF -->  EscKey )"));
}

void PctrMvDfPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    // Offers the positive quantity; its negative twin is derived again when the value is applied.
    openPrompt(wb, kPictureStep, numText(wb.f.PctrMvDfPs),
               QStringLiteral("Picture Movement Quantity   ( OFF -->  EscKey )"));
}

void PntrMvDfPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    openPrompt(wb, kPointerStep, intText(wb.f.PntrMvDfN),
               QStringLiteral("Pointer Movement Quantity   ( OFF -->  EscKey )"));
}

void MPctrShwPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    openPrompt(wb, kMainMemory, QStringLiteral("0"),
               QStringLiteral("BnryM Data   PctrBx Display  ( OFF -->  EscKey )"));
}

void MAddPctrShwPrompt(Workbench& wb) {
    registerPicturePrompts(wb);
    openPrompt(wb, kAddedMemory, QStringLiteral("0"),
               QStringLiteral("BnryM Data    AddPctrBx Display  ( OFF -->  EscKey )"));
}

void openAddedPictureWithDialog(Workbench& wb) {
    FMain& f = wb.f;
    if (!wb.svc.dialogs)
        return;
    // The dialog starts in PcFOpnDr, the folder AddPctrOpnTr remembers after a successful opening.
    const QString path =
        wb.svc.dialogs->openFile(QString(), f.dirs.PcFOpnDr, dialogFilter(DialogFilter::Pctr));
    if (path.isEmpty()) {
        f.Lbl[2].clear();
        // Leaves a mark for code that tests StopSw, as this function returns no result.
        wb.m.StopSw = rt::Cancelled;
        return;
    }
    if (AddPctrOpnTr(wb, path)) {
        // Set only after a successful opening; AddPctrBxClr puts it back to 0.
        f.AddPctrFOpnDlg = 1;
        f.Lbl[2].setText(f.Lbl[2].text() + QStringLiteral("  Movement Alt＋[ LftDwnUpRght ]"));
    }
}

QString pictureFontText(const Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    return QStringLiteral("  PFnSz=") + plainNumber(s.PFnSz) + QStringLiteral("  PFClr=") + colourText(s.PFClr);
}

void PctrFont_Click(Workbench& wb) {
    SettingValues& s = wb.settings.cur;
    if (!wb.svc.dialogs)
        return;
    // The dialog starts from the stored font, and the settings are written only after it is
    // accepted.
    QFont font = boxFont(s.PFnNm, s.PFnSz, s.PFnOt);
    if (!wb.svc.dialogs->chooseFont(font)) {
        wb.m.StopSw = rt::Cancelled;
        return;
    }
    s.PFnNm = font.family();
    // Qt gives -1 for a font sized in pixels; the stored point size is then kept.
    if (font.pointSizeF() > 0)
        s.PFnSz = font.pointSizeF();
    // One decimal digit for each style, so bold italic is 1100 and bold struck out is 1001.
    // boxFont hands this code to fontStyleFromCode to get the flags back.
    s.PFnOt = 1000 * font.bold() + 100 * font.italic() + 10 * font.underline() + font.strikeOut();
    // Built again from the stored values, so the canvas gets the same font that applyPictureBox
    // would give it.
    wb.f.BxPctrF.setFont(boxFont(s.PFnNm, s.PFnSz, s.PFnOt));
    wb.f.BxPctrF.setForeColor(s.PFClr);
    wb.f.Lbl[2].clear();
    wb.f.Lbl[4].setText(pictureFontText(wb));
}

void PctrFntColor_Click(Workbench& wb) {
    SettingValues& s = wb.settings.cur;
    if (!wb.svc.dialogs)
        return;
    // A copy, so that a cancelled dialog does not alter the setting.
    int bgr = s.PFClr;
    if (!wb.svc.dialogs->chooseColour(bgr, QStringLiteral("Font Collar"))) {
        wb.m.StopSw = rt::Cancelled;
        return;
    }
    // Only the low 24 bits are kept, and the canvas is given the stored value so that both agree.
    s.PFClr = bgr & 0xFFFFFF;
    wb.f.BxPctrF.setForeColor(s.PFClr);
    wb.f.Lbl[2].clear();
    wb.f.Lbl[4].setText(pictureFontText(wb));
}
