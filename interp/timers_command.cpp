// The command T: arms the interval timer Tm ("T*," and "T%word"), the week timer Tw
// ("TW" / "Tw" weekday hour:minute action) or the date timer Td ("TD" / "Td"
// month/day hour:minute action), with the confirmation texts and every refusal.
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include "interp/text_operands.h"
#include "interp/timers.h"
#include <algorithm>
#include <cmath>

namespace {
const QString kProc = QStringLiteral("TimerTr");

// Every error of the command marks the timers as failed and points at the T command.
void timerError(Workbench& wb, const QString& detail, const QString& kind = QStringLiteral("ErMsg")) {
    wb.f.TmrErr = 1;
    wb.m.PgPt = wb.f.TmrChN;
    reportError(wb, kProc, detail, kind);
}

// PgPt one character forward, then past blanks; the character there (kNoChar at the end).
char16_t SpTr(Module& m, int skip) {
    m.PgPt += skip;
    while (chAt(m, m.PgPt) == u' ')
        m.PgPt += 1;
    return chAt(m, m.PgPt);
}

// A calendar field read up to its terminator (":" or "/"): its numeric value, or false
// when the reader reported an error.
bool fieldUpTo(Workbench& wb, QChar terminator, int& value) {
    const TextOperand r = ChrTr1(wb, 1, true, terminator, LineEndMode::Er, EndMode::ED);
    if (!r.ok || wb.m.StopSw)
        return false;
    value = roundToInt(leadingNumber(r.text));
    return true;
}

// A number literal after the terminator at PgPt; false when NmbrTr found none (reported)
// or the run ended.
bool numberAfter(Workbench& wb, int& value) {
    if (!NmbrTr(wb, true, NumMode::Error) || wb.m.StopSw) {
        if (wb.m.StopSw == 0 && wb.f.EEnd == 1) {
            // An end command where the number belongs: the number is missing.
            wb.f.EEnd = 0;
            reportError(wb, QStringLiteral("NmbrTr"), QStringLiteral("None NumberChrctr"));
        }
        return false;
    }
    value = roundToInt(wb.m.NmbrX);
    return true;
}

bool inRange(Workbench& wb, int value, int low, int high, const char* detail) {
    if (value >= low && value <= high)
        return true;
    timerError(wb, QString::fromLatin1(detail));
    return false;
}

bool readHourMinute(Workbench& wb, int16_t& hour, int16_t& minute) {
    int h = 0, mi = 0;
    if (!fieldUpTo(wb, QLatin1Char(':'), h) || !inRange(wb, h, 0, 23, "hour  0 ~ 23"))
        return false;
    if (!numberAfter(wb, mi) || !inRange(wb, mi, 0, 59, "minute  0 ~ 59"))
        return false;
    hour = int16_t(h);
    minute = int16_t(mi);
    return true;
}

bool isWeekKind(QChar k) { return k == u'W' || k == u'w'; }
bool isDateKind(QChar k) { return k == u'D' || k == u'd'; }

// Tick intervals of the calendar timers: at least once a minute, so that the exact-minute
// kinds cannot be skipped.
int calendarInterval(int ms) { return std::clamp(ms, 1, 60000); }

void armTm(Workbench& wb, double seconds, bool release) {
    FMain& f = wb.f;
    if (!(seconds <= 2147483)) {   // also a value that is not a number
        timerError(wb, QStringLiteral("0 <= DffrncT <= 2147483 [Sec]"));
        return;
    }
    f.DffrncT = seconds;
    f.TmDl = wb.clockMs() + seconds * 1000 + 10;
    f.TmChN = f.TmrChN;
    if (seconds >= 5) {
        if (release)
            f.T2Mssg = QStringLiteral("Program ") + numText(wb.m.TmpD[0]) + QStringLiteral("[s] HLT(Code)");
        else
            f.T2Mssg = numText(seconds) + QStringLiteral("[s] ") + f.TmrOnName + QStringLiteral("   ON");
    }
    f.Tmr2Sw = release ? 2 : 1;
    f.T2TmrOnNm = f.TmrOnName;
    f.Lbl[10].setText(QStringLiteral("Tm"));
    f.Lbl[2].setText(f.T2Mssg);
    f.Tmr2DfShw = 1;
    startTimer2(wb);
}

const char* const kWeekdays[8] = {"everyday ", "Sunday ",   "Monday ", "Tuesday ",
                                  "Wednesday ", "Thursday ", "Friday ", "Saturday "};

void armTw(Workbench& wb) {
    FMain& f = wb.f;
    installTimerTicks(wb);
    f.T3TmrOnNm = f.TmrOnName;
    if (wb.timers[3])
        wb.timers[3]->start(calendarInterval(wb.settings.cur.TwDfT));
    f.Lbl[11].setText(QStringLiteral("T") + f.T234S);
    f.Lbl[4].setText(QStringLiteral("Alt + Shift + Z  -->  All Timer OFF"));
    f.T3Mssg = QString::fromLatin1(kWeekdays[std::clamp<int>(f.T3I1, 0, 7)]) + intText(f.T3I2) +
               QStringLiteral("hour ") + intText(f.T3I3) + QStringLiteral("minute ") + f.TmrOnName +
               QStringLiteral(" ON");
    f.Lbl[2].setText(f.T3Mssg);
}

void armTd(Workbench& wb) {
    FMain& f = wb.f;
    installTimerTicks(wb);
    f.T4TmrOnNm = f.TmrOnName;
    if (wb.timers[4])
        wb.timers[4]->start(calendarInterval(wb.settings.cur.TdDfT));
    f.Lbl[12].setText(QStringLiteral("T") + f.T234S);
    f.Lbl[4].setText(QStringLiteral("Alt + Shift + Z  -->  All Timer OFF"));
    f.T4Mssg = intText(f.T4I1) + QStringLiteral(" month ") + intText(f.T4I2) + QStringLiteral(" day ") +
               intText(f.T4I3) + QStringLiteral("hour ") + intText(f.T4I4) + QStringLiteral("minute ") +
               f.TmrOnName + QStringLiteral(" ON");
    f.Lbl[2].setText(f.T4Mssg);
}

// Words that cannot run from a timer: they hide the window or start other programs.
bool refusedInTimer(const QString& word) {
    if (word.size() == 2)
        return word == u"V0" || word == u"CP" || word == u"CJ" || word == u"CG";
    return word.size() >= 3 && word.startsWith(QLatin1String("CRT"));
}

// "%" and the word: a start label ("%G" n) or a control word; false after an error.
bool readWordAction(Workbench& wb, QChar kind) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const TextOperand r = ChrTr2(wb, 1, false, QLatin1Char(' '), QLatin1Char(','), LineEndMode::Sr, EndMode::ED);
    if (!r.ok || m.StopSw)
        return false;
    m.PgPt -= 1;   // on the word's last character
    const QString word = r.text;
    f.TmrOnName = QStringLiteral("%") + word;
    if (word.startsWith(u'G')) {
        const int label = roundToInt(leadingNumber(QStringView(word).mid(1)));
        if (label < 0 || label > bounds::MaxLabel) {
            timerError(wb, QStringLiteral("G"), QStringLiteral("LEr"));
            return false;
        }
        if (m.LblPt[label] < 1) {
            timerError(wb, QStringLiteral(" None :L"));
            return false;
        }
        f.TmrStLbl[isWeekKind(kind) ? 1 : isDateKind(kind) ? 2 : 0] = label;
    } else if (refusedInTimer(word)) {
        timerError(wb, f.TmrOnName + QStringLiteral(" Invalid [in Timer]"));
        return false;
    }
    return true;
}
}  // namespace

void TimerTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.TmrErr == 1)
        return;
    f.PgON = 2;
    const double seconds = std::fabs(m.TmpD[0]);
    f.TmrChN = m.PgPt;
    f.FSrch.FndON = 0;   // the search window's search-started flag
    f.FlFrmSz = -10;   // a timer run no longer asks for the preset of a loaded file
    m.PgPt += 1;
    const QChar kind = QChar(chAt(m, m.PgPt));
    f.T234S = QString(kind);
    char16_t action;
    if (isWeekKind(kind)) {
        f.TwChN = f.TmrChN;
        f.Tmrw0 = kind == u'W' ? 1 : 0;
        const char16_t day = SpTr(m, 1);
        if (day < u'0' || day > u'7') {
            timerError(wb, QStringLiteral("day of week  0 ~ 7"));
            return;
        }
        f.T3I1 = int16_t(day - u'0');
        if (!readHourMinute(wb, f.T3I2, f.T3I3))
            return;
        action = SpTr(m, 1);
    } else if (isDateKind(kind)) {
        f.TdChN = f.TmrChN;
        f.Tmrd0 = kind == u'D' ? 1 : 0;
        int month = 0, day = 0;
        if (!fieldUpTo(wb, QLatin1Char('/'), month) || !inRange(wb, month, 1, 12, "month 1 ~ 12"))
            return;
        if (!numberAfter(wb, day) || !inRange(wb, day, 1, 31, "day 1 ~ 31"))
            return;
        if (!readHourMinute(wb, f.T4I3, f.T4I4))
            return;
        f.T4I1 = int16_t(month);
        f.T4I2 = int16_t(day);
        action = SpTr(m, 1);
    } else {
        action = kind.unicode();
    }
    f.TmrOnName = action == kNoChar ? QString() : QString(QChar(action));

    if (action == u'*') {
        if (chAt(m, m.PgPt + 1) != u',') {
            timerError(wb, QStringLiteral("T*_  ( , Need)"));
            return;
        }
        armTm(wb, seconds, true);
        return;
    }
    if (action == u'%') {
        if (!readWordAction(wb, kind))
            return;
        if (isWeekKind(kind))
            armTw(wb);
        else if (isDateKind(kind))
            armTd(wb);
        else
            armTm(wb, seconds, false);
        return;
    }
    timerError(wb, isWeekKind(kind) || isDateKind(kind) ? QStringLiteral("Td(w)_ _  %_") : QStringLiteral("T_"));
}
