// Start-up folders. TmpDr starts in a folder only this user can read, not in the program
// folder, so temporary copies of memories and texts are never shared with other users.
#include "app/start_up.h"
#include "core/private_folder.h"
#include "core/workbench.h"
#include "core/settings_apply.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

void applyStartupFolders(Workbench& wb) {
    wb.programDir = QCoreApplication::applicationDirPath();
    setProgramDirectory(wb.settings, wb.programDir);
    wb.settingsDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/tovexe");
    const QString temp = defaultTempFolder();
    if (!temp.isEmpty())
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = temp;
    // The picture box starts in its set colours and font, cleared.
    applyPictureBox(wb);
    wb.f.BxPctrF.cls();
}
