// The scratch folder over QTemporaryDir (created 0700, removed at the end of the run).
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

QString scratchFolder(Workbench& wb) {
    const QString base = wb.f.dirs.TempDrTr.isEmpty() ? wb.settings.cur.TmpDr : wb.f.dirs.TempDrTr;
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
