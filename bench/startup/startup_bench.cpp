// Start-up of the window offscreen: the workbench and its window built, the settings file of
// 1 MB read and applied, the start-up steps run, the window laid out and shown, until the
// event queue is empty. Also the start-up alone on an existing window, to separate the two.
#include "app/main_window.h"
#include "app/start_up.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "db/db_install.h"
#include "host/engine_host.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A settings file of about 1 MB: the usual keys, the thousand command entries with long
// values, and a long comment part after them (kept as read, never parsed).
QString bigSettingsFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("QMX.INI"));
    QByteArray text = "[Main]\r\nTmpDr=" + dir.path().toUtf8() + "\r\nWndSt=0\r\nOtCnt=500\r\nTFClr=&H000000\r\n";
    for (int i = 0; i < 1000; ++i)
        text += "ExctF" + QByteArray::number(i) + "=" + QByteArray(200, 'a' + i % 26) + "\r\n";
    text += "[Comment]\r\n";
    while (text.size() < 1024 * 1024)
        text += "A line of the comment part that the reader passes over without looking at it.\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

struct Window {
    explicit Window(const QString& ini) {
        installEngineHost(wb);
        installSerial(wb);
        installDatabase(wb);
        applyStartupFolders(wb);
        window = std::make_unique<MainWindow>(wb);
        service = std::make_unique<QtWindow>(window.get());
        wb.svc.window = service.get();
        options.iniOption = ini;
        options.createMissingIni = false;
    }
    ~Window() {
        window->close();
        wb.svc.window = nullptr;
    }
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    FakeDialogs dialogs;
    QtTimerFactory timers;
    Workbench wb{Services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers}};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QtWindow> service;
    StartUpOptions options;
};

void WindowBuiltLoadedAndShown(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ini = bigSettingsFile(dir);
    for (auto _ : state) {
        auto w = std::make_unique<Window>(ini);
        FMainLoad(w->wb, w->options);
        if (!w->window->isVisible())
            w->window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->wb.settings.cur.OtCnt);
        state.PauseTiming();   // closing and freeing are not part of the start
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(WindowBuiltLoadedAndShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void StartUpStepsOnly(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ini = bigSettingsFile(dir);
    Window w(ini);
    w.window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        FMainLoad(w.wb, w.options);
        benchmark::DoNotOptimize(w.wb.settings.cur.OtCnt);
    }
}
BENCHMARK(StartUpStepsOnly)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
