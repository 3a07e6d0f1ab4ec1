// The temporary folder TmpDr: the one check whether a folder may serve as it (used by
// "#TmpDr" and by TmpDrtest), and TmpDrtest itself, which falls back to the private default.
#pragma once
#include <QString>

class Workbench;

enum class TempFolderCheck {
    Usable,     // made when missing, private, and a file can be written there
    Refused,    // never a temporary folder: relative, the root, the home or settings folder,
                // or an existing folder that others can change
    Unusable,   // cannot be made or written
};
// Checks `dir` (making it, mode 0700, when missing). The probe file is a QTemporaryFile,
// so no file of the user's is ever touched.
TempFolderCheck checkTempFolder(const Workbench& wb, const QString& dir);

// Proves that TmpDr can serve; when not, TmpDrI and TmpDr become the private default, TempDrTr
// is derived again and "TmpDr Path Incorrect  Dflt Change" is reported (kind "ErMsgNPg")
// under `procedure`. Returns true when TmpDr was usable.
bool TmpDrtest(Workbench& wb, const QString& procedure = QStringLiteral("TmpDrtest"));
