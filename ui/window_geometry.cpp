// Object names of the main window's placed controls.
#include "ui/window_geometry.h"

// Indexes a table by the enum's value, so the names must stay in the order of Ctl.
const char* ctlName(Ctl c) {
    static const char* const names[kCtlCount] = {
        "TFX",  "BxPctrF", "BxTxD", "Lbl1",  "Lbl2",  "Lbl3",  "Lbl4",  "Lbl5",  "Lbl6",  "Lbl7",  "LSrRrArLmt", "Lbl8",
        "Lbl9", "LCrMv",   "LPgMssg", "Lbl10", "Lbl11", "Lbl12", "BEnd", "TInput", "TXYZ1", "TXYZ2", "TXYZ3"};
    const auto i = std::size_t(c);
    // Ctl::Count, or a negative value turned huge by the unsigned cast, gives "".
    return i < kCtlCount ? names[i] : "";
}
