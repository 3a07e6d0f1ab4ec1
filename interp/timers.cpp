// Ticks, firing and switch-off of the program timers Tm, Tw, Td, the re-show timer, and the
// clicks on the timer labels. A program timer never fires while a run executes: its tick
// waits, so that an action runs only between runs or while the run is halted.
#include "interp/timers.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/control_registry.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include "interp/run.h"
#include "text/paged_text.h"
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {
// Fires an armed timer once its time has come and no run executes, and switches timers off on
// request. The ticks of Tm, Tw and Td work alike: they test the time and the run state in PgON and
// HLTON, keep the start label and the action, switch the timer off and pass the action to TmrTr.
// Label and action must be taken first, because switching off resets TmrStLbl. A tick that has to
// wait changes none of this, so the next tick tries again. TmrErr, set when an action fails, holds
// back Tw and Td.
bool isKeyHalt(const QString& h) { return h == u"DllKey" || h == u"DllFrmKey" || h == u"FrmKey"; }
bool isCodeHalt(const QString& h) { return h == u"DllCode" || h == u"VBCode"; }

// A run executes (it is active and not halted), or a HLT is being recorded.
bool runExecutes(const FMain& f) {
    return ((f.PgON == 1 || f.PgON == 2) && f.HLTON == u"0") || f.HltTrOn == 1;
}

// The clock service, where there is one, takes the place of the system time for the week and date
// timers.
QDateTime localNow(const Workbench& wb) {
    return wb.svc.clock ? wb.svc.clock->now() : QDateTime::currentDateTime();
}

// Weekday of the calendar, 1 Sunday .. 7 Saturday.
int weekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// The minutes count only within the same hour: 10:05 is after 9:30 although 5 is less than 30.
bool atOrAfter(const QTime& t, int hour, int minute) {
    return t.hour() > hour || (t.hour() == hour && t.minute() >= minute);
}

// The tick of Tw and Td waits while the run that armed it still executes.
bool armingRunExecutes(const FMain& f) { return f.PgON == 2 && !isCodeHalt(f.HLTON); }

// Runs one control word as the "%" command would, from a text of its own, so that the
// program text (which may have ended or changed) is not involved.
void runControlWord(Workbench& wb, const QString& word) {
    Module& m = wb.m;
    const QString text = m.PgTxt;
    const int32_t len = m.PgLen, pt = m.PgPt;
    // The word becomes a complete small program: "V0" gives "%V0 " with PgPt on the "%".
    m.PgTxt = QStringLiteral("%") + word + QStringLiteral(" ");
    m.PgLen = int32_t(m.PgTxt.size());
    m.PgPt = 1;
    CntrlTr(wb);
    m.PgTxt = text;
    m.PgLen = len;
    // After an error PgPt is put behind the end of the restored text; otherwise it returns to
    // where it was.
    m.PgPt = m.StopSw ? m.PgLen + 2 : pt;
    if (m.StopSw == 10000)
        placeCursor(wb, std::max(1, wb.f.TmrChN));
}

void stopTimer(Workbench& wb, int i) {
    if (wb.timers[i])
        wb.timers[i]->stop();
}

bool timerActive(const Workbench& wb, int i) { return wb.timers[i] && wb.timers[i]->isActive(); }
}  // namespace

