// Font and colours of the program box through the dialog service, and the row-font preview.
#include "text/text_look.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/row_fonts.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "interp/output.h"
#include "text/paged_text.h"
#include <QFontInfo>

namespace {
// The cast to uint makes a negative value print as its 32-bit pattern. There are no leading zeros:
// 0x00FF00 shows as "FF00".
QString hex(int bgr) { return QString::number(uint(bgr), 16).toUpper(); }

void showSize(Workbench& wb, const QString& colourName, int colour) {
    wb.f.Lbl[2].setText(QStringLiteral("  TFnSz=") + numText(wb.settings.cur.TFnSz) + QStringLiteral("  ") + colourName +
                        QStringLiteral("=") + hex(colour));
}

// Each style is one decimal digit, 0 or 1: bold and italic give 1100, bold and struck out 1001.
// boxFont is given the code in this form, so the order of the digits must not change.
int styleCode(const QFont& f) {
    return 1000 * f.bold() + 100 * f.italic() + 10 * f.underline() + int(f.strikeOut());
}
}  // namespace

void TFnt_Click(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    auto& s = wb.settings.cur;
    QFont font = boxFont(s.TFnNm, s.TFnSz, s.TFnOt);
    if (!wb.svc.dialogs->chooseFont(font))
        return;
    s.TFnNm = font.family();
    // Qt returns -1 as the point size of a font whose size was set in pixels; the previous size is
    // then kept.
    s.TFnSz = font.pointSizeF() > 0 ? font.pointSizeF() : s.TFnSz;
    s.TFnOt = styleCode(font);
    // applyTextBoxLook is passed no font, so the new values must be in the settings before it is
    // called.
    applyTextBoxLook(wb);
    showSize(wb, QStringLiteral("TFClr"), s.TFClr);
}

void TFClr_Click(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    auto& s = wb.settings.cur;
    int colour = s.TFClr;
    // The dialog works on a local copy, so cancelling leaves TFClr alone.
    if (!wb.svc.dialogs->chooseColour(colour, QStringLiteral("Font Collar")))
        return;
    s.TFClr = colour;
    applyTextBoxLook(wb);
    showSize(wb, QStringLiteral("TFClr"), s.TFClr);
}

void TBClr_Click(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    auto& s = wb.settings.cur;
    // The background dialog starts from white, whatever TBClr holds now, while the font colour
    // dialog starts from the current colour.
    int colour = 0xFFFFFF;
    if (!wb.svc.dialogs->chooseColour(colour, QStringLiteral("Background Collar")))
        return;
    s.TBClr = colour;
    applyTextBoxLook(wb);
    showSize(wb, QStringLiteral("TBClr"), s.TBClr);
}

void FntChngVrfy_Click(Workbench& wb) {
    FMain& f = wb.f;
    // Without row fonts there is nothing to preview, and the picture stays as it is.
    if (f.PrRowFnt.empty()) {
        f.Lbl[2].setText(QStringLiteral(" #PrFSE, #PrFnt  Execute"));
        return;
    }
    try {
        PictureCanvas& pic = f.BxPctrF;
        pic.cls();
        f.PrntPt = 0;
        QString text = wholeProgramText(wb);
        // The whole text ends its lines with CR LF. With the LFs gone, CR alone separates the
        // rows: "A", CR, LF, "B" gives the rows "A" and "B". A line end at the very end adds one
        // last empty row.
        text.remove(u'\n');
        const QStringList rows = text.split(u'\r');
        QString names;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Row fonts are looked up by row number counted from 1, so index 0 asks for row 1. A
            // null result means the row has no font of its own and gets the default below.
            if (const FMain::RowFont* font = designatedRowFont(f, i + 1)) {
                pic.setFont(boxFont(font->name, font->size, font->style));
                pic.setForeColor(font->colour);
                names += QStringLiteral("  ") + font->name;
            } else {
                // The font name comes from the current settings, but size, style and colour from
                // the initial ones. The restoring code after the loop uses the same mix.
                pic.setFont(boxFont(wb.settings.cur.PFnNm, wb.settings.ini.PFnSz, wb.settings.ini.PFnOt));
                pic.setForeColor(wb.settings.ini.PFClr);
            }
            PrntC(wb);
            // An empty row is printed as one space, so each row sends at least one character to
            // the picture.
            pic.print(rows[i].isEmpty() ? QStringLiteral(" ") : rows[i]);
        }
        // The names are added behind the data box's text, one for each row with its own font:
        // three rows in the same font list it three times.
        if (!names.isEmpty())
            f.BxTxD->setText(f.BxTxD->text() + names);
        // Back to the current picture font with the initial colour, size and style; the
        // text box to its initial font.
        const auto& ini = wb.settings.ini;
        pic.setFont(boxFont(wb.settings.cur.PFnNm, ini.PFnSz, ini.PFnOt));
        pic.setForeColor(ini.PFClr);
        // This overwrites the current settings, so a font or colour chosen earlier through
        // TFnt_Click or TFClr_Click is given up here. The background colour TBClr is not reset.
        auto& s = wb.settings.cur;
        s.TFnNm = ini.TFnNm;
        s.TFClr = ini.TFClr;
        s.TFnSz = ini.TFnSz;
        s.TFnOt = ini.TFnOt;
        applyTextBoxLook(wb);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FntChngVrfy_Click"));
    }
}
