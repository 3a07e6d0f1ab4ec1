// The apply steps of the settings groups and the apply-step registry.
#include "core/settings_apply.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include <array>

namespace {
void copyCipher(Workbench& wb) { copyGroupToCurrent(wb.settings, SettingGroup::Cipher); }
void copySerial(Workbench& wb) { copyGroupToCurrent(wb.settings, SettingGroup::Serial); }
void copyPrinter(Workbench& wb) { copyGroupToCurrent(wb.settings, SettingGroup::Printer); }

std::array<ApplyStep, size_t(ApplySlot::Count)>& steps() {
    // The slot's number is the index, so these entries must follow the order of ApplySlot: Cipher
    // is 3 and finds copyCipher. RunStart and Database begin as null, which runApplySteps skips.
    static std::array<ApplyStep, size_t(ApplySlot::Count)> table = {
        INIPctr, INIPg, INITxt, copyCipher, copySerial, copyPrinter, nullptr, nullptr};
    return table;
}
}  // namespace

QFont boxFont(const QString& name, double size, int style) {
    QFont font(name);
    // Qt accepts only point sizes above zero, so zero or a negative size leaves the default size
    // of the font.
    if (size > 0)
        font.setPointSizeF(size);
    const FontStyle s = fontStyleFromCode(style);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    font.setStrikeOut(s.strikeOut);
    return font;
}

void applyPictureBox(Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    PictureCanvas& pic = wb.f.BxPctrF;
    pic.setForeColor(s.PFClr);
    pic.setBackColor(s.PBClr);
    pic.setFont(boxFont(s.PFnNm, s.PFnSz, s.PFnOt));
    // PctrR belongs to the program group, which INIPctr does not copy. In a full run the Picture
    // slot comes first and still sees the previous value here; INIPg sets the flag again after its
    // own copy.
    pic.setAutoRedraw(s.PctrR != 0);
}

void applyTextBoxLook(Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    TextBoxLook look;
    look.font = boxFont(s.TFnNm, s.TFnSz, s.TFnOt);
    look.foreColour = s.TFClr;
    look.backColour = s.TBClr;
    look.tabStop = appliedTabStop(s.TbStp);
    wb.f.TFX->setLook(look);
    // BxTxD takes the look read back from TFX, not the local one, so TFX must be set first.
    wb.f.BxTxD->setLook(wb.f.TFX->look());
}

void TmpDrTr(Workbench& wb) {
    wb.f.dirs.TempDrTr = withTrailingSlash(wb.settings.cur.TmpDr);
}

// Reads the current values only, so a caller that wants the initial directories has to copy the
// program group first, as INIPg does.
void deriveFolders(Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    auto& d = wb.f.dirs;
    TmpDrTr(wb);
    d.PgDrTr = withTrailingSlash(s.PrgDr);
    d.DtDrTr = withTrailingSlash(s.DtFDr);
    d.DtBsDrTr = withTrailingSlash(s.DtBDr);
}

void INIPctr(Workbench& wb) {
    FMain& f = wb.f;
    copyGroupToCurrent(wb.settings, SettingGroup::PictureBox);
    applyPictureBox(wb);
    f.BxPctrF.removePicture();
    f.BxPctrF.cls();
    // The transform and move state of the added picture starts again.
    f.PctrTrSw = 0;
    f.GtDIBtsSw = 0;
    f.PctrTrDX = 1;
    f.PctrTrLft = f.PctrTrTp = f.PctrTrRght = f.PctrTrDwn = 0;
    f.PntrMvDfN = 10;
    f.PctrMvDfPs = 20;
    f.PctrMvDfMs = -10;
}

void INIPg(Workbench& wb) {
    copyGroupToCurrent(wb.settings, SettingGroup::Program);
    const SettingValues& s = wb.settings.cur;
    auto& d = wb.f.dirs;
    deriveFolders(wb);
    // Unlike the folders from deriveFolders, these take the directory as the setting holds it,
    // with no trailing slash added.
    d.PgFOpnDr = s.PrgDr;
    d.PcFOpnDr = s.DtFDr;
    d.TxtMFDr = s.DtFDr;
    d.BnryMFDr = s.DtFDr;
    d.DBFOpnDr = s.DtBDr;
    wb.f.BxPctrF.setAutoRedraw(s.PctrR != 0);
    wb.f.LPgMssg.setText(s.PgStP == 1 ? QStringLiteral("CrsSt") : QString());
    wb.f.LCrMv.setText(cursorMoveCaption(s.CrsMv));
}

void INITxt(Workbench& wb) {
    copyGroupToCurrent(wb.settings, SettingGroup::TextBox);
    wb.f.dirs.TxFOpnDr = wb.settings.cur.TxFDr;
    applyTextBoxLook(wb);
}

void TxtBxINI(Workbench& wb) {
    INITxt(wb);
    wb.f.Lbl[2].setText(QStringLiteral("TxtBx(CharacterColor, BackColor, Font)  Initialize"));
}

void PctrINI(Workbench& wb) {
    INIPctr(wb);
    // clearPictureBox is an optional hook; while it is unset, a plain cls() stands in for it.
    if (wb.clearPictureBox)
        wb.clearPictureBox(wb);
    else
        wb.f.BxPctrF.cls();
    const SettingValues& s = wb.settings.cur;
    wb.f.Lbl[4].setText(QStringLiteral("  PFnSz=") + plainNumber(s.PFnSz) + QStringLiteral("  PFClr=") +
                        colourText(s.PFClr));
    wb.f.Lbl[2].setText(QStringLiteral("PctrBx (XY AxisColor, BackColor, Font)  Initialize"));
}

void registerApplyStep(ApplySlot slot, ApplyStep step) {
    // Count is the size of the table, so using it as an index would write past the end. A null
    // step is accepted and switches the slot off.
    if (slot != ApplySlot::Count)
        steps()[size_t(slot)] = step;
}

void runApplySteps(Workbench& wb) {
    for (ApplyStep step : steps()) {
        if (step)
            step(wb);
        // The check follows the step, so if StopSw is already set on entry, the Picture slot still
        // runs before the loop ends. Slots after the stop are not run, and their groups keep their
        // earlier current values.
        if (wb.m.StopSw)
            return;
    }
}

QString cursorMoveCaption(const QString& crsMv) {
    if (crsMv == u"G")
        return QStringLiteral("RwNm");
    if (crsMv == u"R")
        return QStringLiteral("ClmnNm");
    return QStringLiteral("ChrctrNm");
}
