// The browser start of the help commands: one program with its arguments and the manual's
// URL as one more argument, never a shell.
#include "media/help_commands.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "interp/control_words_desktop.h"
#include "media/help_topics.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
// Opens an HTML manual in the browser named by the settings, and shows the version line and the
// licence. Both manual commands take the same path: read the browser setting, find the manual with
// manualPath, encode it as a URL and let startBrowser run the program through the control desktop.
// A missing browser setting only gives a warning in Lbl[2], while a missing manual or a failed
// start is reported as FileNotFound. Exceptions are caught in the commands and reported there.
const QString kManual = QStringLiteral("TovexManual.html");

// The manual's URL, fully encoded (blanks, "#", "%" and non-ASCII folders arrive intact).
QString manualUrl(const QString& manual, const QString& anchor) {
    QUrl url = QUrl::fromLocalFile(manual);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url.toString(QUrl::FullyEncoded);
}

// The desktop's generic opener drops the fragment of a file URL, so it is given a page of
// our own that forwards to the manual's URL with its fragment.
QString forwardingPage(Workbench& wb, const QString& url) {
    const QString page = scratchFile(wb, QStringLiteral("TovexHelp.html"));
    if (page.isEmpty())
        return QString();
    // The URL goes into two attribute values, so "&" and quotes must be escaped. One arg() call
    // fills both "%1"; a second chained call would take "%20" in the URL for a place marker.
    const QString escaped = url.toHtmlEscaped();
    const QByteArray html = QStringLiteral(
                                "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>TovexE</title></head>"
                                "<body><a href=\"%1\">TovexE manual</a></body></html>\n")
                                .arg(escaped)
                                .toUtf8();
    if (!atomicReplace(page, html))
        return QString();
    return QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
}

// Starts the browser of HlpBP with `url`; false when it could not be started.
bool startBrowser(Workbench& wb, const QStringList& command, int windowDigit, bool minimiseAllowed,
                  const QString& url) {
    // takeFirst() needs a command that is not empty; both callers test that before they come here.
    QStringList arguments = command;
    const QString program = arguments.takeFirst();
    QString target = url;
    // Only the file name is compared, so "/usr/bin/xdg-open" matches too. Any "#" still in the
    // encoded URL marks a fragment, since those of the path have become "%23".
    if (QFileInfo(program).fileName() == u"xdg-open" && url.contains(u'#')) {
        target = forwardingPage(wb, url);
        if (target.isEmpty())
            return false;
    }
    arguments << target;
    WindowStyle style = WindowStyle::Normal;
    // Digits 2 to 4 maximise; 1 minimises only where the caller allows it, as helpAtTopic does and
    // HlpHtml_Click does not. Any other value, such as the default -10, starts a normal window.
    if (windowDigit >= 2 && windowDigit <= 4)
        style = WindowStyle::Maximised;
    else if (windowDigit == 1 && minimiseAllowed)
        style = WindowStyle::Minimised;
    QString error;
    return controlDesktop(wb).startProgram(program, arguments, style, &error);
}

struct Browser {
    QStringList command;   // program and its own arguments; empty: no browser set
    int windowDigit = -10;
};

// splitCommand cuts at blanks, so a program path with blanks must stand in double quotes in HlpBP.
// An empty result is what the commands take for "no browser set".
Browser browserSetting(const Workbench& wb) {
    const CleanedName cleaned = FlNmTr(wb.settings.cur.HlpBP, false);
    return {QProcess::splitCommand(cleaned.text), cleaned.FlFrmSz};
}

void warn(Workbench& wb, const QString& text) {
    wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
    wb.f.Lbl[2].setText(text);
}
}  // namespace

QString manualPath(const Workbench& wb) {
    QStringList candidates;
    // An empty programDir must be skipped: QDir("") means the current directory, and a manual
    // lying there would be taken.
    if (!wb.programDir.isEmpty())
        candidates << QDir(wb.programDir).filePath(kManual);
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty()) {
        candidates << QDir(exeDir).filePath(kManual);
        // For a program in "/usr/bin" this is "/usr/share/doc/tovexe/TovexManual.html";
        // canonicalFilePath() below removes the ".." and resolves links.
        candidates << QDir(exeDir).filePath(QStringLiteral("../share/doc/tovexe/") + kManual);
    }
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return QFileInfo(c).canonicalFilePath();
    return QString();
}

void helpOnKeyWord(Workbench& wb, const QString& keyWord) {
    helpAtTopic(wb, helpAnchor(keyWord));
}

void helpAtTopic(Workbench& wb, const QString& anchor) {
    const QString procedure = QStringLiteral("HlpKyWrdTr");
    try {
        const Browser browser = browserSetting(wb);
        if (browser.command.isEmpty()) {
            warn(wb, QStringLiteral("None  Browser Path "));
            return;
        }
        const QString manual = manualPath(wb);
        // With no manual the browser is not tried, and both failures give the same report.
        if (manual.isEmpty() || !startBrowser(wb, browser.command, browser.windowDigit, true, manualUrl(manual, anchor)))
            reportFailure(wb, procedure, rt::FileNotFound);
    } catch (...) {
        reportCurrentException(wb, procedure);
    }
}

void HlpHtml_Click(Workbench& wb) {
    const QString procedure = QStringLiteral("HlpHtml_Click");
    try {
        const Browser browser = browserSetting(wb);
        if (browser.command.isEmpty()) {
            warn(wb, QStringLiteral("None Path for Browser"));
            return;
        }
        const QString manual = manualPath(wb);
        if (manual.isEmpty()) {
            reportFailure(wb, procedure, rt::FileNotFound);
            wb.f.BxPctrF.print(QStringLiteral("Path Incorrect"));
            return;
        }
        // The empty anchor leaves the URL without a "#", so even xdg-open gets the manual itself
        // and no forwarding page is written.
        if (!startBrowser(wb, browser.command, browser.windowDigit, false, manualUrl(manual, QString())))
            reportFailure(wb, procedure, rt::FileNotFound);
    } catch (...) {
        reportCurrentException(wb, procedure);
    }
}

void HlpFlInf_Click(Workbench& wb) {
    // The colour is set again because warn() may have left the label in Lbl2Clr.
    wb.f.Lbl[2].setColour(wb.f.LblClr);
    wb.f.Lbl[2].setText(wb.f.OSVr + QStringLiteral("    Tovex Version 1.4022[4437]") + QStringLiteral("  tovexe ") +
                        QStringLiteral(TOVEXE_VERSION) + QStringLiteral("  TovexE developers"));
}

void HlpLcns_Click(Workbench& wb) {
    if (wb.svc.dialogs)
        wb.svc.dialogs->message(QStringLiteral("[ License ]"), licenseText(), IDialogs::Buttons::Ok);
}
