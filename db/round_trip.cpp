// The round trip over a column of file paths: its input, the row loop with its waits on the
// workbench clock, the advance over rows and passes, the stop, the resume and the main
// window's keys that reach it.
#include "core/file_names.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include "db/cell_paths.h"
#include "db/db_numbers.h"
#include "db/field_types.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "interp/control_words_desktop.h"
#include "media/media_commands.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
using Phase = RoundTripState::Phase;

const QString kSettingsIncorrect = QStringLiteral("[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect");
constexpr double kMaxTmSeconds = 86400;

QString num(qint64 n) { return QString::number(n); }

bool usesInnerPlayer(QChar mode) { return mode == u't' || mode == u'e'; }

// The window still shows the records the round trip walks over.
bool windowInUse(Workbench& wb, FDtBs& d) {
    return wb.f.FDtBsEnbl == 1 && d.DBGrd.recordSet() && d.DBGrd.recordSet()->isOpen();
}

// One number item in the window's number syntax, which must take the whole item (the scan
// alone would read "1e20" as 1 and stop). Empty: `empty`.
bool readItem(const QString& item, double empty, double& out) {
    const QString t = item.trimmed();
    if (t.isEmpty()) {
        out = empty;
        return true;
    }
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9.]*[0-9][0-9.]*(E[+-]?[0-9]+)?$"));
    if (!whole.match(t).hasMatch())
        return false;
    const DbNumber n = readDbNumber(t, fieldtype::Double);
    if (!n.ok)
        return false;
    out = n.value.toDouble();
    return std::isfinite(out);
}

// A count of rows or passes: |x| rounded, within 32 bits.
bool countOf(double x, qint64& out) {
    const double a = std::round(std::fabs(x));
    if (a > double(std::numeric_limits<int32_t>::max()))
        return false;
    out = qint64(a);
    return true;
}

struct TripInput {
    qint64 endRow = 1, times = 1, tmMs = 3000;
    QChar mode = u't';
};

// Reads "end row, times, Tm[s], mode"; false after the message (nothing starts then).
bool readInput(Workbench& wb, FDtBs& d, const QString& text, TripInput& in) {
    if (!text.contains(u','))
        return true;
    setWorkText(wb.m, text);
    QString items[4];
    for (int i = 0; i < 4; ++i) {
        const FieldRead r = CmChrTr1(wb, true, i < 3 ? QChar(u',') : QChar(), LineEndMode::N, EndMode::N);
        if (!r.ok)
            return false;
        items[i] = r.field;
    }
    double endRow = 0, times = 0, tm = 0;
    if (!readItem(items[0], 1, endRow) || !readItem(items[1], 1, times) || !readItem(items[2], 3, tm) ||
        !countOf(endRow, in.endRow) || !countOf(times, in.times) || std::fabs(tm) > kMaxTmSeconds) {
        wb.f.Lbl[2].setText(kSettingsIncorrect);
        d.LMssg2.setText(kSettingsIncorrect);
        return false;
    }
    if (items[0].trimmed().isEmpty())
        in.endRow = 1;
    else if (in.endRow == 0)
        in.endRow = d.DBGrd.gridRows() - 1;
    in.tmMs = qint64(std::llround(std::fabs(tm) * 1000.0));
    const QString mode = items[3].trimmed();
    if (mode.isEmpty())
        in.mode = u't';
    else if (mode == u"t" || mode == u"e" || mode == u"T" || mode == u"E")
        in.mode = mode.at(0);
    else {
        wb.f.Lbl[2].setText(QStringLiteral("t or e or T or E   Select"));
        return false;
    }
    return true;
}

// Waits `ms` in steps of `step`, letting events run. False when a stop was asked for (EscSw)
// or the window went away.
bool waitTm(Workbench& wb, FDtBs& d, qint64 ms, int step) {
    IClock* clock = wb.svc.clock;
    const int64_t start = clock ? clock->msecs() : 0;
    for (;;) {
        wb.yield();
        if (wb.m.EscSw != 0 || !windowInUse(wb, d))
            return false;
        const int64_t left = clock ? ms - (clock->msecs() - start) : 0;
        if (left <= 0)
            return true;
        clock->sleep(int(std::min<int64_t>(left, step)));
    }
}

// Mode "E": until the program this row started has ended, then Tm. A row that started
// none (a text, a picture) waits only Tm.
bool waitProgram(Workbench& wb, FDtBs& d, const std::shared_ptr<WatchedProgram>& program) {
    while (program && program->isRunning()) {
        wb.f.Lbl[4].setText(d.Trip.path + QStringLiteral("  Playback"));
        wb.yield();
        if (wb.m.EscSw != 0 || !windowInUse(wb, d))
            return false;
        if (!program->isRunning())
            break;
        if (wb.svc.clock)
            wb.svc.clock->sleep(50);
    }
    return true;
}

