// Binary memories: files, copies and the display through a staging file.
#include "text/binary_memories.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/menu_guard.h"
#include "core/number_text.h"
#include "core/scratch_folder.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "interp/control_words_desktop.h"
#include "text/data_text_box.h"
#include "text/text_memories.h"
#include "media/outer_player.h"
#include <QProcess>

namespace {
// Loads, saves, copies, clears and displays the memories in Module::BnryM, each of which keeps its
// bytes together with a length, a data flag and a file name. BnryFOpnTr and BnryFSvTr move whole
// files in and out and turn exceptions into reports and a FileOutcome. BnryMmryShw picks a viewer
// by the type of the stored file name, copies the memory into slot 4, writes that copy to a
// scratch file and passes the path on to the text box, the picture hook or a player. Whatever slot
// 4 held before is lost with each such display.
QString N(int n) { return QString::number(n); }

// Guards the array index. The message is already out when this returns false, so callers just
// return Reported.
bool validNumber(Workbench& wb, int n, const QString& procedure) {
    if (n >= 0 && n <= 7)
        return true;
    reportError(wb, procedure, QStringLiteral("Memory No. 0 ~ 7 "), QStringLiteral("ErMsgNPg"));
    return false;
}

// The outer media player with the staging file; the main window makes way for it.
void startOuterPlayerFor(Workbench& wb, const QString& staging) {
    // Splitting shows whether the setting names a program at all; a blank path gives no parts.
    // Done before any window is hidden, so without a player the main window stays.
    if (QProcess::splitCommand(FlNmTr(wb.settings.cur.MdPyP, false).text).isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("None Path for MediaPlayer"));
        return;
    }
    if (wb.minimiseDatabaseWindow)
        wb.minimiseDatabaseWindow(wb);
    controlDesktop(wb).hideMainWindow();
    startOuterPlayer(wb, staging);
}

// playInnerMedia is an optional hook; while it is unset, the user gets a message instead.
void innerPlayer(Workbench& wb, const QString& staging) {
    if (wb.playInnerMedia)
        wb.playInnerMedia(wb, staging);
    else
        wb.f.Lbl[2].setText(QStringLiteral("InnerMediaPlayer  Not Available Yet"));
}
}  // namespace

// The base name is the same for all types, so a second JPG replaces the scratch file of the first.
// The extension is kept, because it is what tells the viewers the type.
QString stagingName(int type) {
    const char* ext = nullptr;
    switch (type) {
    case ftype::Txt: ext = "TXT"; break;
    case ftype::Ini: ext = "INI"; break;
    case ftype::Csv: ext = "CSV"; break;
    case ftype::Mpg: ext = "MPG"; break;
    case ftype::Mp4: ext = "MP4"; break;
    case ftype::Mp3: ext = "MP3"; break;
    case ftype::Mpa: ext = "MPA"; break;
    case ftype::Wma: ext = "WMA"; break;
    case ftype::Gif: ext = "GIF"; break;
    case ftype::Jpg: ext = "JPG"; break;
    case ftype::Avi: ext = "AVI"; break;
    case ftype::Wav: ext = "WAV"; break;
    case ftype::Bmp: ext = "BMP"; break;
    default: return QString();
    }
    return QStringLiteral("BnryTemp.") + QLatin1String(ext);
}

// The caller must pass an n within the array; it is not checked here.
void setBinaryMemory(Workbench& wb, int n, QByteArray bytes, const QString& file) {
    auto& b = wb.m.BnryM[size_t(n)];
    // Taken before the bytes are moved away on the next line.
    b.BnryMLn = double(bytes.size());
    b.BnryMDt = std::move(bytes);
    // Marks the slot as filled even when the file had no bytes, which is why readers of a memory
    // look at the length as well.
    b.BnryMSw = 1;
    b.BnryMF = file;
}

FileOutcome BnryFOpnTr(Workbench& wb, int n, const QString& path) {
    const QString proc = QStringLiteral("BnryFOpn");
    if (!validNumber(wb, n, proc))
        return FileOutcome::Reported;
    try {
        FMain& f = wb.f;
        QByteArray bytes;
        bool tooLarge = false;
        // False stands for two cases: a file over kMaxBinary is reported here, while any other
        // failure goes back as NoFile for the caller to handle. In both the memory is still
        // untouched.
        if (!readWholeFile(path, kMaxBinary, bytes, &tooLarge)) {
            if (!tooLarge)
                return FileOutcome::NoFile;
            reportFailure(wb, proc, rt::OutOfMemory);
            return FileOutcome::Reported;
        }
        // The size has to be read before bytes is moved into the memory.
        f.Lbl[2].setText(intText(bytes.size()) + QStringLiteral("[B]  ") + path);
        setBinaryMemory(wb, n, std::move(bytes), path);
        f.Lbl[4].setText(path + QStringLiteral(" (BnryM") + N(n) + QStringLiteral(")"));
        const QString dir = FlPthSprt(path).dir;
        // A bare file name has no folder part; the remembered folder then stays.
        if (!dir.isEmpty())
            f.dirs.BnryMFDr = dir;
        return FileOutcome::Done;
    } catch (...) {
        reportCurrentException(wb, proc);
        return FileOutcome::Reported;
    }
}

