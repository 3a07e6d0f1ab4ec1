// The command $: one field of the local calendar date and time into tmp and its integer
// shadow (s second, m minute, h hour, W weekday 1 Sunday .. 7 Saturday, D day, M month, Y year).
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include <QDateTime>

void DateTr(Workbench& wb) {
    Module& m = wb.m;
    const QDateTime now = wb.svc.clock ? wb.svc.clock->now() : QDateTime::currentDateTime();
    m.PgPt += 1;
    int field;
    switch (chAt(m, m.PgPt)) {
    case u's': field = now.time().second(); break;
    case u'm': field = now.time().minute(); break;
    case u'h': field = now.time().hour(); break;
    case u'W': field = now.date().dayOfWeek() % 7 + 1; break;
    case u'D': field = now.date().day(); break;
    case u'M': field = now.date().month(); break;
    case u'Y': field = now.date().year(); break;
    default:
        reportError(wb, QStringLiteral("DateTr"), QStringLiteral("$_"));
        return;
    }
    m.TmpI[0] = field;
    m.TmpD[1] = m.TmpD[0];
    m.TmpD[0] = field;
}
