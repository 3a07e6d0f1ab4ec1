// Loading libqmx.so by absolute path and resolving SbDl, once per process. The library
// stays loaded until the program ends, as every engine run relies on it.
#include "host/engine_host.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

SbDlFunction loadEngineFrom(const QStringList& paths, QString& error) {
    QString path;
    for (const QString& p : paths) {
        if (QFileInfo(p).isAbsolute() && QFileInfo::exists(p)) {
            path = p;
            break;
        }
    }
    if (path.isEmpty()) {
        error = QStringLiteral("libqmx.so: cannot open shared object file: No such file or directory (searched ") +
                paths.join(QStringLiteral(", ")) + QStringLiteral(")");
        return nullptr;
    }
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        error = e ? QString::fromLocal8Bit(e) : path + QStringLiteral(": cannot be loaded");
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(handle, "SbDl");
    if (!symbol) {
        const char* e = dlerror();
        error = e ? QString::fromLocal8Bit(e) : path + QStringLiteral(": undefined symbol: SbDl");
        dlclose(handle);
        return nullptr;
    }
    error.clear();
    return reinterpret_cast<SbDlFunction>(symbol);
}

SbDlFunction loadedEngine(QString& error) {
    // Resolved once; a failed attempt is tried again at the next run (the library may have
    // been installed meanwhile).
    static SbDlFunction entry = nullptr;
    if (!entry) {
        const QDir dir(QCoreApplication::applicationDirPath());
        // The build tree has it beside the program; an install in lib/tovexe under its
        // prefix, on every platform (CMakeLists.txt installs it there).
        const QStringList paths = {
            dir.absoluteFilePath(QStringLiteral("libqmx.so")),
            QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../lib/tovexe/libqmx.so"))),
        };
        entry = loadEngineFrom(paths, error);
    }
    if (entry)
        error.clear();
    return entry;
}
