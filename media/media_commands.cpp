// The inner media player's steps and their labels.
#include "media/media_commands.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "interp/control_registry.h"
#include "text/binary_memories.h"
#include "text/text_memories.h"
#include <QFileInfo>

namespace {
// Drives the inner media player by a state number, MCISw: 1 is a play asked for, 2 playing, 3
// paused, 10 ended, stopped or failed, and both 0 and 10 count as idle. The steps set the state
// first and then call the player service, whose events come back through onPlayerEvent and move
// the state on from there. Menu commands, control words and the staging hook all end in the same
// MCIPlay, MCIPause and MCIStop. The waiting functions watch MCISw and must yield so that events
// can arrive.
bool isOneOf(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (type == t)
            return true;
    return false;
}

// Files whose pictures the player shows in a window of its own.
bool isVideo(int type) { return isOneOf(type, {ftype::Avi, ftype::Mp4, ftype::Mpg}); }
// The types pause and stop work on, and the menu's Play plays.
bool isPlayableByMenu(int type) { return isOneOf(type, {ftype::Wav, ftype::Wma, ftype::Mpa, ftype::Avi}); }
// The types the file selection records in BnryM0.
bool isRecorded(int type) {
    return isOneOf(type, {ftype::Wav, ftype::Avi, ftype::Wma, ftype::Mpa, ftype::Mp3, ftype::Mp4, ftype::Mpg});
}

// QFileInfo gives size 0 for a file that does not exist, so the text is then "0[B]" and no error.
QString lengthText(const QString& path) { return intText(QFileInfo(path).size()) + QStringLiteral("[B]"); }

FMain::Media& media(Workbench& wb) { return wb.f.media; }

// What the player tells: the labels follow what really happens, never what was asked for.
void onPlayerEvent(Workbench& wb, IMediaPlayer::Event event, const QString& text) {
    FMain::Media& md = media(wb);
    switch (event) {
    case IMediaPlayer::Event::Playing:
        // A Playing event is taken only in state 1. One that comes late, after a pause (3) or a
        // stop (10), would otherwise put "  Play" back on the label.
        if (md.MCISw != 1)
            return;   // paused or stopped before it started
        md.MCISw = 2;
        wb.f.Lbl[4].setText(md.MdFPth + QStringLiteral("  Play"));
        return;
    case IMediaPlayer::Event::Ended:
        if (md.MCISw != 1 && md.MCISw != 2)
            return;
        md.MCISw = 10;
        // This is the one place that sets the flag; a stop or a failure also gives state 10 but
        // leaves it false, which is how MCIPlayWait tells a real end.
        md.ended = true;
        wb.f.Lbl[4].setText(md.MdFPth + QStringLiteral("  Stop"));
        return;
    case IMediaPlayer::Event::Failed:
        // Unlike Ended, a failure counts while paused too; only the idle states ignore it.
        if (md.MCISw == 0 || md.MCISw == 10)
            return;
        md.MCISw = 10;
        wb.f.Lbl[2].setText(QStringLiteral("Media Error  ") + text);
        wb.f.Lbl[4].setText(md.MdFPth + QStringLiteral("  Stop"));
        return;
    }
}

// Runs a step under its failure handler.
template <typename F>
void guarded(Workbench& wb, const char* procedure, F&& step) {
    // No exception leaves a step. A return inside the step leaves only the lambda, so code after
    // guarded() in the caller still runs.
    try {
        step();
    } catch (...) {
        reportCurrentException(wb, QString::fromLatin1(procedure));
    }
}

void playWord(Workbench& wb, const QString&) { MCIPlay(wb); }
void stopWord(Workbench& wb, const QString&) { MCIStop(wb); }
void pauseWord(Workbench& wb, const QString&) { MCIPause(wb); }
// "J*S" has shown the file's length and path; it plays the file.
void playFileWord(Workbench& wb, const QString&) {
    setMediaFile(wb, media(wb).requested);
    MCIPlay(wb);
}

void playStaging(Workbench& wb, const QString& path) {
    // The file must be set first: isVideo() reads the FlTyp that this call derives from the path.
    setMediaFile(wb, path);
    if (isVideo(media(wb).FlTyp) && wb.svc.window)
        wb.svc.window->minimise();
    MCIPlay(wb);
}
}  // namespace

