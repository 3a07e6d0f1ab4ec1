// The private scheduler: configuration files, a backend script of our own, a small PPD, the
// scheduler process and lpadmin against its socket.
#include "private_cupsd.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The backend: every job is written whole to the file named by its device URI. Called with
// no arguments it lists itself, as backends do.
const char kBackend[] = R"SH(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file tovexefile "Unknown" "Job file of a test queue"'
  exit 0
fi
out=${DEVICE_URI#tovexefile:}
printf '%s\n' "$5" > "$out.options"
if [ $# -ge 6 ]; then cat "$6" > "$out.part" || exit 1; else cat > "$out.part" || exit 1; fi
mv "$out.part" "$out"
)SH";

// A PDF printer: the document goes to the backend unchanged, so no filters are needed.
const char kPpd[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TOVEXEPDF.PPD"
*Manufacturer: "TovexE Tests"
*Product: "(PDF File)"
*ModelName: "TovexE Test PDF File"
*ShortNickName: "TovexE Test PDF File"
*NickName: "TovexE Test PDF File"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea B5/JIS B5: "0 0 516 729"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension B5/JIS B5: "516 729"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 300dpi/300 dpi: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 30 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// Searches only the listed folders, not PATH, because the sbin folders are often absent from an
// ordinary user's PATH. The result is empty when the tool is in none of them.
QString findTool(const QString& name) {
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// Replaces the file's content and then sets its mode. A failed mode change counts as failure too,
// since the backend script must be executable.
bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions mode) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return f.setPermissions(mode);
}

// The scheduler's user lines: as root the jobs run as lp, else as the test's own user.
QByteArray userLines() {
    if (geteuid() == 0)
        return "User lp\nGroup lp\n";
    QByteArray lines;
    // A user id without a passwd entry gives a null pointer; the result is then empty and the
    // scheduler falls back to its own default user.
    if (const passwd* pw = getpwuid(geteuid()))
        lines += QByteArray("User ") + pw->pw_name + "\n";
    return lines;
}

}  // namespace

// The body runs before the members are destroyed, so the scheduler gets the chance to end by
// itself; a QProcess destroyed while running kills its process.
PrivateCupsd::~PrivateCupsd() { stop(); }

// Returns an empty string once the scheduler's socket exists, else the reason as text. It also
// sets lpadmin_ and socket_, so it must succeed before queues are added or removed.
QString PrivateCupsd::start() {
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    lpadmin_ = findTool(QStringLiteral("lpadmin"));
    if (cupsd.isEmpty())
        return QStringLiteral("no cupsd on this machine (Debian package cups-daemon)");
    if (lpadmin_.isEmpty())
        return QStringLiteral("no lpadmin on this machine (Debian package cups-client)");
    const QString daemonDir = QStringLiteral("/usr/lib/cups/daemon");
    // cupsd starts its filters and backends through this helper, so without it the scheduler could
    // run but no job would reach the backend.
    if (!QFileInfo(daemonDir + QStringLiteral("/cups-exec")).exists())
        return QStringLiteral("no ") + daemonDir + QStringLiteral("/cups-exec");
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    const QString root = dir_.path();
    // Mode 0755: a job running as lp must pass through this folder to reach tmp and out.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QDir d(root);
    // mkpath also creates the parent bin, which the link to the daemon folder below needs.
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
        d.mkpath(QString::fromLatin1(sub));
    // Jobs may run as another user (lp): they need to reach the spool's temporary files and
    // to write the output folder.
    const auto open = QFile::Permissions(0x7777);
    // Qt's flags use one hex digit each for owner, user, group and other, so 0x7777 gives everyone
    // read, write and execute. Setting it after mkpath makes the result independent of the umask.
    for (const char* sub : {"tmp", "out", "log"})
        QFile::setPermissions(root + u'/' + QString::fromLatin1(sub), open);
    // ServerBin below points to this bin folder so that cupsd finds the test's backend; the link
    // supplies the system's own helpers beside it.
    QFile::link(daemonDir, root + QStringLiteral("/bin/daemon"));
    // Only the owner gets access to the backend. CUPS runs a backend without rights for others as
    // root when the scheduler itself is root, and not as lp.
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // A Unix socket path is limited to roughly 100 bytes, so a long temporary folder name would
    // keep the scheduler from listening here.
    socket_ = root + QStringLiteral("/cups.sock");
    const QByteArray r = root.toLocal8Bit();
    // Every folder the scheduler writes to lies under the temporary root, which keeps its queues
    // and logs apart from the system's scheduler; only DataDir is shared.
    const QByteArray files = "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r +
                             "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nErrorLog " + r +
                             "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
                             "/log/page_log\nServerBin " + r + "/bin\nDataDir /usr/share/cups\n" +
                             userLines();
    // The scheduler listens on the socket alone. The policy asks for no login, so lpadmin can
    // change queues without a password prompt.
    const QByteArray conf = "LogLevel info\nListen " + socket_.toLocal8Bit() +
                            "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    // The chain stops at the first file that fails. The two configuration files must exist before
    // cupsd starts; the PPD is read later, when addQueue() passes it to lpadmin.
    if (!writeFile(root + QStringLiteral("/cups-files.conf"), files, readable) ||
        !writeFile(root + QStringLiteral("/cupsd.conf"), conf, readable) ||
        !writeFile(root + QStringLiteral("/tovexe.ppd"), kPpd, readable) ||
        !writeFile(root + QStringLiteral("/bin/backend/tovexefile"), kBackend, exec))
        return QStringLiteral("cannot write the scheduler's files in ") + root;

    // Merged channels let the failure text below include what cupsd prints to standard error.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setWorkingDirectory(root);
    // The -f option keeps cupsd in the foreground. Otherwise it would detach, and this QProcess
    // would no longer hold the process that stop() has to end.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                         QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(5000))
        return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
    QElapsedTimer clock;
    clock.start();
    // A started process is not yet ready for clients, so the socket file is awaited, with a look
    // every 50 ms for up to 15 s.
    while (clock.elapsed() < 15000) {
        if (cupsd_.state() != QProcess::Running)
            return QStringLiteral("cupsd ended at once: ") + QString::fromLocal8Bit(cupsd_.readAll()) + logTail();
        if (QFileInfo::exists(socket_)) {
            // CUPS clients in this process, Qt's printing included, and child processes started
            // later take the server from this variable, and so reach the private scheduler.
            qputenv("CUPS_SERVER", socket_.toLocal8Bit());
            return {};
        }
        QThread::msleep(50);
    }
    // The process may still be running here; stop(), at the latest from the destructor, ends it.
    return QStringLiteral("cupsd made no socket in 15 s: ") + logTail();
}

