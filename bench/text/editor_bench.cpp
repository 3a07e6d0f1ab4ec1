// The editor on the window's own text box (offscreen): a 1,000,000-row file opened and saved,
// a key press until Lbl1 shows the new position, moves to any character or row, and the
// tools: row comparison, CSV column move, fixed row length and the path list of a big folder.
#include "core/workbench.h"
#include "text/cursor_moves.h"
#include "text/data_text_box.h"
#include "text/editor_window.h"
#include "text/paged_text.h"
#include "text/text_files.h"
#include "text/text_tools.h"
#include "ui/fake_services.h"
#include "ui/qt/plain_text_box.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {
// Times the editor's operations through a real QPlainTextEdit. The big text and its file are built
// once, on first use, and kept in function-local statics, so later benchmarks reuse them. An
// Editor joins a workbench with fake services to the widget, and the benchmarks that need a window
// make their own. Files go to one scratch folder shared by the whole program. The main at the end
// must create the QApplication before a benchmark runs, because widgets cannot exist without it.
constexpr int kRows = 1000000;

// 1,000,000 rows of about 50 bytes.
QString millionRows() {
    static const QString text = [] {
        QString t;
        // A row takes 47 characters with its CR LF (4 + 7 digits + 34 + 2), so 52 per row is
        // enough and the appends never reallocate.
        t.reserve(qsizetype(kRows) * 52);
        for (int i = 0; i < kRows; ++i) {
            // The number is padded to seven digits (42 becomes 0000042), which keeps all rows the
            // same length.
            t += QStringLiteral("row %1 of a long text, with words 12345 ").arg(i, 7, 10, QLatin1Char('0'));
            t += QStringLiteral("\r\n");
        }
        return t;
    }();
    return text;
}

// Made at the first call and removed with its files when the static is destroyed at program exit.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString millionRowFile() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("rows.txt"));
        // f is closed and flushed when the lambda ends, so a caller gets the path only after the
        // file is finished.
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QString lf = millionRows();
        // The file has LF line ends, while the text in memory has CR LF. The change is made on a
        // copy, so the shared text stays as it is.
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        f.write(lf.toUtf8());
        return p;
    }();
    return path;
}

// A workbench whose program box is the window's text box, shown offscreen.
struct Editor {
    // The order of the members matters: wb is built from fakes and box from edit, and they are
    // destroyed in reverse.
    FakeServices fakes;
    Workbench wb{fakes.services()};
    QPlainTextEdit edit;
    PlainTextBox box{&edit};
    EditorWindow* window = nullptr;
    Editor() {
        wb.programDir = QStringLiteral("/tmp");
        setProgramDirectory(wb.settings, wb.programDir);
        edit.setObjectName(QStringLiteral("TFX"));
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(900, 500);
        edit.show();
        wb.f.TFX = &box;
        window = new EditorWindow(wb, &edit);
    }
    // box and edit are destroyed before wb, so TFX is pointed back at the workbench's own box and
    // never left at a dead one.
    ~Editor() { wb.f.TFX = &wb.f.memTFX; }
};

void BM_OpenMillionRows(benchmark::State& state) {
    const QString path = millionRowFile();
    for (auto _ : state) {
        // A new Editor for each pass: building and destroying the window is part of the measured
        // time.
        Editor e;
        if (!TxtFOpnTr(e.wb, path, false))
            state.SkipWithError("not opened");
        QApplication::processEvents();   // page 1 laid out and shown
        benchmark::DoNotOptimize(e.wb.f.T32PgCnt);
    }
}

void BM_SaveMillionRows(benchmark::State& state) {
    Editor e;
    // Opened once, outside the loop, so only saving is timed.
    TxtFOpnTr(e.wb, millionRowFile(), false);
    const QString out = scratch().filePath(QStringLiteral("saved.txt"));
    const bool edited = state.range(0) == 1;
    for (auto _ : state) {
        // Edited before every save: the text is converted and encoded, not the bytes read
        // (or last saved) written back.
        if (edited) {
            // The clock stands still during the edit. Each pass adds its own edit to the text of
            // the pass before.
            state.PauseTiming();
            e.box.setSelText(QStringLiteral("x"));
            state.ResumeTiming();
        }
        if (TxtFSvTr(e.wb, out) != TextSave::Saved)
            state.SkipWithError("not saved");
    }
    state.SetLabel(edited ? "edited" : "unedited");
}