void installMedia(Workbench& wb) {
    registerControlWord(QStringLiteral("*S"), playWord);
    registerControlWord(QStringLiteral("*E"), stopWord);
    registerControlWord(QStringLiteral("*P"), pauseWord);
    registerControlWord(QStringLiteral("J*S"), playFileWord);
    wb.playInnerMedia = playStaging;
    // The listener holds `wb` by reference, so uninstallMedia must run before the workbench goes.
    // The words and the hook are set even without a player; MCIPlay then shows "Not Available".
    if (wb.svc.media)
        wb.svc.media->setListener([&wb](IMediaPlayer::Event e, const QString& text) { onPlayerEvent(wb, e, text); });
}

void uninstallMedia(Workbench& wb) {
    if (wb.svc.media) {
        if (media(wb).MCISw != 0 && media(wb).MCISw != 10)
            wb.svc.media->stop();
        wb.svc.media->setListener(nullptr);
    }
    wb.playInnerMedia = nullptr;
}

void setMediaFile(Workbench& wb, const QString& path) {
    FMain::Media& md = media(wb);
    // Both tests compare with the old MdFPth and so must stand before it is overwritten. Setting
    // the same path again leaves a running play and its state alone.
    if (path != md.MdFPth && md.MCISw != 0 && md.MCISw != 10 && wb.svc.media)
        wb.svc.media->stop();   // another file: the one playing ends first
    // Without this, a state 1 left by the old file would make MCIPlay return early and the new
    // file would not be played.
    if (path != md.MdFPth && md.MCISw != 0)
        md.MCISw = 10;
    md.MdFPth = path;
    md.FlTyp = FlExtTyp(path);
}

void MCIPlay(Workbench& wb) {
    guarded(wb, "MCIPlay", [&] {
        FMain::Media& md = media(wb);
        if (md.MdFPth.isEmpty())
            return;
        wb.f.Lbl[2].setText(lengthText(md.MdFPth) + QStringLiteral("  ") + md.MdFPth);
        // Only a start still pending is not repeated; from 2, 3 or 10 the player gets play()
        // again. Lbl[2] has been refreshed in either case.
        if (md.MCISw == 1)
            return;
        if (!wb.svc.media) {
            wb.f.Lbl[2].setText(QStringLiteral("InnerMediaPlayer  Not Available"));
            return;
        }
        // The state must be 1 before play() is called, since an event sent from inside that call
        // would be ignored in any other state. Clearing `ended` keeps an earlier play's end from
        // counting for this one.
        md.MCISw = 1;
        md.ended = false;
        wb.f.Lbl[4].setText(md.MdFPth);
        wb.svc.media->play(md.MdFPth, isVideo(md.FlTyp));
        wb.yield();
    });
}

void MCIPause(Workbench& wb) {
    guarded(wb, "MCIPs_Click", [&] {
        FMain::Media& md = media(wb);
        // The rule is narrower than what MCIPlay accepts: an Mp4 started by "*S" plays, but a
        // pause only gives this message.
        if (!isPlayableByMenu(md.FlTyp)) {
            wb.f.Lbl[2].setText(QStringLiteral("Non Process File Type"));
            return;
        }
        if (md.MdFPth.isEmpty() || md.MCISw == 0 || md.MCISw == 3 || md.MCISw == 10 || !wb.svc.media)
            return;
        // Setting 3 before the call makes onPlayerEvent drop a Playing or Ended event that still
        // comes from the play.
        md.MCISw = 3;
        wb.svc.media->pause();
        wb.f.Lbl[4].setText(md.MdFPth + QStringLiteral("  HLT(Code)"));
    });
}

void MCIStop(Workbench& wb) {
    guarded(wb, "MCIStp_Click", [&] {
        FMain::Media& md = media(wb);
        const bool active = md.MCISw == 1 || md.MCISw == 2 || md.MCISw == 3;
        // What plays can always be stopped; the type rule speaks only when nothing does.
        if (!active && !isPlayableByMenu(md.FlTyp)) {
            wb.f.Lbl[2].setText(QStringLiteral("Non Process File Type"));
            return;
        }
        if (md.MdFPth.isEmpty() || md.MCISw == 10 || md.MCISw == 0 || !wb.svc.media)
            return;
        // State 10 comes before stop(), so an Ended event caused by the stop is dropped and
        // `ended` stays false.
        md.MCISw = 10;
        wb.svc.media->stop();
        wb.f.Lbl[4].setText(md.MdFPth + QStringLiteral("  Stop"));
    });
}