void PrivateCupsd::stop() {
    // Covers a scheduler that was never started and a second call.
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    // The polite request gets 5 s; then the process is killed and given 2 s more, so stopping
    // takes about 7 s at most.
    if (!cupsd_.waitForFinished(5000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }
}

// Runs the tool against the private socket and waits for it. An empty result stands for success,
// and a failure returns the tool's own output.
QString PrivateCupsd::lpadmin(const QStringList& args) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(lpadmin_, QStringList{QStringLiteral("-h"), socket_} + args);
    // False for a tool that could not be started as well as for one still running after 20 s.
    if (!p.waitForFinished(20000))
        return QStringLiteral("lpadmin did not finish");
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAll()).trimmed();
    return {};
}

// The URI's scheme selects the backend script and the rest is the file it writes: tovexe_a4 gets
// tovexefile: followed by the root and /out/tovexe_a4.pdf. The -E must follow -p, where it enables
// the queue and lets it accept jobs; before -p it would ask for encryption.
QString PrivateCupsd::addQueue(const QString& name, bool makeDefault) {
    const QString root = dir_.path();
    QString failed = lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("tovexefile:") + outputPath(name), QStringLiteral("-P"),
                              root + QStringLiteral("/tovexe.ppd")});
    // The default can only name an existing queue, so this step comes second and is skipped when
    // adding failed.
    if (failed.isEmpty() && makeDefault)
        failed = lpadmin({QStringLiteral("-d"), name});
    return failed;
}

QString PrivateCupsd::removeQueue(const QString& name) { return lpadmin({QStringLiteral("-x"), name}); }

// The one place that forms the path, shared by the device URI and waitForJob(). The backend puts
// its .options and .part files beside it.
QString PrivateCupsd::outputPath(const QString& name) const {
    return dir_.path() + QStringLiteral("/out/") + name + QStringLiteral(".pdf");
}

// The backend writes to a .part file and renames it at the end, so the final name appears only
// with the whole document, after the .options file. A file left by an earlier job ends the wait at
// once, so remove it before sending the next.
bool PrivateCupsd::waitForJob(const QString& name, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    // With a timeout of zero or less the loop never runs, and the result is false even if the file
    // exists.
    while (clock.elapsed() < timeoutMs) {
        if (QFileInfo::exists(outputPath(name)))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString PrivateCupsd::logTail() const {
    QFile f(dir_.path() + QStringLiteral("/log/error_log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // The cut is by bytes, so the text may begin in the middle of a line; a log shorter than 2,000
    // bytes comes back whole.
    return QString::fromLocal8Bit(all.right(2000));
}
