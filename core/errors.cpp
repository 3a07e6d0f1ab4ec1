// ErrEXE, ErrHdTr and ErrINI: one message per error, printed in yellow in the picture box,
// stacked one line lower while an earlier message is still on screen.
#include "core/errors.h"
#include "core/workbench.h"
#include "core/cursor_display.h"
#include "core/menu_guard.h"
#include "text/paged_text.h"   // the caret of a paged program box
#include <cmath>
#include <exception>
#include <new>

namespace {
// Joins the parts of a composed message and is also what printReportLines splits on, so text added
// to a message must break its lines with this pair; a lone line feed would not start a new printed
// line.
const QString kCrLf = QStringLiteral("\r\n");

// Height of one message line in the picture box's (0,0)-(4000,2000) scale, by window layout.
int messageLineHeight(const Workbench& wb) {
    const auto& s = wb.settings.cur;
    // Only the fraction of ScrMd matters here: 1.5 leaves 0.5, below 0.55, so with TPSz0 at 0.25 a
    // line is 0.25 * 2500 = 625 units high.
    double scrFrac = s.ScrMd - std::floor(s.ScrMd);
    switch (s.WndSt) {
    case 0: return int(s.TPSz0 * (scrFrac < 0.55 ? 2500 : 1000));
    case 2: return int(s.TPSzL * 1000);
    case 3: return int(s.TPSzP * 1000);
    case 4: return int(s.TPSzT * 1500);
    case 5: return int(s.TPSzS * (s.SmlSz < 0.55 ? 2500 : 1000));
    default: return 700;
    }
}
// Prints a report's lines at the left edge from y = ErrYPt in the given colour, and notes the
// picture's clear count so a later report knows this one is still on screen.
void printReportLines(Module& m, PictureCanvas& pic, const QString& message, int colour) {
    pic.setForeColor(colour);
    pic.setCurrentX(0);
    pic.setCurrentY(m.ErrYPt);
    QStringList lines = message.split(kCrLf);
    // A header from ErrHdTr ends in a line break, so "Overflow", "ErrNmbr = 6" and an empty third
    // part come out of the split. Dropping the empty part keeps a blank line out of the picture.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        pic.print(line);
    m.ErrShwnClr = pic.clears();
}
}  // namespace