// Key press to Lbl1 updated: the press, the box's signals and the coalesced refresh.
void BM_KeyToCursorDisplay(benchmark::State& state) {
    Editor e;
    setWholeProgramText(e.wb, millionRows());
    // Starts on a middle page, so the keys work with text before and after it.
    showPage(e.wb, e.wb.f.T32PgCnt / 2);
    QApplication::processEvents();
    std::vector<double> ms;
    // With the widget's usual key handling a cycle of six inserts one character and deletes one,
    // so the text keeps its length. Backspace follows Left, so it takes the character before the x
    // and not the x itself.
    const int keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_X, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Up};
    int i = 0;
    for (auto _ : state) {
        const QString before = e.wb.f.Lbl[1].text();
        const int key = keys[i++ % 6];
        QElapsedTimer t;
        t.start();
        // The widget inserts the event's text, not its key code, so only the X key carries one.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_X ? QStringLiteral("x") : QString());
        // sendEvent returns after the press is handled; processEvents then runs what the press
        // queued. Both must lie before the clock is read.
        QApplication::sendEvent(&e.edit, &press);
        QApplication::processEvents();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(before);
    }
    std::sort(ms.begin(), ms.end());
    // Without samples, size() - 1 would wrap round to a huge index.
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        // With 600 sorted samples the median is ms[300] and the p99 is ms[594].
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
}

void BM_MoveToAnyCharacter(benchmark::State& state) {
    Editor e;
    setWholeProgramText(e.wb, millionRows());
    const int64_t total = e.wb.f.T32All.size();
    int64_t n = 1;
    for (auto _ : state) {
        // A fixed pseudo-random walk, the same on every run; % total + 1 keeps n within 1 to
        // total.
        n = (n * 7919 + 104729) % total + 1;
        moveToCharacter(e.wb, n);
        QApplication::processEvents();
    }
}

void BM_MoveToAnyRow(benchmark::State& state) {
    Editor e;
    setWholeProgramText(e.wb, millionRows());
    int64_t r = 1;
    for (auto _ : state) {
        // Goes from row 1 to 112649, then 172161. The product can reach about 7.9e9, which needs
        // the 64-bit r.
        r = (r * 7919 + 104729) % kRows + 1;
        moveToRow(e.wb, r);
        QApplication::processEvents();
    }
}

void BM_RowCompareMillionRows(benchmark::State& state) {
    Editor e;
    setWholeProgramText(e.wb, millionRows());
    // Both sides get the same text, so no early difference can cut the comparison short.
    DTxt32Rc(e.wb, millionRows());
    for (auto _ : state) {
        CmprsnTr_Click(e.wb);
        if (e.wb.f.editor.CmprsnSw != 0)
            state.SkipWithError("a difference in equal texts");
    }
}

void BM_CsvMove200kRows(benchmark::State& state) {
    QString csv;
    // Both %1 take the same number. The comma inside the quotes makes a plain split wrong: row 7
    // has five fields but five commas.
    for (int i = 0; i < 200000; ++i)
        csv += QStringLiteral("%1,\"name, %1\",field three,4.5,last\r\n").arg(i);
    for (auto _ : state) {
        const CsvMove r = moveCsvColumn(csv, 1, 4);
        benchmark::DoNotOptimize(r.text.size());
    }
}

void BM_FixedLength10MB(benchmark::State& state) {
    // 10,485,760 characters are 223,101 whole rows and 13 characters of the next, so the last row
    // is cut.
    const QString text = millionRows().left(10 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixedRowLength(text, 73).size());
}

void BM_PathList100kFiles(benchmark::State& state) {
    // The 100,000 empty files are made once; creating them is not timed, and later calls find the
    // folder ready.
    static const QString folder = [] {
        const QString d = scratch().filePath(QStringLiteral("many"));
        QDir().mkpath(d);
        for (int i = 0; i < 100000; ++i) {
            QFile f(d + QStringLiteral("/file%1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
        }
        return d;
    }();
    for (auto _ : state) {
        const QStringList files = filePathList(folder + QStringLiteral("/*.txt"));
        if (files.size() != 100000)
            state.SkipWithError("files missing");
    }
}
}  // namespace

BENCHMARK(BM_OpenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arg 0 saves the text unedited, Arg 1 edits it before each save.
BENCHMARK(BM_SaveMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
// 600 presses are 100 full cycles of the six keys.
BENCHMARK(BM_KeyToCursorDisplay)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MoveToAnyCharacter)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MoveToAnyRow)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RowCompareMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvMove200kRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FixedLength10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathList100kFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Qt reads the platform name when the QApplication is constructed, so it is set first. A value
    // already in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
