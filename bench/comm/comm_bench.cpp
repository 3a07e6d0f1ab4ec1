// Serial transfer figures: a text file sent unpaced between two workbenches over a pty relay
// (wire bytes per second, resident memory growth), and one poll of a 32,500-character text
// piece with the CmTxE search.
#include "comm/comm_state.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm/serial_settings.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "pty_relay.h"
#include "support/fake_serial_line.h"
#include "ui/fake_services.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {
long residentKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct End {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    End(const QString& dir, const QString& device, const QString& cmCnt) {
        wb.programDir = dir;
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = dir;
        wb.settings.ini.CmCnt = cmCnt;
        wb.settings.ini.CmDv[3] = wb.settings.cur.CmDv[3] = device;
        installSerial(wb, makeQtSerialLine);
    }
};

// A "TF" of state.range(0) bytes, receiver polling every 10 ms of its own clock.
void BM_TextFileOverRelay(benchmark::State& state) {
    const qint64 size = state.range(0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        QByteArray line("0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\r\n");
        for (qint64 n = 0; n < size; n += line.size())
            f.write(line.left(int(std::min<qint64>(line.size(), size - n))));
    }
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PtyRelay relay;
        relay.settleMs = 0;
        relay.keepTranscript = false;
        End sender(dir.path(), relay.pathA(), QStringLiteral("d,10,0,0,TF,BF,32500,N,E"));
        End receiver(dir.path(), relay.pathB(), QStringLiteral("d,10,0,0,T,BF,100,N,E"));
        CmmcStrt(receiver.wb, 0);
        CmmcStrt(sender.wb, 0);
        relay.pump(PtyRelay::AtoB);
        relay.pump(PtyRelay::BtoA);
        receiver.fakes.advance(10);
        const long before = residentKiB();
        sender.fakes.dialogs.queueOpenFile(file);
        sender.fakes.yield.onYield = [&] {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
        };
        state.ResumeTiming();
        CmmcSndSt(sender.wb, QStringLiteral("T"));
        for (int i = 0; i < 1000 && commState(receiver.wb).CmcRcvBLn < size; ++i) {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
        }
        relay.pump(PtyRelay::AtoB);
        receiver.fakes.advance(10);
        receiver.fakes.advance(10);
        state.PauseTiming();
        grown = std::max(grown, residentKiB() - before);
        if (!QFile::exists(dir.filePath(QStringLiteral("received/big.txt")))) {
            fprintf(stderr, "received %lld of %lld; sender: %s / %s; receiver: %s / %s\n",
                    (long long)commState(receiver.wb).CmcRcvBLn, (long long)size,
                    qPrintable(sender.wb.f.Lbl[2].text()), qPrintable(sender.wb.f.Lbl[3].text()),
                    qPrintable(receiver.wb.f.Lbl[2].text()), qPrintable(receiver.wb.m.TxtM[0]));
            state.SkipWithError("the file did not arrive");
            break;
        }
        QDir(dir.filePath(QStringLiteral("received"))).removeRecursively();
        sender.fakes.yield.onYield = nullptr;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["rss_growth_KiB"] = double(grown);
}
BENCHMARK(BM_TextFileOverRelay)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// One poll of a text piece of 32,500 characters while CmTxE is looked for.
void BM_PollTextPiece(benchmark::State& state) {
    QTemporaryDir dir;
    FakeServices fakes;
    Workbench wb(fakes.services());
    wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = dir.path();
    wb.settings.ini.CmCnt = QStringLiteral("J5,1000,1,0,T,BF,100,N,E");
    FakeSerialLine* line = nullptr;
    installSerial(wb, [&line] {
        auto l = std::make_unique<FakeSerialLine>();
        line = l.get();
        return l;
    });
    CmmcStrt(wb, 0);
    const QByteArray piece(32500, 'x');
    line->incoming = "|TM|_93_";
    CmmcRcvInpt(wb);
    for (auto _ : state) {
        line->incoming = piece;
        CmmcRcvInpt(wb);
        state.PauseTiming();
        if (commState(wb).CmcRcvTxt.size() > 8 * 1024 * 1024)
            commState(wb).CmcRcvTxt.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PollTextPiece)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
