// Environment of every test program: the offscreen platform and the paths of the built
// program (TOVEXE_BIN) and engine (TOVEXE_QMX), unless the caller set them already.
#pragma once
#include <QByteArray>
#include <QtGlobal>

inline void setTestEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#ifdef TOVEXE_BIN_PATH
    if (qEnvironmentVariableIsEmpty("TOVEXE_BIN"))
        qputenv("TOVEXE_BIN", QByteArray(TOVEXE_BIN_PATH));
#endif
#ifdef TOVEXE_QMX_PATH
    if (qEnvironmentVariableIsEmpty("TOVEXE_QMX"))
        qputenv("TOVEXE_QMX", QByteArray(TOVEXE_QMX_PATH));
#endif
}
