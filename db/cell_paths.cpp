// Opening the file a grid cell names: the path read and made absolute, the file type's rule,
// and the question before a text is run in the engine.
#include "db/cell_paths.h"
#include "core/file_names.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "graph/pictures_added.h"
#include "interp/control_words_desktop.h"
#include "media/media_commands.h"
#include "media/outer_player.h"
#include "text/text_files.h"
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <new>

namespace {
// A round trip asks once about a run request; a click asks each time.
int* tripAnswer(FDtBs& d) {
    return d.Trip.phase == RoundTripState::Phase::Running ? &d.Trip.runAnswer : nullptr;
}

bool isOneOf(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (type == t)
            return true;
    return false;
}

// The media types the outer player opens; the inner player plays only the sounds.
bool isOuterMedia(int type) {
    return isOneOf(type, {ftype::Wav, ftype::Avi, ftype::Wma, ftype::Mpa, ftype::Mp3, ftype::Mp4, ftype::Mpg});
}

void nonProcess(Workbench& wb, FDtBs& d) {
    wb.m.StopSw = 1;
    wb.f.Lbl[2].setText(QStringLiteral("Non Process File Type"));
    d.LMssg2.setText(QStringLiteral("Non Process File Type"));
}

void failed(Workbench& wb) {
    if (wb.m.StopSw == 0)
        wb.m.StopSw = 1;
}

// The database window goes off the screen (the main window shows the file).
void hideWindow(Workbench& wb, FDtBs& d) {
    wb.f.FDtBsVsbl = 0;
    d.Visible = false;
    emit d.hideRequested();
}

// Whether a cell's run request is carried out: asked with the path named, No the default.
// Within a round trip the first answer holds for its other rows.
bool runAgreed(Workbench& wb, const QString& path, int* tripAnswer) {
    if (tripAnswer && *tripAnswer >= 0)
        return *tripAnswer == 1;
    bool yes = false;
    if (wb.svc.dialogs)
        yes = wb.svc.dialogs->message(QStringLiteral("DataBase"),
                                      path + QStringLiteral("\n\nCalculation Start [DLL]  ?"),
                                      IDialogs::Buttons::YesNoDefaultNo) == IDialogs::Answer::Yes;
    if (tripAnswer)
        *tripAnswer = yes ? 1 : 0;
    return yes;
}

void openText(Workbench& wb, FDtBs& d, const CellPath& cell, int* tripAnswer) {
    hideWindow(wb, d);
    if (cell.type == ftype::Ini) {
        wb.f.Lbl[2].clear();
        return;
    }
    const bool run = cell.runRequested && runAgreed(wb, cell.path, tripAnswer);
    if (!TxtFOpnTr(wb, cell.path)) {
        failed(wb);
        return;
    }
    wb.f.LdDlPgSt = 0;
    if (!run) {
        wb.f.Lbl[2].clear();
        return;
    }
    if (!wb.QmxStDll) {
        wb.f.Lbl[2].setText(QStringLiteral("Calculation Start [DLL]   not available in this build"));
        return;
    }
    wb.QmxStDll(wb);
}

void openPicture(Workbench& wb, FDtBs& d, const CellPath& cell) {
    hideWindow(wb, d);
    if (!AddPctrOpnTr(wb, cell.path))
        failed(wb);
}

// Opens the current cell's file; `inner` plays sounds with the inner player (wait 0 or 1),
// else -1 gives every media file to the outer player.
void openCell(Workbench& wb, int inner, int* tripAnswer, const char* procedure) {
    FDtBs& d = dtbsOf(wb);
    try {
        d.LMssg2.clear();
        wb.m.StopSw = 0;
        const CellPath cell = DBDtFlShw(wb);
        if (!cell.ok) {
            failed(wb);
            return;
        }
        d.Trip.path = cell.path;
        d.Trip.FlTyp = cell.type;
        if (cell.type == ftype::Txt || cell.type == ftype::Ini) {
            openText(wb, d, cell, tripAnswer);
        } else if (isPictureType(cell.type)) {
            openPicture(wb, d, cell);
        } else if (inner >= 0 && isSoundType(cell.type)) {
            if (!wb.svc.media) {
                wb.f.Lbl[2].setText(QStringLiteral("InnerMediaPlayer  Not Available"));
                failed(wb);
                return;
            }
            hideWindow(wb, d);
            setMediaFile(wb, cell.path);
            wb.f.Lbl[4].setText(cell.path + QStringLiteral("  Playback"));
            if (inner == 0) {
                MCIPlay(wb);
                return;
            }
            // Returns at the end of the file, at Esc (stopped) or when the player failed.
            if (!MCIPlayWait(wb) && wb.m.EscSw == 0)
                failed(wb);
        } else if (inner < 0 && isOuterMedia(cell.type)) {
            d.Trip.player = startWatchedOuterPlayer(wb, cell.path);
            if (!d.Trip.player) {
                failed(wb);
                return;
            }
            wb.f.Lbl[4].setText(cell.path + QStringLiteral("  Playback"));
        } else {
            nonProcess(wb, d);
        }
    } catch (const std::bad_alloc&) {
        dbFailure(wb, QString::fromLatin1(procedure), QStringLiteral("Out of memory"), 2);
        failed(wb);
    } catch (const std::exception& e) {
        dbFailure(wb, QString::fromLatin1(procedure), QString::fromLocal8Bit(e.what()), 2);
        failed(wb);
    }
}
}  // namespace

