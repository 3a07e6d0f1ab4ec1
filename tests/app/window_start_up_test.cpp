// The real main window (offscreen) started with a command-line text to run: the text is in
// TFX when the window comes up, and the engine run starts when TFX takes the focus, once.
// A close that arrives while a command yields waits for that command.
#include "app/main_window.h"
#include "app/start_up.h"
#include "core/workbench.h"
#include "host/engine_host.h"
#include "host/fake_engine.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QTimer>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WindowStartUp, ATextToRunStartsInTheEngineWhenTheProgramBoxTakesTheFocus) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("QMX.INI"));
    const QString program = dir.filePath(QStringLiteral("a.txt"));
    for (const auto& [path, bytes] : {std::pair{ini, "[Main]\nTmpDr=" + dir.path().toUtf8() + "\n"},
                                      std::pair{program, QByteArray("3+4=\n'")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    FakeServices fakes;
    Workbench wb{fakes.services()};
    installEngineHost(wb);
    FakeEngine engine(wb);
    MainWindow window(wb);
    StartUpOptions options;
    options.iniOption = ini;
    options.createMissingIni = false;
    options.commandLine = readCommandLine({program, QStringLiteral("*")});
    FMainLoad(wb, options);
    EXPECT_EQ(wb.settings.cur.WndSt, 0);
    EXPECT_EQ(wb.f.QMXFLoadSt, 2);
    EXPECT_TRUE(engine.calls.empty());

    window.show();
    window.activateWindow();
    auto* tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
    tfx->setFocus();
    QElapsedTimer t;
    t.start();
    while (engine.calls.empty() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0].text.substr(0, 6), "3+4=\r\n");
    EXPECT_EQ(wb.f.QMXFLoadSt, 0);
    EXPECT_EQ(tfx->toPlainText(), QStringLiteral("3+4=\n'"));
    // Focus again: nothing more runs.
    window.setFocus();
    tfx->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(engine.calls.size(), 1u);
    fakes.dialogs.queueMessage(IDialogs::Answer::No);
    window.close();
}

TEST(WindowStartUp, ACloseDuringAYieldWaitsForTheCommandThatYields) {
    QApplication::setQuitOnLastWindowClosed(false);
    FakeServices fakes;
    QtYield yield;
    Services services = fakes.services();
    services.yield = &yield;
    Workbench wb{services};
    MainWindow window(wb);
    window.show();
    QApplication::processEvents();
    bool visibleInYield = false;
    QTimer::singleShot(0, &window, [&] {
        window.close();
        visibleInYield = window.isVisible();
    });
    // A long command lets the window system run, as a transfer or a database loop does.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        wb.yield();
    EXPECT_TRUE(visibleInYield);
    EXPECT_EQ(wb.m.EscSw, 1);   // the command is asked to stop
    EXPECT_TRUE(window.isVisible());
    t.restart();
    while (window.isVisible() && t.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(window.isVisible());
}
