// The search status labels: tool tips, clicks and the hover text of Lbl6.
#include "search/search_labels.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "search/search_commands.h"
#include <cstring>

// Connects the clicks and the hover of the status labels to the search commands.
// installSearchLabels ties each LabelModel to searchLabelClick together with the label's name, and
// that name picks the command. While SrchLblShwSw in the shared SearchState is not 1, a click goes
// to SrchLblShwON and runs no command. The base and limit labels answer both mouse buttons; the
// area, case and replace labels answer the left one only.
void searchLabelClick(Workbench& wb, const char* label, bool left) {
    if (wb.f.FSrch.SrchLblShwSw != 1) {
        SrchLblShwON(wb);
        return;
    }
    if (std::strcmp(label, "Lbl6") == 0)
        left ? setBaseToCursor(wb) : resetBase(wb);
    else if (std::strcmp(label, "LSrRrArLmt") == 0)
        left ? setLimitToCursor(wb) : resetLimit(wb);
    else if (!left)
        return;
    else if (std::strcmp(label, "Lbl7") == 0)
        nextSearchArea(wb);
    else if (std::strcmp(label, "Lbl8") == 0)
        toggleSearchCase(wb);
    else if (std::strcmp(label, "Lbl9") == 0)
        toggleReplaceMode(wb);
}

void Lbl6Hover(Workbench& wb) {
    const SearchState& s = wb.f.FSrch;
    wb.f.Lbl[4].setText(QStringLiteral(" Search(") + intText(s.FndChLn) + QStringLiteral("[Chrctr]) ") + s.FndChShw);
}

void installSearchLabels(Workbench& wb) {
    FMain& f = wb.f;
    // labelsOn keeps a second call from connecting everything again; with two connections one left
    // click on Lbl8 would call toggleSearchCase twice.
    if (f.FSrch.labelsOn)
        return;
    f.FSrch.labelsOn = 1;
    f.Lbl[5].setToolTip(QStringLiteral(" Insert "));
    f.Lbl[6].setToolTip(QStringLiteral(" BasePosition of Search --> Alt + K "));
    f.Lbl[7].setToolTip(QStringLiteral(" SearchArea Select --> Ctrl+F3 "));
    f.Lbl[8].setToolTip(QStringLiteral(" Character[large, small]  Distinct or Same --> Shift + F3 "));
    f.Lbl[9].setToolTip(QStringLiteral(" ReplaceMode --> Ctrl + R "));
    f.LCrMv.setToolTip(QStringLiteral(" CursorMove --> Alt + C "));
    f.LSrRrArLmt.setToolTip(QStringLiteral(" RearArea LimitPositiont --> Alt + Y "));
    struct Row { LabelModel* model; const char* name; };
    const Row rows[] = {{&f.Lbl[6], "Lbl6"}, {&f.Lbl[7], "Lbl7"}, {&f.Lbl[8], "Lbl8"}, {&f.Lbl[9], "Lbl9"},
                        {&f.LSrRrArLmt, "LSrRrArLmt"}};
    for (const Row& r : rows) {
        // The lambdas outlive rows, so they copy the pointer to the string literal, which stays
        // valid, instead of referring to r. wb is held by reference and must outlive these
        // connections.
        const char* name = r.name;
        QObject::connect(r.model, &LabelModel::clicked, r.model, [&wb, name] { searchLabelClick(wb, name, true); });
        QObject::connect(r.model, &LabelModel::rightClicked, r.model,
                         [&wb, name](int) { searchLabelClick(wb, name, false); });
    }
    QObject::connect(&f.Lbl[6], &LabelModel::hovered, &f.Lbl[6], [&wb] { Lbl6Hover(wb); });
}
