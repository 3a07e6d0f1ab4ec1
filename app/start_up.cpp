// Start-up folders. TmpDr starts in a folder only this user can read, not in the program
// folder, so temporary copies of memories and texts are never shared with other users.
#include "app/start_up.h"
#include "core/workbench.h"
#include "graph/picture_box_settings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString privateTempFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    const QString dir = QDir(base).filePath(QStringLiteral("tovexe"));
    if (!QDir().mkpath(dir))
        return QString();
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

void applyStartupFolders(Workbench& wb) {
    wb.programDir = QCoreApplication::applicationDirPath();
    setProgramDirectory(wb.settings, wb.programDir);
    wb.settingsDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/tovexe");
    const QString temp = privateTempFolder();
    if (!temp.isEmpty())
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = temp;
    // The picture box starts in its set colours and font, cleared.
    applyPictureBox(wb);
    wb.f.BxPctrF.cls();
}