// Every end of a round trip: the next one needs a new click on a cell.
void tripEnded(FDtBs& d) {
    d.Trip.phase = Phase::Idle;
    d.Trip.cellMark = false;
    d.Trip.player.reset();
    d.Trip.endRequested = false;
}

void innerStop(Workbench& wb, FDtBs& d) {
    if (usesInnerPlayer(d.Trip.mode) && isSoundType(d.Trip.FlTyp) && !d.Trip.path.isEmpty()) {
        MCIStop(wb);
        wb.f.Lbl[4].setText(d.Trip.path + QStringLiteral("  Stop"));
    }
}

// The stop: the file stopped; after the end key the window is unloaded, else the round trip
// can be resumed with Ctrl+F12.
void stopTrip(Workbench& wb, FDtBs& d) {
    wb.f.Lbl[4].setText(d.Trip.path);
    innerStop(wb, d);
    if (d.Trip.endRequested) {
        tripEnded(d);
        wb.f.TInputDBSw = 0;
        d.TInputDtBs.setVisible(false);
        FDtBsUnload(wb);
        wb.f.Lbl[2].setText(QStringLiteral("RoundTripProcess End"));
        return;
    }
    d.Trip.phase = Phase::Stopped;
}

// A row's file could not be opened: the round trip ends, the input box goes.
void failTrip(Workbench& wb, FDtBs& d) {
    d.TInputDtBs.setVisible(false);
    wb.f.TInputDBSw = 0;
    tripEnded(d);
}

void openRow(Workbench& wb, FDtBs& d) {
    d.Trip.player.reset();
    switch (d.Trip.mode.unicode()) {
    case u't': DBDFMCIShw(wb, 0); break;
    case u'e': DBDFMCIShw(wb, 1); break;
    default: DBDtFlShwOt(wb); break;
    }
}

// The row the round trip is at becomes the grid's current cell, shown in the window.
void setRow(FDtBs& d, int row, int col) {
    d.DBGrd.moveCurrent(row, col);
    d.RcrdCnt = row;
}

// The rows and passes from the current row on, until the last pass ends, a file fails, a stop
// is asked for or the window goes away.
void runLoop(Workbench& wb, FDtBs& d) {
    RoundTripState& t = d.Trip;
    t.phase = Phase::Running;
    for (;;) {
        wb.yield();
        if (!windowInUse(wb, d)) {
            tripEnded(d);
            return;
        }
        if (wb.m.EscSw != 0) {
            stopTrip(wb, d);
            return;
        }
        if (wb.f.TInputDBSw != 12) {
            tripEnded(d);
            return;
        }
        wb.f.Lbl[3].setText(QStringLiteral("Tm = ") + QString::number(double(t.tmMs) / 1000.0, 'g', 12) +
                            QStringLiteral(" [s]") + QStringLiteral("  SetNumber[") + num(t.times) + u']');
        openRow(wb, d);
        if (wb.m.StopSw != 0) {
            failTrip(wb, d);
            return;
        }
        bool go = wb.m.EscSw == 0;
        if (go) {
            switch (t.mode.unicode()) {
            case u'T': go = waitTm(wb, d, t.tmMs, 100); break;
            case u't':
                go = waitTm(wb, d, t.tmMs, 100);
                if (go)
                    innerStop(wb, d);
                break;
            case u'E': go = waitProgram(wb, d, t.player) && waitTm(wb, d, t.tmMs, 50); break;
            default: go = waitTm(wb, d, t.tmMs, 50); break;
            }
        }
        if (!go) {
            if (!windowInUse(wb, d))
                tripEnded(d);
            else
                stopTrip(wb, d);
            return;
        }
        const qint64 pass = t.counter + 1;
        const int row = d.DBGrd.row;
        wb.f.Lbl[2].setText(num(pass) + QStringLiteral("time  ") + num(row) + QStringLiteral("Row  ") + t.path);
        if (row >= d.DBGrd.gridRows() - 1) {
            wb.f.Lbl[1].setText(num(pass) + QStringLiteral("time  LastRow [") + num(row) + QStringLiteral("]  ") + t.path);
        } else if (row < t.endRow) {
            setRow(d, row + 1, t.startCol);
            continue;
        } else {
            wb.f.Lbl[1].setText(num(pass) + QStringLiteral("time  EndRow [") + num(row) + QStringLiteral("]  ") + t.path);
        }
        ++t.counter;
        setRow(d, t.startRow, t.startCol);
        if (t.counter < t.times)
            continue;
        wb.f.Lbl[4].setText(QStringLiteral("RoundTrip TimesNumber[") + num(t.counter) + u']');
        tripEnded(d);
        return;
    }
}