CellPath DBDtFlShw(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    CellPath out;
    statusReset(wb);
    RecordSet* rs = d.DBGrd.recordSet();
    if (!rs || !rs->isOpen() || d.DBRcrdOpnSw == 0) {
        ErTrDB(wb, QStringLiteral("DBNOpn"), -1);
        return out;
    }
    const qint64 pos = d.DBGrd.recordOfRow(d.DBGrd.row);
    const int field = d.DBGrd.gridColumnField(d.DBGrd.col);
    if (pos < 0 || pos >= rs->size() || field < 0) {
        d.LMssg2.setText(QStringLiteral("None FileName"));
        return out;
    }
    QString error;
    const QVariant value = rs->value(pos, field, &error);
    if (!value.isValid()) {
        dbFailure(wb, QStringLiteral("DBDtFlShwOt"), error, 2);
        return out;
    }
    const CleanedName cleaned = FlNmTr(value.isNull() ? QString() : valueText(value));
    if (cleaned.text.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None FileName"));
        return out;
    }
    if (cleaned.FlFrmSz != -10)
        FrmSz(wb, cleaned.FlFrmSz >= 0 && cleaned.FlFrmSz <= 5 ? cleaned.FlFrmSz : 0);
    // A relative path starts at the data file's folder, never the working directory; made
    // absolute, a path can never be taken for an option by the program it is given to.
    const QDir base(FlPthSprt(d.DtSrcName).dir.isEmpty() ? QDir::homePath() : FlPthSprt(d.DtSrcName).dir);
    out.path = QDir::cleanPath(base.absoluteFilePath(cleaned.text));
    out.type = FlExtTyp(out.path);
    out.runRequested = cleaned.LdDlPgSt != 0;
    d.LMssg2.setText(out.path + QStringLiteral("   [") + QString::number(out.type) + u']');
    if (!QFileInfo(out.path).isFile()) {
        d.LMssg2.setText(QStringLiteral("None File"));
        return out;
    }
    out.ok = true;
    return out;
}

void DBDtFlShwOt(Workbench& wb) { openCell(wb, -1, tripAnswer(dtbsOf(wb)), "DBDtFlShwOt"); }

void DBDFMCIShw(Workbench& wb, int wait) { openCell(wb, wait ? 1 : 0, tripAnswer(dtbsOf(wb)), "DBDFMCIShw"); }
