// The data text store: one page in BxTxD, the rest kept in DtAft, so that appending never
// reorders or loses values however long the text grows.
#include "text/data_text_box.h"
#include "core/workbench.h"
#include <algorithm>

QString dataText(const Workbench& wb) {
    return wb.f.BxTxD->text() + wb.f.DtAft;
}

void DTxt32Rc(Workbench& wb, const QString& whole) {
    FMain& f = wb.f;
    const int txtEx = std::max(1, wb.settings.cur.TxtEx);
    if (whole.size() <= txtEx) {
        f.DtAft.clear();
        f.BxTxD->setText(whole);
        return;
    }
    // The last CR among the characters TxtEx down to TxtEx - 200 (1-based) cuts the page.
    int cut = -1;
    for (int i = txtEx - 1; i >= std::max(0, txtEx - 201); --i) {
        if (whole.at(i) == u'\r') {
            cut = i;
            break;
        }
    }
    if (cut < 0)
        cut = txtEx;
    f.BxTxD->setText(whole.left(cut));
    f.DtAft = whole.mid(cut);
}

void appendDataLine(Workbench& wb, const QString& value) {
    QString whole = dataText(wb);
    if (!whole.isEmpty())
        whole += QStringLiteral("\r\n");
    whole += value;
    DTxt32Rc(wb, whole);
}

void appendDataText(Workbench& wb, const QString& text) {
    DTxt32Rc(wb, dataText(wb) + text);
}
