// Applying the picture-box settings.
#include "graph/picture_box_settings.h"
#include "core/workbench.h"

// Carries the settings' colours, font and redraw flag over to the canvas BxPctrF, with boxFont
// building the QFont from a name, a size and a style code.
QFont boxFont(const QString& name, double size, int style) {
    QFont font(name);
    // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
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
    pic.setAutoRedraw(s.PctrR != 0);
}