void startTrip(Workbench& wb, FDtBs& d) {
    if (d.Trip.phase == Phase::Running)
        return;   // Enter again while the loop runs
    if (d.Trip.phase == Phase::Idle) {
        // An ended round trip took its cell mark along.
        d.LMssg2.setText(QStringLiteral("Cell  None Select"));
        return;
    }
    const QString text = d.TInputDtBs.text();
    if (text.isEmpty())
        return;
    wb.m.EscSw = 0;
    TripInput in;
    if (!readInput(wb, d, text, in))
        return;
    RoundTripState& t = d.Trip;
    t.endRow = in.endRow;
    t.times = in.times;
    t.tmMs = in.tmMs;
    t.mode = in.mode;
    t.runAnswer = -1;
    t.endRequested = false;
    if (wb.svc.window) {
        wb.svc.window->setState(WindowState::Normal);
        wb.svc.window->showWindow();
    }
    emit d.minimiseRequested();
    t.counter = 0;
    wb.m.StopSw = 0;
    wb.f.Lbl[3].clear();
    wb.f.Lbl[4].clear();
    setRow(d, t.startRow, t.startCol);
    runLoop(wb, d);
}
}  // namespace

void markGridCell(Workbench& wb) { dtbsOf(wb).Trip.cellMark = true; }

void DBDFCntnShw(Workbench& wb) { DBDFInPlrTr(wb); }

void DBDFInPlrTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!d.GrdVsbl) {
        d.LMssg2.setText(QStringLiteral("Diagram  None Display"));
        return;
    }
    if (d.Trip.phase == Phase::Running)
        return;
    if (wb.f.TInputDBSw != 12 || d.TInputDtBs.text().isEmpty())
        d.TInputDtBs.setText(QStringLiteral("3,3,3,t"));
    if (wb.f.TInputDBSw != 12)
        d.LMssg2Saved = d.LMssg2.text();
    d.LMssg2.setText(QStringLiteral("[ EndRow,  TimesNumber,  Tm[s], Mode(t,e,T,E) ] ＋ EnterKey"));
    wb.m.StopSw = 0;
    wb.f.TInputDBSw = 12;
    if (!d.Trip.cellMark) {
        d.LMssg2.setText(QStringLiteral("Cell  None Select"));
        return;
    }
    d.Trip.startCol = d.DBGrd.col;
    d.Trip.startRow = d.DBGrd.row;
    d.Trip.counter = 0;
    d.Trip.phase = Phase::Prepared;
    d.TInputDtBs.setVisible(true);
    emit d.focusRequested(7);
}

void DBFPyrCntnShw(Workbench& wb, int step) {
    FDtBs& d = dtbsOf(wb);
    switch (step) {
    case 0:
        startTrip(wb, d);
        return;
    case 1:
        if (d.Trip.phase != Phase::Stopped || wb.f.TInputDBSw != 12 || !windowInUse(wb, d))
            return;
        wb.m.EscSw = 0;
        runLoop(wb, d);
        return;
    case 3:
        if (d.Trip.phase == Phase::Running)
            wb.m.EscSw = 1;   // the loop stops at its next step
        else if (d.Trip.phase == Phase::Stopped)
            stopTrip(wb, d);
        return;
    default:
        return;
    }
}

bool roundTripKey(Workbench& wb, RoundTripKey key) {
    FDtBs* dp = dtbsIfAny(wb);
    if (!dp || wb.f.TInputDBSw != 12 || (dp->Trip.phase != Phase::Running && dp->Trip.phase != Phase::Stopped))
        return false;
    FDtBs& d = *dp;
    wb.m.EscSw = 1;
    switch (key) {
    case RoundTripKey::Esc:
        wb.f.Lbl[2].setText(QStringLiteral("RoundTrip 処理 HLT(Code)"));
        break;
    case RoundTripKey::End:
        wb.f.Lbl[2].setText(QStringLiteral("RoundTrip Process  End"));
        d.Trip.endRequested = true;
        break;
    case RoundTripKey::Stop:
        d.TInputDtBs.setVisible(false);
        wb.f.Lbl[2].setText(QStringLiteral("RoundTrip Process Stop"));
        break;
    }
    DBFPyrCntnShw(wb, 3);
    return true;
}

void roundTripResumeKey(Workbench& wb) {
    FDtBs* dp = dtbsIfAny(wb);
    if (!dp || dp->Trip.phase != Phase::Stopped || wb.f.TInputDBSw != 12 || wb.m.StopSw != 0)
        return;
    wb.f.Lbl[2].setText(QStringLiteral("RoundTrip Process ReOpen"));
    DBFPyrCntnShw(wb, 1);
}
