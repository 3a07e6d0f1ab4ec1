// The scripted modem pair as a program, for trying the modem commands by hand: prints the two
// devices (one for each workbench, CmDv3=...), then the transcript as it grows, until Ctrl+C.
//   pty_modem [--guard MS] [--delay MS] [--auto RINGS]
#include "pty_modem.h"
#include <QByteArray>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <tuple>

namespace {
// The handler only sets this flag, because little else is allowed in a signal handler; the main
// loop polls it between passes.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    ModemLine line;
    if (!line.ok()) {
        std::fprintf(stderr, "pty_modem: no pseudo-terminal\n");
        return 1;
    }
    // Options come as name and value pairs: in "--guard 300 --auto 2" the names are at i = 1 and i
    // = 3.
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--guard") == 0) {
            line.a.guardMs = line.b.guardMs = value;
        } else if (std::strcmp(argv[i], "--delay") == 0) {
            line.a.connectDelayMs = line.b.connectDelayMs = value;
        } else if (std::strcmp(argv[i], "--auto") == 0) {
            // Only B gets this, so with --auto the call has to be dialled from A.
            line.b.autoAnswerRings = value;
        } else {
            std::fprintf(stderr, "usage: pty_modem [--guard MS] [--delay MS] [--auto RINGS]\n");
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("A: %s\nB: %s\n", qPrintable(line.a.devicePath()), qPrintable(line.b.devicePath()));
    // Piped output is block-buffered, so without the flush the device paths would not show yet.
    std::fflush(stdout);
    // The script fields above are set before the stepping thread exists, so they need no lock.
    line.start();
    // Index of the first entry not yet printed, for each modem.
    size_t shownA = 0, shownB = 0;
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Held until the end of the pass: the line's thread may add entries, which could move the
        // vector under the reference `e`.
        auto hold = line.lock();
        // All of A's new entries print before B's, so times can step back: A's 180 ms comes before
        // B's 120 ms.
        for (auto [modem, shown, name] : {std::tuple{&line.a, &shownA, 'A'}, std::tuple{&line.b, &shownB, 'B'}}) {
            const auto& entries = modem->entries();
            for (; *shown < entries.size(); ++*shown) {
                const PtyModem::Entry& e = entries[*shown];
                // Control bytes are escaped to keep each entry on one line: "AT A\r" prints as "AT
                // A%0D", and a real "%" as "%25".
                std::printf("%c [%7lld ms] %c %s\n", name, static_cast<long long>(e.ms), e.fromDte ? '>' : '<',
                            e.bytes.toPercentEncoding(" +|_*").constData());
            }
        }
        std::fflush(stdout);
    }
    line.stop();
    return 0;
}