bool MCIPlayWait(Workbench& wb) {
    MCIPlay(wb);
    FMain::Media& md = media(wb);
    bool stoppedByEsc = false;
    // Leaving states 1 and 2 in any way ends the wait, so a pause (3) does too.
    while (md.MCISw == 1 || md.MCISw == 2) {
        if (wb.m.EscSw != 0) {
            MCIStop(wb);
            stoppedByEsc = true;
            break;
        }
        // The yield lets the player's events in, and they are what changes MCISw; without it the
        // loop could not see the end. The sleep keeps it from spinning.
        wb.yield();
        if (wb.svc.clock)
            wb.svc.clock->sleep(2);
    }
    return !stoppedByEsc && md.ended;
}

void waitForMediaEnd(Workbench& wb) {
    FMain::Media& md = media(wb);
    // The player is tested as well because without one no event would ever end the loop. EscSw is
    // not looked at here, unlike in MCIPlayWait.
    while ((md.MCISw == 1 || md.MCISw == 2) && wb.svc.media) {
        wb.yield();
        if (wb.svc.clock)
            wb.svc.clock->sleep(2);
    }
}

void MCIFlOpn_Click(Workbench& wb) {
    guarded(wb, "MCIFlOpn_Click", [&] {
        FMain& f = wb.f;
        const QString path = wb.svc.dialogs
                                 ? wb.svc.dialogs->openFile(QStringLiteral("FileSelect ( BnryM0 Record )"),
                                                            f.dirs.PcFOpnDr, dialogFilter(DialogFilter::Mdia))
                                 : QString();
        // A missing dialog service gives an empty path too and so counts as cancelled.
        if (path.isEmpty()) {
            f.Lbl[4].setText(QString());
            wb.m.StopSw = rt::Cancelled;
            return;
        }
        const PathParts parts = FlPthSprt(path);
        // A folder or a path without a file name is refused before anything changes, so the file
        // in use stays as it was.
        if (parts.name.isEmpty() || QFileInfo(path).isDir()) {
            reportError(wb, QStringLiteral("MCIFlOpn_Click"), QStringLiteral("None FileName"));
            return;
        }
        // This comes before the type tests: even a file refused or not recorded below becomes the
        // file in use, and another one still playing is stopped.
        setMediaFile(wb, path);
        if (!parts.dir.isEmpty())
            f.dirs.PcFOpnDr = parts.dir;
        f.dirs.PcFOpnNm = parts.name;
        const int type = media(wb).FlTyp;
        if (type == ftype::Cda) {
            f.Lbl[2].setText(QStringLiteral("Non Process FileType"));
            return;
        }
        f.Lbl[2].setText(lengthText(path));
        f.Lbl[4].setText(path);
        if (!isRecorded(type))
            return;
        // A file too large for a binary memory is still the file in use.
        if (QFileInfo(path).size() > kMaxBinary) {
            f.Lbl[4].setText(path + QStringLiteral("  (BnryM0 not recorded)"));
            return;
        }
        // The labels are written again only after a finished recording; any other outcome leaves
        // them as they are.
        if (BnryFOpnTr(wb, 0, path) == FileOutcome::Done) {
            f.Lbl[2].setText(lengthText(path));
            f.Lbl[4].setText(path);
        }
    });
}

void MCIPlay_Click(Workbench& wb) {
    guarded(wb, "MCIPlay", [&] {
        FMain::Media& md = media(wb);
        if (md.MdFPth.isEmpty())
            return;
        if (!isPlayableByMenu(md.FlTyp)) {
            wb.f.Lbl[2].setText(QStringLiteral("Non Play File Type"));
            return;
        }
        // Avi is the only video type that passes the menu's type rule, so this test covers what
        // isVideo() would.
        if (md.FlTyp == ftype::Avi && wb.svc.window)
            wb.svc.window->minimise();
        MCIPlay(wb);
    });
}

void MCIPs_Click(Workbench& wb) { MCIPause(wb); }
void MCIStp_Click(Workbench& wb) { MCIStop(wb); }
