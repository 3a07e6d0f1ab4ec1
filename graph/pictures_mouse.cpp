// Mouse reactions of the picture boxes and of Lbl3 and Lbl4.
#include "graph/pictures_mouse.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/pictures_commands.h"
#include "graph/pictures_file.h"
#include "graph/position_display.h"

namespace {

// Turns mouse events on the two picture boxes and on Lbl3 and Lbl4 into descriptions, position
// readings and messages. Right clicks choose a DescribeMode by the Ctrl key, while left clicks and
// moves over the added picture depend on GrfPtSw, which Shift switches through GrfPtON and
// GrfPtOFF. The labels step through their texts with counters kept in FMain, so a cycle goes on
// from click to click. Label clicks arrive here only after installPictureLabelClicks has connected
// them.
bool has(Qt::KeyboardModifiers m, Qt::KeyboardModifier k) { return (m & k) != 0; }

void focusProgramBox(Workbench& wb) {
    if (wb.f.TFX->isVisible())
        wb.f.TFX->setFocus();
}

void showCaption(Workbench& wb, const LabelModel& label, const QString& whenEmpty) {
    if (wb.svc.dialogs)
        wb.svc.dialogs->message(QStringLiteral(" "), label.text().isEmpty() ? whenEmpty : label.text(),
                                IDialogs::Buttons::Ok);
}

// Both parts matter: callers fall back on wb.serial.state without testing it again, so the hook
// must be set whenever this returns true.
bool serialOn(const Workbench& wb) { return wb.f.CmcON == 112 && wb.serial.state; }

// What step s (0..5) of the Lbl4 cycle shows; empty steps are passed over.
QString lbl4Step(Workbench& wb, int s) {
    const FMain& f = wb.f;
    switch (s) {
    case 0:
        if (!serialOn(wb))
            return QString();
        return wb.serial.transferText ? wb.serial.transferText(wb) : wb.serial.state(wb);
    case 1: return f.PctrFName + pictureFontText(wb);
    case 2: return f.AddPctrFName.isEmpty() ? QString() : f.AddPctrFName + QStringLiteral(" (AddPctrBx)");
    case 3: return f.DtFNm.isEmpty() ? QString() : f.DtFNm + QStringLiteral(" (DtTxtBx)");
    case 4: return f.media.MdFPth;
    default: return f.L4Cptn;
    }
}

}   // namespace

void mainPictureRightClick(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    if (has(modifiers, Qt::ControlModifier)) {
        PctrClrDt(wb, DescribeMode::MainImage);
    } else if (f.PctrFName.isEmpty()) {
        // Without a file there is nothing to describe, so Lbl4 is emptied too and keeps no text of
        // an earlier picture.
        f.Lbl[2].setText(QStringLiteral("None FileData"));
        f.Lbl[4].clear();
    } else {
        PctrClrDt(wb, DescribeMode::MainPicture);
    }
    focusProgramBox(wb);
}

void addedPictureRightClick(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    PctrClrDt(wb, has(modifiers, Qt::ControlModifier) ? DescribeMode::AddedImage : DescribeMode::AddedPicture);
    focusProgramBox(wb);
}

void addedPictureLeftClick(Workbench& wb, double x, double y, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    if (has(modifiers, Qt::ShiftModifier)) {
        if (f.GrfPtSw != 0)
            GrfPtOFF(wb);
        else
            GrfPtON(wb);
    } else if (f.GrfPtSw != 0) {
        // PctrLX is the digit count showPosition rounds to, so it must be set first; clicks take
        // XYPtC, moves XYPtM.
        f.PctrLX = wb.settings.cur.XYPtC;
        // Pixels inside the added box, y downward: the display shows -y as "up".
        showPosition(wb, x, -y, 3);
    }
    focusProgramBox(wb);
}

bool addedPictureMouseMove(Workbench& wb, double x, double y) {
    FMain& f = wb.f;
    if (f.GrfPtSw != 2 && f.GrfPtSw != 3)
        return false;
    f.PctrLX = wb.settings.cur.XYPtM;
    XYEx(wb);
    // Printed as received: unlike a click, a move here is neither rounded by PctrN45 nor snapped
    // to 0.
    f.Lbl[3].setText(numText(x) + QStringLiteral("   ") + numText(y));
    return true;
}

void Lbl3Click(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    if (has(modifiers, Qt::AltModifier)) {
        showCaption(wb, f.Lbl[3], QStringLiteral("MessageColumn (DownLeft)"));
        return;
    }
    // With serial on, clicks alternate between the port text and L3Cptn; with it off, each click
    // shows L3Cptn and resets the switch.
    if (serialOn(wb) && f.Lbl3ClkSw == 0) {
        f.Lbl[3].setText(wb.serial.portText ? wb.serial.portText(wb) : wb.serial.state(wb));
        f.Lbl3ClkSw = 1;
        return;
    }
    f.Lbl[3].setText(f.L3Cptn);
    f.Lbl3ClkSw = 0;
}

void Lbl4Click(Workbench& wb, Qt::KeyboardModifiers modifiers) {
    FMain& f = wb.f;
    if (has(modifiers, Qt::AltModifier)) {
        showCaption(wb, f.Lbl[4], QStringLiteral("MessageColumn (DownRight)"));
        return;
    }
    // The stored counter is the first candidate, not the step last shown. With Lbl4ClkSw = 2, no
    // added picture and a data file open, step 2 is passed over, step 3 is shown and 4 is stored.
    int step = f.Lbl4ClkSw % 6;
    for (int tries = 0; tries < 6; ++tries, step = (step + 1) % 6) {
        if (step == 0 && !serialOn(wb))
            continue;
        const QString text = lbl4Step(wb, step);
        // Step 1 is accepted even when blank, so the search ends within six tries whatever else is
        // empty.
        if (text.isEmpty() && step != 1)
            continue;
        f.Lbl[4].setText(text);
        break;
    }
    // The break skipped the loop's own increment, so step is still the one shown and the next
    // click starts after it.
    f.Lbl4ClkSw = int16_t((step + 1) % 6);
}

void installPictureLabelClicks(Workbench& wb) {
    FMain& f = wb.f;
    // The Lbl3 and Lbl4 views raise clickedWith once each; the cycle counters live in FMain.
    if (f.Lbl[3].property("pictureClicks").toBool())
        return;
    // One mark on Lbl3 guards both connections; connecting twice would advance a cycle two steps
    // per click.
    f.Lbl[3].setProperty("pictureClicks", true);
    // The label is also the context object, so the connection ends with it; the lambda holds wb by
    // reference, so wb must outlive the clicks.
    QObject::connect(&f.Lbl[3], &LabelModel::clickedWith, &f.Lbl[3],
                     [&wb](int modifiers) { Lbl3Click(wb, Qt::KeyboardModifiers(modifiers)); });
    QObject::connect(&f.Lbl[4], &LabelModel::clickedWith, &f.Lbl[4],
                     [&wb](int modifiers) { Lbl4Click(wb, Qt::KeyboardModifiers(modifiers)); });
}