QString runtimeDescription(int number) {
    switch (number) {
    case rt::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case rt::Overflow: return QStringLiteral("Overflow");
    case rt::OutOfMemory: return QStringLiteral("Out of memory");
    case rt::Subscript: return QStringLiteral("Subscript out of range");
    case rt::DivisionByZero: return QStringLiteral("Division by zero");
    case rt::TypeMismatch: return QStringLiteral("Type mismatch");
    case rt::BadFileName: return QStringLiteral("Bad file name or number");
    case rt::FileNotFound: return QStringLiteral("File not found");
    case rt::PastEndOfFile: return QStringLiteral("Input past end of file");
    case rt::PathFileAccess: return QStringLiteral("Path/File access error");
    case rt::PathNotFound: return QStringLiteral("Path not found");
    case rt::Cancelled: return QStringLiteral("Cancelled");
    // A number without a case of its own still gets a text, so a report header is not left without
    // a description.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void throwFailure(int number, const QString& procedure) {
    throw RuntimeFailure{number, runtimeDescription(number), procedure};
}

QString rangeText(const QString& kind) {
    if (kind == u"TmpMEr") return QStringLiteral("  Extent Over   -2147483648 <= X <= 2147483647");
    if (kind == u"tmpMVBEr") return QStringLiteral("  Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308");
    if (kind == u"LEr") return QStringLiteral("  Extent Over  :LX  0 <= X <= 10000");
    if (kind == u"MEr") return QStringLiteral("  Extent Over   MX  0 <= X <= 20050");
    if (kind == u"NEr") return QStringLiteral("  Extent Over   NX  0 <= X <= 2050");
    if (kind == u"XEr") return QStringLiteral("  Extent Over   XN  0 <= N <= 1050");
    if (kind == u"JEr") return QStringLiteral("  Extent Over   JX  0 <= X <= 22000");
    if (kind == u"AEr") return QStringLiteral("  Extent Over   XN  0 <= N <= 1000");
    return QString();
}

bool errorOnScreen(const Workbench& wb) {
    // A negative ErrShwnClr means no report is noted; otherwise the report is visible as long as
    // the clear count has not moved since printReportLines stored it.
    return wb.m.ErrShwnClr >= 0 && wb.m.ErrShwnClr == wb.f.BxPctrF.clears();
}

void clearShownError(Workbench& wb) {
    // StopSw 10000 says a report is on screen; the clear count also sees one after StopSw
    // was reset, and none once something else has cleared the picture box.
    if (errorOnScreen(wb))
        wb.f.BxPctrF.cls();
    // Forgotten even when nothing had to be cleared, so errorOnScreen stays false until the next
    // report is printed.
    wb.m.ErrShwnClr = -1;
}

void ErrHdTr(Workbench& wb) {
    Module& m = wb.m;
    // A reference, so the reset at the end empties the module's own pending error and a later
    // report without a run-time failure does not show this one again.
    RuntimeError& e = m.pendingError;
    if (e.number == 0) {
        // Number 0 is a report without a run-time failure, as when reportError is called with
        // nothing pending; the message then consists of its detail alone.
        m.ErrHd.clear();
    } else if (e.number == rt::DivisionByZero) {
        m.ErrHd = QStringLiteral("TOVEX.EXE  ProcessStop");
    } else {
        // A cancel marks StopSw with its own number, not with the 10000 that ErrINI and ErrCmmn
        // use for a report on screen.
        if (e.number == rt::Cancelled)
            m.StopSw = rt::Cancelled;
        QString desc = e.description.isEmpty() ? runtimeDescription(e.number) : e.description;
        m.ErrHd = desc + kCrLf + QStringLiteral("ErrNmbr = ") + QString::number(e.number) + kCrLf;
    }
    m.TxtM[0] = m.ErrHd;
    m.TxtMF[0] = QStringLiteral("M0Er.TXT");
    e = RuntimeError{};
}

void ErrEXE(Workbench& wb, const QString& kindIn) {
    Module& m = wb.m;
    FMain& f = wb.f;
    QString kind = kindIn;
    m.BsySw = 0;
    f.editor.CVSFMvSw = 0;   // a CSV column move is never left marked as running
    // Read before ErrHdTr, which resets the pending error; afterwards the number would be 0 and
    // neither test below could match.
    const int number = m.pendingError.number;
    ErrHdTr(wb);
    // A cancel ends here: nothing is printed and ErrINI's reset of the run does not take place.
    if (number == rt::Cancelled)
        return;
    // Reaching the end of the file in one of these three procedures is shown as a detail message,
    // whatever kind the caller gave. ErrSN must therefore be set before the call.
    if (number == rt::PastEndOfFile && (m.ErrSN == u"TxtFOpn" || m.ErrSN == u"TxtFMOpn" || m.ErrSN == u"TxtFOpnD")) {
        kind = QStringLiteral("ErMsg");
        m.ErrSX = QStringLiteral("標準のTextFileでない");
    }
    // Added after the kind may have changed, so the range fits the final kind; other kinds add an
    // empty text.
    m.ErrSX += rangeText(kind);

    // Kinds whose message starts with the detail. "OnEr" shows the header alone, and a kind found
    // in neither place leaves just the position line.
    static const QStringList detailKinds = {"ErMsg", "ErMsgNPg", "TmpMEr", "tmpMVBEr", "LEr",
                                            "MEr",   "NEr",      "XEr",    "JEr",      "AEr"};
    QString message;
    if (kind == u"OnEr")
        message = m.ErrHd;
    else if (detailKinds.contains(kind))
        message = m.ErrSX + QStringLiteral(" ") + kCrLf + m.ErrHd;

    // Taken before ErrINI, which sets DLLSt to -1 and moves PgPt past the text. For an engine run
    // with PgCtl[152] = 9 the position is 10, or 30 inside a graph block whose GrfStDll is 20.
    int pos;
    if (f.DLLSt == -1)
        pos = 0;
    else if (f.DLLSt == 1 && f.VBDLLTr == u"DLL")
        pos = m.PgCtl[152] + 1 + (f.GrfTr == 1 ? f.GrfStDll : 0);   // a graph block runs from GrfStDll
    else
        pos = m.PgPt;
    // The position always lies inside the program text.
    if (m.PgLen > 0 && pos > m.PgLen)
        pos = m.PgLen;
    if (pos < 0)
        pos = 0;
    m.ErrKnd = kind;
    // These two kinds print no position, yet ErrPt below is stored for them too, because ErrINI
    // places the cursor by it.
    if (kind != u"OnEr" && kind != u"ErMsgNPg")
        message += QStringLiteral("ErPt=") + QString::number(pos) + QStringLiteral("  [EXE]");
    m.ErrPt = pos;
    ErrINI(wb, message);
}

// Expects a finished message: it clears ErrSN, ErrSX and the run state from which ErrEXE composed
// the text.
void ErrINI(Workbench& wb, const QString& message) {
    Module& m = wb.m;
    FMain& f = wb.f;
    wb.stopTimers();
    f.Lbl[10].clear();
    f.Lbl[11].clear();
    f.Lbl[12].clear();
    if (wb.svc.window)
        wb.svc.window->showWindow();

    f.PgStCntrl = -1;
    f.TmrStLbl = {-1, -1, -1};
    f.PgON = 0;
    m.ErrSN.clear();
    f.PgOFF = 0;
    f.PgSt = 0;
    f.HLTON = QStringLiteral("0");
    f.HltOff = QStringLiteral("0");
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    f.DLLSt = -1;
    if (!f.INILoadSt)
        f.CoordInputOn = 0;
    f.Lbl[3].clear();
    m.ErrSX.clear();
    endSearchRun(wb);   // a search that ran, and its repeat mode, end here

    m.TxtM[0] = message;
    m.TxtMF[0] = QStringLiteral("M0Er.TXT");
    // Yields after the timers are stopped and the run state is reset, so events handled meanwhile
    // find no active run.
    wb.yield();
    if (f.BxTxD->isVisible())
        f.BxTxD->setVisible(false);
    PictureCanvas& pic = f.BxPctrF;
    pic.setScale(0, 0, 4000, 2000);

    // Must be tested before StopSw is set to 10000 below; otherwise even the first report would
    // move down a line.
    if (m.StopSw == 10000 || m.ErrCmmnSw || errorOnScreen(wb))
        m.ErrYPt += messageLineHeight(wb);
    m.StopSw = 10000;
    m.ErrCmmnSw = 0;
    // The scale is 2000 high. A report due to start below 1800 clears the box and starts again at
    // 25.
    if (m.ErrYPt > 1800) {
        pic.cls();
        m.ErrYPt = 25;
    }

    // printReportLines leaves its own colour set, so the earlier one is kept here and put back for
    // later output.
    const int fore = pic.foreColor();
    printReportLines(m, pic, message, 0x00FFFF);
    pic.setForeColor(fore);

    for (int i = 0; i <= 5; ++i)
        m.ErSt[100 + i] = m.ErSt[i];
    // During start-up the report is printed, but cursor and PgPt stay as they are.
    if (f.INILoadSt)
        return;

    // A timer error points to the timer's TmrChN instead of ErrPt. Cursor positions start at 1, so
    // 0, the value ErrEXE stores without a run, becomes 1.
    int p = f.TmrErr == 1 ? f.TmrChN : m.ErrPt;
    if (p <= 0)
        p = 1;
    placeCursor(wb, p);
    updateCursorDisplay(wb);
    // With PgLen 50 this gives 52, a position beyond the last character of the program.
    m.PgPt = m.PgLen + 2;
}

void reportError(Workbench& wb, const QString& procedure, const QString& detail, const QString& kind) {
    wb.m.ErrSX = detail;
    wb.m.ErrSN = procedure;
    ErrEXE(wb, kind);
}

void reportFailure(Workbench& wb, const QString& procedure, int number, const QString& description) {
    // ErrHdTr builds the header from this number and description, so both must be pending before
    // ErrEXE is called.
    wb.m.pendingError = RuntimeError{number, description.isEmpty() ? runtimeDescription(number) : description};
    wb.m.ErrSX.clear();
    wb.m.ErrSN = procedure;
    ErrEXE(wb, QStringLiteral("OnEr"));
}

void reportCurrentException(Workbench& wb, const QString& procedure) {
    try {
        // Rethrows the exception being handled so the handlers below can sort it by type; called
        // outside a catch block this would end the program.
        throw;
    } catch (const RuntimeFailure& e) {
        // A procedure named where the failure was thrown wins over the boundary's name.
        reportFailure(wb, e.procedure.isEmpty() ? procedure : e.procedure, e.number, e.description);
    } catch (const std::bad_alloc&) {
        // Must come before the std::exception handler, which would also catch this derived type
        // and report InvalidCall.
        reportFailure(wb, procedure, rt::OutOfMemory);
    } catch (const std::exception& e) {
        reportFailure(wb, procedure, rt::InvalidCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFailure(wb, procedure, rt::InvalidCall);
    }
}

void ErrCmmn(Workbench& wb, const QString& message) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    m.TxtM[0] = message;
    m.TxtMF[0] = QStringLiteral("M0Er.TXT");
    wb.yield();
    if (f.BxTxD->isVisible())
        f.BxTxD->setVisible(false);
    PictureCanvas& pic = f.BxPctrF;
    pic.setScale(0, 0, 4000, 2000);

    // Found before StopSw is touched, since a held run needs StopSw unchanged to resume.
    const bool held = f.PgON > 0 && runIsHeld(wb);
    if (m.StopSw == 10000 || m.ErrCmmnSw || errorOnScreen(wb)) {
        switch (wb.settings.cur.WndSt) {
        case 2: m.ErrYPt += 400; break;
        // This layout does not stack messages: going back to 25 makes the test below clear the
        // box.
        case 3: m.ErrYPt = 25; break;
        case 4: m.ErrYPt += 300; break;
        case 5: m.ErrYPt += 700; break;
        default: m.ErrYPt += 500; break;
        }
    } else if (!held) {
        m.StopSw = 10000;
    }
    if (held)
        m.ErrCmmnSw = 1;
    // With the default step, 1525 becomes 2025 and wraps to 25.
    if (m.ErrYPt > 1800)
        m.ErrYPt = 25;
    // 25 is the top position, so starting there clears the box, also for a first message;
    // otherwise new lines would print over old ones.
    if (m.ErrYPt == 25)
        pic.cls();

    printReportLines(m, pic, message, standardColour(14));
    // Unlike ErrINI, this sets the colour from the settings and not the one found on entry.
    pic.setForeColor(wb.settings.cur.PFClr);
}