void installTimerTicks(Workbench& wb) {
    FMain& f = wb.f;
    // A second connection would handle each label click twice, so the flag lets the setup run
    // once.
    if (f.timerTicksOn)
        return;
    f.timerTicksOn = 1;
    // Indexed by timer number; 0 and 1 are placeholders, and Timer1 gets no handler here.
    void (*ticks[6])(Workbench&) = {nullptr, nullptr, Timer2Tick, Timer3Tick, Timer4Tick, Timer5Tick};
    // The handler is copied into the lambda because the local array is gone when the tick arrives.
    for (int i = 2; i <= 5; ++i)
        if (wb.timers[i])
            wb.timers[i]->setCallback([&wb, tick = ticks[i]] { tick(wb); });
    static const char* tips[3] = {" Ctrl + LeftClick -->  Tm  OFF ", " Ctrl + LeftClick -->  Tw  OFF ",
                                  " Ctrl + LeftClick -->  Td  OFF "};
    for (int label = 10; label <= 12; ++label) {
        f.Lbl[label].setToolTip(QString::fromLatin1(tips[label - 10]));
        QObject::connect(&f.Lbl[label], &LabelModel::clicked, &f.Lbl[label], [&wb, label] {
            timerLabelClick(wb, label, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        });
    }
}

bool intervalActionArmed(const Workbench& wb) {
    return wb.f.Tmr2Sw != 0 && (timerActive(wb, 2) || wb.f.Lbl[10].text() == u"HLT");
}

void startTimer2(Workbench& wb) {
    installTimerTicks(wb);
    if (wb.timers[2])
        wb.timers[2]->start(std::max(1, wb.settings.cur.TmDfT));
}

void Timer2Tick(Workbench& wb) {
    FMain& f = wb.f;
    const double now = wb.clockMs();
    // The countdown is updated before the waiting test, so it also runs on while firing is held
    // back. With 4300 ms left it shows 4.
    if (f.Tmr2DfShw == 1 && !f.T2Mssg.isEmpty())
        f.Lbl[2].setText(f.T2Mssg + QStringLiteral("   ") + intText(int64_t(std::trunc((f.TmDl - now) / 1000.0))) +
                         QStringLiteral("[Sec]"));
    // Tm waits while a run is present without an armed action, while the run that armed a "%"
    // action is still in state 2, during a halt for a key, while a run executes, and before the
    // deadline. For "T*," Tmr2Sw is 2, so state 2 does not hold back the release of its own halt.
    const bool wait = (f.PgON != 0 && f.Tmr2Sw == 0) || (f.Tmr2Sw == 1 && f.PgON == 2) || isKeyHalt(f.HLTON) ||
                      runExecutes(f) || now < f.TmDl;
    if (wait)
        return;
    f.PgStCntrl = f.TmrStLbl[0];
    // A copy is needed: TmrTr takes a reference, and a program it starts may arm Tm again and
    // overwrite T2TmrOnNm.
    const QString action = f.T2TmrOnNm;
    Tmr2OFF(wb);
    // The timer has fired: no interval action is armed any more.
    f.Tmr2Sw = 0;
    // The position of the T command that armed this timer, used when an error places the cursor.
    f.TmrChN = f.TmChN;
    TmrTr(wb, action);
}

void Timer3Tick(Workbench& wb) {
    FMain& f = wb.f;
    if (f.TmrErr == 1)
        return;
    const QDateTime now = localNow(wb);
    // T3I1 is 0 for every day, otherwise 1 Sunday to 7 Saturday. Qt counts Monday 1 to Sunday 7,
    // so weekday turns Sunday into 7 % 7 + 1 = 1 and Monday into 2.
    if (f.T3I1 != 0 && weekday(now.date()) != f.T3I1)
        return;
    const QTime t = now.time();
    // With "TW" (Tmrw0 1) set to 9:30 the timer is due from 9:30 until midnight, so a busy run
    // only delays it. With "Tw" it is due only during the minute 9:30; if a run executes
    // throughout that minute, the timer stays armed for the next matching day.
    const bool due = f.Tmrw0 == 1 ? atOrAfter(t, f.T3I2, f.T3I3) : (t.hour() == f.T3I2 && t.minute() == f.T3I3);
    if (!due || armingRunExecutes(f) || runExecutes(f))
        return;
    f.PgStCntrl = f.TmrStLbl[1];
    const QString action = f.T3TmrOnNm;
    Tmr3OFF(wb);
    f.TmrChN = f.TwChN;
    TmrTr(wb, action);
}

void Timer4Tick(Workbench& wb) {
    FMain& f = wb.f;
    if (f.TmrErr == 1)
        return;
    const QDateTime now = localNow(wb);
    // The year is not part of the setting, so a timer that has not fired stays armed for the same
    // date next year.
    if (now.date().month() != f.T4I1 || now.date().day() != f.T4I2)
        return;
    const QTime t = now.time();
    // "Td" is limited to the exact minute here; "TD" passes on to the test below and stays due for
    // the rest of the day.
    if (f.Tmrd0 == 0 && !(t.hour() == f.T4I3 && t.minute() == f.T4I4))
        return;
    if (!atOrAfter(t, f.T4I3, f.T4I4) || armingRunExecutes(f) || runExecutes(f))
        return;
    f.PgStCntrl = f.TmrStLbl[2];
    const QString action = f.T4TmrOnNm;
    Tmr4OFF(wb);
    f.TmrChN = f.TdChN;
    TmrTr(wb, action);
}

void Timer5Tick(Workbench& wb) {
    // Timer5 ticks repeatedly and compares the clock with the deadline, so the window appears at
    // the first tick at or after ReShowDl.
    if (wb.clockMs() < wb.f.ReShowDl)
        return;
    stopTimer(wb, 5);
    if (wb.svc.window)
        wb.svc.window->showWindow();
}

void TmrTr(Workbench& wb, const QString& action) {
    Module& m = wb.m;
    FMain& f = wb.f;
    try {
        // An empty action gives a null character and ends in the error branch below.
        const QChar first = action.isEmpty() ? QChar() : action.at(0);
        if (first == u'*') {
            // Only the release below.
        } else if (first == u'%' && action.size() > 1 && action.at(1) == u'G') {
            // "%G" starts a run at the label the tick put into PgStCntrl; a negative value means
            // there is none. This branch returns before the release at the end.
            if (f.PgStCntrl < 0)
                return;
            if (f.CallName == u"DLL" && wb.QmxStDllTr)
                wb.QmxStDllTr(wb);
            else
                QmxStVBTr(wb);
            return;
        } else if (first == u'%') {
            runControlWord(wb, action.mid(1));
            if (m.StopSw)
                return;
        } else {
            // Besides blocking the calendar ticks, this makes TimerTr ignore further T commands
            // while it is set.
            f.TmrErr = 1;
            reportError(wb, QStringLiteral("TmrTr"), QStringLiteral("_  T_"));
            return;
        }
        // Lets pending events run first, so HLTON is tested as they leave it. Only halts by code
        // are released; a halt for a key stays.
        wb.yield();
        if (isCodeHalt(f.HLTON))
            HltOfTr(wb);
    } catch (...) {
        f.TmrErr = 1;
        reportCurrentException(wb, QStringLiteral("TmrTr"));
    }
}

void Tmr2OFF(Workbench& wb) {
    FMain& f = wb.f;
    stopTimer(wb, 2);
    f.TmrStLbl[0] = -1;
    f.T2Mssg.clear();
    f.Lbl[10].clear();
    // Intervals under 5 seconds set no message of their own, so their end is not announced either.
    if (f.DffrncT >= 5) {
        f.Lbl[2].setText(QStringLiteral("Tm OFF"));
        f.Lbl[4].clear();
    }
    // In state 2 the run goes back to 1 and Tmr2Sw is kept, which is why Timer2Tick clears it
    // itself; in the other states it is cleared here, and 3 becomes 0.
    if (f.PgON == 2) {
        f.PgON = 1;
    } else {
        f.Tmr2Sw = 0;
        if (f.PgON == 3)
            f.PgON = 0;
    }
}

namespace {
void calendarTimerOff(Workbench& wb, int timer, int label, QString& message, const char* text) {
    FMain& f = wb.f;
    stopTimer(wb, timer);
    // TmrStLbl holds Tm, Tw and Td at 0 to 2, so timer 3 has index 1 and timer 4 index 2.
    f.TmrStLbl[timer - 2] = -1;
    message.clear();
    f.Lbl[label].clear();
    f.Lbl[2].setText(QString::fromLatin1(text));
    f.Lbl[4].clear();
    if (f.PgON == 2)
        f.PgON = 1;
    else if (f.PgON == 3)
        f.PgON = 0;
}
}  // namespace

void Tmr3OFF(Workbench& wb) { calendarTimerOff(wb, 3, 11, wb.f.T3Mssg, "WeekTimer OFF"); }
void Tmr4OFF(Workbench& wb) { calendarTimerOff(wb, 4, 12, wb.f.T4Mssg, "DateTimer OFF"); }

namespace {
// The control words "TwOF" and "TdOF" switch the week and the date timer off.
const bool kTimerWordsRegistered = [] {
    // Registered while static objects are initialized; the constant exists only to make this
    // happen.
    registerControlWord(QStringLiteral("TwOF"), [](Workbench& wb, const QString&) { Tmr3OFF(wb); });
    registerControlWord(QStringLiteral("TdOF"), [](Workbench& wb, const QString&) { Tmr4OFF(wb); });
    return true;
}();
}  // namespace

void allTimersOff(Workbench& wb) {
    Tmr2OFF(wb);
    Tmr3OFF(wb);
    Tmr4OFF(wb);
    stopTimer(wb, 1);
    stopTimer(wb, 5);
    // With Timer5 stopped nothing else would bring back a window waiting for its re-show, so it is
    // shown now.
    if (wb.svc.window)
        wb.svc.window->showWindow();
    // Written last, because the switch-offs above put their own texts into Lbl2.
    wb.f.Lbl[2].setText(QStringLiteral("All Timer OFF"));
}

void timerLabelClick(Workbench& wb, int label, bool ctrl) {
    FMain& f = wb.f;
    switch (label) {
    case 10:
        // A click does nothing when the timer is not running, so a stale label cannot change the
        // run state through Tmr2OFF.
        if (!timerActive(wb, 2))
            return;
        if (ctrl) {
            Tmr2OFF(wb);
        } else if (f.Tmr2DfShw == 0) {
            // Plain clicks turn the countdown in Lbl2 on and off; the timer itself runs on.
            f.Tmr2DfShw = 1;
        } else {
            f.Tmr2DfShw = 0;
            f.Lbl[2].clear();
        }
        return;
    case 11:
        if (!timerActive(wb, 3))
            return;
        if (ctrl)
            Tmr3OFF(wb);
        else
            f.Lbl[2].setText(f.T3Mssg);
        return;
    case 12:
        if (!timerActive(wb, 4))
            return;
        if (ctrl)
            Tmr4OFF(wb);
        else
            f.Lbl[2].setText(f.T4Mssg);
        return;
    default: return;
    }
}
