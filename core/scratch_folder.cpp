// The scratch folder over QTemporaryDir (created 0700, removed at the end of the run).
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

QString scratchFolder(Workbench& wb) {
    // TmpDr itself: TempDrTr is derived from it, but a "#TmpDr" may have changed it since.
    const QString base = wb.settings.cur.TmpDr;
    if (base.isEmpty())
        return QString();
    if (wb.scratch && wb.scratch->isValid() &&
        QDir(QFileInfo(wb.scratch->path()).absolutePath()) == QDir(base))
        return wb.scratch->path();
    auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("tovexe-run-XXXXXX")));
    if (!dir->isValid())
        return QString();
    wb.scratch = std::move(dir);
    return wb.scratch->path();
}

QString scratchFile(Workbench& wb, const QString& name) {
    const QString dir = scratchFolder(wb);
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}
