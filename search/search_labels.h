// The search status labels of the main window: their tool tips, the clicks on Lbl6..Lbl9
// and LSrRrArLmt, and the mouse over Lbl6.
#pragma once
#include <Qt>

class Workbench;

// A left click (right: false) or right click on a search status label, by its name
// ("Lbl6", "Lbl7", "Lbl8", "Lbl9", "LSrRrArLmt"). While the labels are hidden a click only
// shows them.
void searchLabelClick(Workbench& wb, const char* label, bool left);
// The mouse over Lbl6: Lbl4 shows the length and display form of the search text.
void Lbl6Hover(Workbench& wb);
// Sets the tool tips and connects the labels' clicks and hover; later calls do nothing.
void installSearchLabels(Workbench& wb);
