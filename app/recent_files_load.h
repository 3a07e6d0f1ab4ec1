// PrvsFile: the recent-file list loaded from the [File] section of the settings file, with
// its checks (the section, File0, each entry's index digit and kind letter, the order).
#pragma once

class Workbench;

// At start-up and by "InitializeFile FileList (&I)". A fault is shown in Lbl2 in the
// warning colour; a section without File0 or with a faulty entry leaves the list empty.
void PrvsFile(Workbench& wb);