// Name and remembered folder follow the new path only after the write has succeeded, so a failed
// save leaves the memory as it was.
FileOutcome BnryFSvTr(Workbench& wb, int n, const QString& path) {
    const QString proc = QStringLiteral("BnryFSv");
    if (!validNumber(wb, n, proc))
        return FileOutcome::Reported;
    try {
        FMain& f = wb.f;
        auto& b = wb.m.BnryM[size_t(n)];
        if (!atomicReplace(path, b.BnryMDt))
            return FileOutcome::NotWritten;
        // The display chooses its viewer by this name, so saving under another extension also
        // changes how the memory is shown.
        b.BnryMF = path;
        const QString dir = FlPthSprt(path).dir;
        if (!dir.isEmpty())
            f.dirs.BnryMFDr = dir;
        f.Lbl[2].setText(QStringLiteral("[BnryM") + N(n) + QStringLiteral("] ") + path + QStringLiteral("  Save"));
        return FileOutcome::Done;
    } catch (...) {
        reportCurrentException(wb, proc);
        return FileOutcome::Reported;
    }
}

// Copies the whole record, file name and flag included, so the copy is displayed like BnryM0. A
// loaded file of zero bytes counts as no data, and the target then keeps its contents.
void BnryM0Cpy(Workbench& wb, int n) {
    auto& from = wb.m.BnryM[0];
    if (from.BnryMSw != 1 || from.BnryMLn == 0) {
        wb.f.Lbl[2].setText(QStringLiteral("BnryM0  None Data"));
        return;
    }
    wb.m.BnryM[size_t(n)] = from;
}

void clearBinaryMemory(Workbench& wb, int n) { wb.m.BnryM[size_t(n)] = Module::BinaryMemory{}; }

void clearBinaryMemories(Workbench& wb) {
    // Slots 0 to 3 from the message and the display copy in slot 4; slots 5 to 7 keep their data.
    for (int n = 0; n <= 4; ++n)
        clearBinaryMemory(wb, n);
    wb.f.Lbl[2].setText(QStringLiteral("BinaryMemory (BnryM0~3)  Clear"));
}

// A refused guard returns before the busy cursor is set, so nothing has to be undone. Inside the
// try no path returns early and exceptions end in the catch, so the cursor and BsySw are reset at
// the end in every case.
void BnryMmryShw(Workbench& wb, int n) {
    const QString proc = QStringLiteral("BnryMmryShw");
    FMain& f = wb.f;
    Module& m = wb.m;
    if (!menuGuardPasses(wb, MenuGuard::Program))
        return;
    StrtINI(wb);
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    try {
        auto& b = m.BnryM[size_t(n)];
        if (b.BnryMSw != 1) {
            f.Lbl[2].setText(QStringLiteral("BnryM") + N(n) + QStringLiteral(" None Data"));
        } else {
            // The type comes from the name alone; the bytes are not looked at.
            const int type = FlExtTyp(b.BnryMF);
            const QString name = stagingName(type);
            if (name.isEmpty()) {
                f.Lbl[2].setText(QStringLiteral("Non Process File Type  ") + b.BnryMF);
            } else if (b.BnryMLn == 0) {
                f.Lbl[2].setText(QStringLiteral("BnryM") + N(n) + QStringLiteral("  None Data"));
            } else {
                // The staging file lives in this run's private folder: a fixed name in a shared
                // folder could be planted as a link.
                const QString staging = scratchFile(wb, name);
                // Thrown before slot 4 is touched, and reported by the catch below.
                if (staging.isEmpty())
                    throwFailure(rt::PathNotFound);
                f.Lbl[2].setText(b.BnryMF);
                wb.yield();
                auto& stage = m.BnryM[4];
                stage = b;
                // Only the copy takes the staging name; a source other than slot 4 keeps its own.
                stage.BnryMF = staging;
                // The file must be complete before a viewer is chosen, since they all work from
                // its path.
                const ReplaceResult written = atomicReplace(staging, stage.BnryMDt, FileKind::Work);
                if (!written)
                    throw RuntimeFailure{rt::PathFileAccess, written.error, proc};
                const bool outside = f.BnryOtSw == 1;
                auto asOuterMedia = [&] { startOuterPlayerFor(wb, staging); };
                if (type == ftype::Txt || type == ftype::Ini || type == ftype::Csv) {
                    TextFileContent read = readTextFile(staging);
                    if (reportUnreadText(wb, read, proc) == FileOutcome::Done) {
                        // From here on the data text box belongs to the staging copy, not to the
                        // file the memory was loaded from.
                        f.DtFNm = staging;
                        f.DtFmt = std::move(read.format);
                        DTxt32Rc(wb, read.text);
                        f.BxTxD->setVisible(true);
                    }
                } else if (type == ftype::Mpg || type == ftype::Mp4 || type == ftype::Mp3) {
                    // These three types are shown only by the outer player; with BnryOtSw other
                    // than 1 there is just a message.
                    if (outside)
                        asOuterMedia();
                    else
                        f.Lbl[2].setText(QStringLiteral("Non Process File Type"));
                } else if (type == ftype::Gif || type == ftype::Jpg || type == ftype::Bmp) {
                    // Pictures do not depend on BnryOtSw, as this branch comes before the test for
                    // the outer player.
                    if (wb.showAddedPicture) {
                        wb.showAddedPicture(wb, staging);
                        f.Lbl[2].setText(staging);
                        f.BxTxD->setVisible(false);
                    } else {
                        f.Lbl[2].setText(QStringLiteral("AddPicture  Not Available Yet"));
                    }
                } else if (outside) {   // MPA, WMA, AVI, WAV with the outer player
                    asOuterMedia();
                } else {
                    // MPA, WMA, AVI and WAV arrive here when BnryOtSw is not 1; of these only AVI
                    // minimises the window first.
                    if (type == ftype::Avi && wb.svc.window)
                        wb.svc.window->minimise();
                    innerPlayer(wb, staging);
                }
            }
        }
    } catch (...) {
        reportCurrentException(wb, proc);
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    m.BsySw = 0;
}
