// Serial transfer figures: a text file sent between two processes over a pty relay, unpaced
// and paced at 115200 8N1 (wire bytes per second, each end's resident memory growth); one poll of a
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
#include <QProcess>
#include <poll.h>
#include <unistd.h>

namespace {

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

// Kibibytes of a line of /proc/self/status ("VmHWM", "VmRSS").
long statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts a new peak of resident memory from now (the kernel's peak counter is reset).
long restartPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKiB("VmRSS:");
}

// The receiving end in a process of its own (bench_comm --receiver DEVICE DIR OUT SIZE): it
// says "ready" once listening, polls every 10 ms of its own clock until OUT has SIZE bytes,
// then prints the growth of its resident memory peak over the start of the transfer.
int receiverMain(const QStringList& args) {
    const QString device = args.value(0), dir = args.value(1), out = args.value(2);
    const qint64 size = args.value(3).toLongLong();
    End receiver(dir, device, QStringLiteral("d,10,0,0,T,BF,100,N,E"));
    CmmcStrt(receiver.wb, 0);
    // The picture box is made at its first printed line: a fixed cost, not the transfer's.
    receiver.wb.f.BxPctrF.print(QStringLiteral("ready"));
    const long base = restartPeak();
    printf("ready\n");
    fflush(stdout);
    QElapsedTimer wall;
    wall.start();
    while (!(QFileInfo(out).isFile() && QFileInfo(out).size() == size) && wall.elapsed() < 600000) {
        const qint64 before = commState(receiver.wb).CmcRcvBLn;
        receiver.fakes.advance(10);
        if (commState(receiver.wb).CmcRcvBLn == before)
            usleep(200);
    }
    const bool whole = QFileInfo(out).size() == size;
    printf("%s %ld\n", whole ? "done" : "failed", statusKiB("VmHWM:") - base);
    fflush(stdout);
    return whole ? 0 : 1;
}

// One transfer between processes: this one sends (`what` with CmCnt `sendCnt`, the file from
// the Open dialog), a child receives into DIR/received/`name`, another child relays, paced at
// `baud` (0 unpaced). Wall time from the send to the receiver having the whole file; the peak
// growth of resident memory of each end.
struct RelayFigures {
    bool ok = false;
    double seconds = 0;
    long senderKiB = 0, receiverKiB = 0;
};

// The relay in a process of its own (bench_comm --relay BAUD): it prints the two slave paths,
// then moves bytes both ways until its standard input closes. Its buffers hold what the
// receiving side has not taken yet; they belong to neither end.
int relayMain(const QStringList& args) {
    PtyRelay relay;
    relay.settleMs = 0;
    relay.keepTranscript = false;
    relay.paceBaud = args.value(0).toInt();
    printf("%s\n%s\n", qPrintable(relay.pathA()), qPrintable(relay.pathB()));
    fflush(stdout);
    pollfd in{0, POLLIN, 0};
    for (;;) {
        const qsizetype moved = relay.pump(PtyRelay::AtoB).size() + relay.pump(PtyRelay::BtoA).size();
        if (::poll(&in, 1, 0) > 0) {
            char c;
            if (::read(0, &c, 1) <= 0)
                return 0;
        }
        if (moved == 0)
            usleep(100);
    }
}

RelayFigures relayTransfer(const QString& what, const QString& sendCnt, const QString& file, qint64 outSize, int baud) {
    RelayFigures fig;
    QTemporaryDir dir;
    QProcess relay;
    relay.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--relay"), QString::number(baud)});
    QStringList paths;
    while (paths.size() < 2 && relay.waitForReadyRead(30000))
        while (relay.canReadLine())
            paths << QString::fromLocal8Bit(relay.readLine().trimmed());
    if (paths.size() < 2)
        return fig;
    const QString out = dir.filePath(QStringLiteral("received/") + QFileInfo(file).fileName());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--receiver"), paths[1], dir.path(), out, QString::number(outSize)});
    if (child.waitForStarted() && child.waitForReadyRead(30000) && child.readLine().startsWith("ready")) {
        End sender(dir.path(), paths[0], sendCnt);
        CmmcStrt(sender.wb, 0);
        sender.fakes.dialogs.queueOpenFile(file);
        sender.wb.f.BxPctrF.print(QStringLiteral("ready"));
        const long base = restartPeak();
        QElapsedTimer wall;
        wall.start();
        CmmcSndSt(sender.wb, what);
        fig.senderKiB = statusKiB("VmHWM:") - base;
        while (child.state() == QProcess::Running && !child.canReadLine())
            child.waitForReadyRead(100);
        fig.seconds = wall.nsecsElapsed() / 1e9;
        const QList<QByteArray> result = child.readLine().trimmed().split(' ');
        fig.ok = result.value(0) == "done";
        fig.receiverKiB = result.value(1).toLong();
        if (!fig.ok)
            fprintf(stderr, "sender: %s / %s\n", qPrintable(sender.wb.f.Lbl[2].text()), qPrintable(sender.wb.f.Lbl[3].text()));
    }
    child.waitForFinished(10000);
    relay.closeWriteChannel();
    relay.waitForFinished(10000);
    return fig;
}

QString textFile(const QTemporaryDir& dir, qint64 size) {
    const QString file = dir.filePath(QStringLiteral("big.txt"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    QByteArray line("0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\r\n");
    for (qint64 n = 0; n < size; n += line.size())
        f.write(line.left(int(std::min<qint64>(line.size(), size - n))));
    return file;
}

// A "TF" of state.range(0) bytes, the receiver polling every 10 ms; range(1): the relay's
// baud (0 unpaced). `line_time_ratio`: the time over the line time of the wire bytes at that
// baud (10 bits a byte). `sender_KiB`, `receiver_KiB`: the peak growth of each end's resident
// memory during the transfer, each end in its own process.
void BM_TextFileOverRelay(benchmark::State& state) {
    const qint64 size = state.range(0);
    const int baud = int(state.range(1));
    QTemporaryDir dir;
    const QString file = textFile(dir, size);
    RelayFigures fig;
    for (auto _ : state) {
        fig = relayTransfer(QStringLiteral("T"), baud > 0 ? QStringLiteral("d,10,0,0,TF,BF,100,N,E")
                                                          : QStringLiteral("d,10,0,0,TF,BF,32500,N,E"),
                            file, size, baud);
        if (!fig.ok) {
            state.SkipWithError("the file did not arrive");
            break;
        }
        state.SetIterationTime(fig.seconds);
    }
    if (baud > 0) {
        const double wire = double(size) + 40;   // header, trailer, EOF
        state.counters["line_time_ratio"] = fig.seconds / (wire * 10 / baud);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["sender_KiB"] = double(fig.senderKiB);
    state.counters["receiver_KiB"] = double(fig.receiverKiB);
}
BENCHMARK(BM_TextFileOverRelay)
    ->Args({1 << 20, 0})
    ->Args({16 << 20, 0})
    ->Args({100 << 20, 0})
    ->Args({115200, 115200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
        const long before = restartPeak();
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
        grown = std::max(grown, statusKiB("VmHWM:") - before);
        wb.f.BxPctrF.cls();
    }
    state.SetBytesProcessed(state.iterations() * 10000000);
    state.counters["peak_growth_KiB"] = double(grown);
}
BENCHMARK(BM_FileConversion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 10 MB "BF" between two processes over the unpaced relay, from the send until the
// receiver has converted the file.
void BM_BinaryFileOverRelay(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ten.bin"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(randomBytes(10000000));
    }
    RelayFigures fig;
    for (auto _ : state) {
        fig = relayTransfer(QStringLiteral("B"), QStringLiteral("d,10,0,0,T,BF,32500,N,E"), file, 10000000, 0);
        if (!fig.ok) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
        state.SetIterationTime(fig.seconds);
    }
    state.SetBytesProcessed(state.iterations() * 10000000);
    state.counters["sender_KiB"] = double(fig.senderKiB);
    state.counters["receiver_KiB"] = double(fig.receiverKiB);
}
BENCHMARK(BM_BinaryFileOverRelay)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1 && strcmp(argv[1], "--receiver") == 0)
        return receiverMain(app.arguments().mid(2));
    if (argc > 1 && strcmp(argv[1], "--relay") == 0)
        return relayMain(app.arguments().mid(2));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
