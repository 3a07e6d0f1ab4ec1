// The pictures' hooks, words and prompts.
#include "graph/pictures_install.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_commands.h"
#include "graph/pictures_file.h"
#include "graph/pictures_memory.h"
#include "graph/pictures_mouse.h"
#include "interp/control_registry.h"

namespace {

// Connects the picture functions to the workbench through control words, hooks, prompts and label
// clicks. A picture from the command line is opened as the added picture, and LoadAddPctr then
// carries the request for centring from openCommandLinePicture to centreCommandLinePicture.
void registerWords() {
    registerControlWord(QStringLiteral("PMC"), [](Workbench& wb, const QString&) { PctrMClr(wb); });
    registerControlWord(QStringLiteral("AC"), [](Workbench& wb, const QString&) { AddPctrBxClr(wb); });
}

bool openPictureFile(Workbench& wb, const QString& path, bool added) {
    return added ? AddPctrOpnTr(wb, path) : PctrFOpn(wb, path);
}

}   // namespace

void installPictures(Workbench& wb) {
    // The static makes the control words register once per process, while the hooks below are set
    // for each workbench passed in.
    static const bool registered = (registerWords(), true);
    (void)registered;
    wb.showAddedPicture = [](Workbench& w, const QString& path) {
        // The last argument is the procedure name under which a failure is reported.
        showAddedPictureFile(w, path, QStringLiteral("PctrBnryMShwAddPctrBx"));
    };
    wb.openPictureFile = openPictureFile;
    wb.clearPictureBox = PctrBxClr;
    registerPicturePrompts(wb);
    installPictureLabelClicks(wb);
}

bool openCommandLinePicture(Workbench& wb, const QString& path) {
    if (!AddPctrOpnTr(wb, path))
        return false;
    // Set only after a successful open, so a failed one leaves no centring pending.
    wb.f.LoadAddPctr = 1;
    return true;
}

void centreCommandLinePicture(Workbench& wb) {
    if (wb.f.LoadAddPctr != 1)
        return;
    AddPctrCntrMv(wb);
    wb.f.LoadAddPctr = 0;
}
