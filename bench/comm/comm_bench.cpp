// Serial transfer figures: a text file sent between two workbenches over a pty relay, unpaced
// and paced at 115200 8N1 (wire bytes per second, resident memory growth); one poll of a
// 32,500-character text piece with the CmTxE search; the transfer text codec in memory
// against memcpy; a 10 MB file to transfer text and back; a 10 MB "BF" over the relay.
#include "comm/comm_state.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm/serial_settings.h"
#include "comm/serial_words.h"
#include "comm/transfer_codec.h"
#include "comm/transfer_files.h"
#include "text/binary_memories.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstring>
#include "core/workbench.h"
#include "pty_relay.h"
#include "support/fake_serial_line.h"
#include "ui/fake_services.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A "TF" of state.range(0) bytes, receiver polling every 10 ms of its own clock; range(1):
// the relay's baud (0 unpaced). `line_time_ratio`: the time over the line time of the wire
// bytes at that baud (10 bits a byte).
void BM_TextFileOverRelay(benchmark::State& state) {
    const qint64 size = state.range(0);
    const int baud = int(state.range(1));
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
        End sender(dir.path(), relay.pathA(), baud > 0 ? QStringLiteral("d,10,0,0,TF,BF,100,N,E")
                                                       : QStringLiteral("d,10,0,0,TF,BF,32500,N,E"));
        End receiver(dir.path(), relay.pathB(), QStringLiteral("d,10,0,0,T,BF,100,N,E"));
        CmmcStrt(receiver.wb, 0);
        CmmcStrt(sender.wb, 0);
        relay.pump(PtyRelay::AtoB);
        relay.pump(PtyRelay::BtoA);
        receiver.fakes.advance(10);
        const long before = residentKiB();
        sender.fakes.dialogs.queueOpenFile(file);
        relay.paceBaud = baud;
        sender.fakes.yield.onYield = [&] {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
        };
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        CmmcSndSt(sender.wb, QStringLiteral("T"));
        const QString arrived = dir.filePath(QStringLiteral("received/big.txt"));
        for (int i = 0; i < 1000000 && !QFile::exists(arrived); ++i) {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
            if (baud > 0)
                usleep(1000);
        }
        relay.pump(PtyRelay::AtoB);
        receiver.fakes.advance(10);
        receiver.fakes.advance(10);
        state.PauseTiming();
        if (baud > 0) {
            const double wire = double(size) + 40;   // header, trailer, EOF
            state.counters["line_time_ratio"] = wall.nsecsElapsed() / 1e9 / (wire * 10 / baud);
        }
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
BENCHMARK(BM_TextFileOverRelay)
    ->Args({1 << 20, 0})
    ->Args({16 << 20, 0})
    ->Args({100 << 20, 0})
    ->Args({115200, 115200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
QByteArray randomBytes(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(1);
    gen.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// The codec on 10 MiB: encode, decode, scrambled encode and decode. `x_memcpy`: the time over
// a memcpy of the 20 MiB text.
void BM_Codec(benchmark::State& state) {
    const bool scrambled = state.range(0) & 1;
    const bool decode = state.range(0) & 2;
    const qsizetype n = 10 << 20;
    const QByteArray bytes = randomBytes(n);
    const ScrambleKey key = scrambled ? scrambleKey(QStringLiteral("3948106275")) : ScrambleKey{};
    QByteArray text;
    encodeBody(bytes.constData(), n, key, text);
    QByteArray copy(text.size(), Qt::Uninitialized);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i)
        std::memcpy(copy.data(), text.constData(), size_t(text.size()));
    const double memcpyNs = t.nsecsElapsed() / 10.0;
    double totalNs = 0;
    for (auto _ : state) {
        t.restart();
        if (decode) {
            BodyDecoder d(key);
            QByteArray out;
            out.reserve(n + 1);
            d.decode(text.constData(), text.size(), out);
            benchmark::DoNotOptimize(out.data());
        } else {
            QByteArray out;
            out.reserve(2 * n);
            encodeBody(bytes.constData(), n, key, out);
            benchmark::DoNotOptimize(out.data());
        }
        totalNs += t.nsecsElapsed();
    }
    state.SetBytesProcessed(state.iterations() * n);
    state.counters["x_memcpy"] = totalNs / state.iterations() / memcpyNs;
}
BENCHMARK(BM_Codec)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A 10 MB file to transfer text (range 0) or the text back to the file (range 1).
void BM_FileConversion(benchmark::State& state) {
    QTemporaryDir dir;
    FakeServices fakes;
    Workbench wb(fakes.services());
    wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = dir.path();
    installSerial(wb, [] { return std::make_unique<FakeSerialLine>(); });
    const QString bin = dir.filePath(QStringLiteral("ten.bin"));
    const QString text = dir.filePath(QStringLiteral("ten.txt"));
    {
        QFile f(bin);
        f.open(QIODevice::WriteOnly);
        f.write(randomBytes(10000000));
    }
    auto toText = [&] {
        QFile f(bin);
        f.open(QIODevice::ReadOnly);
        CmmcBDtBFTF(wb, BinarySource{&f, f.size(), QStringLiteral("BF"), QStringLiteral("ten.bin"), bin}, text);
    };
    toText();
    long grown = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        if (state.range(0) == 0) {
            toText();
        } else {
            const BinaryResult r = CmmcBDtTFBF(wb, 0, text);
            state.PauseTiming();
            if (r.EscSw != 0)
                state.SkipWithError("conversion failed");
            QFile::remove(r.output);
            state.ResumeTiming();
        }
        grown = std::max(grown, residentKiB() - before);
        wb.f.BxPctrF.cls();
    }
    state.SetBytesProcessed(state.iterations() * 10000000);
    state.counters["rss_growth_KiB"] = double(grown);
}
BENCHMARK(BM_FileConversion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 10 MB "BF" between two workbenches over the unpaced relay, from the send until the
// receiver has converted the file.
void BM_BinaryFileOverRelay(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ten.bin"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(randomBytes(10000000));
    }
    for (auto _ : state) {
        state.PauseTiming();
        PtyRelay relay;
        relay.settleMs = 0;
        relay.keepTranscript = false;
        End sender(dir.path(), relay.pathA(), QStringLiteral("d,10,0,0,T,BF,32500,N,E"));
        End receiver(dir.path(), relay.pathB(), QStringLiteral("d,10,0,0,T,BF,100,N,E"));
        CmmcStrt(receiver.wb, 0);
        CmmcStrt(sender.wb, 0);
        relay.pump(PtyRelay::AtoB);
        relay.pump(PtyRelay::BtoA);
        receiver.fakes.advance(10);
        sender.fakes.dialogs.queueOpenFile(file);
        sender.fakes.yield.onYield = [&] {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
        };
        const QString out = dir.filePath(QStringLiteral("received/ten.bin"));
        state.ResumeTiming();
        CmmcSndSt(sender.wb, QStringLiteral("B"));
        for (int i = 0; i < 100000 && !QFile::exists(out); ++i) {
            relay.pump(PtyRelay::AtoB);
            receiver.fakes.advance(10);
        }
        state.PauseTiming();
        sender.fakes.yield.onYield = nullptr;
        if (QFileInfo(out).size() != 10000000) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
        QDir(dir.filePath(QStringLiteral("received"))).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * 10000000);
}
BENCHMARK(BM_BinaryFileOverRelay)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
