// Control words that reach outside the run: starting an entry of the execute-file list
// ("A"), the key strokes of the send-key setting ("SK") and ending the application ("E").
#include "core/workbench.h"
#include "interp/control_words.h"
#include "interp/control_words_desktop.h"
#include "interp/control_words_keys.h"
#include "interp/errors.h"
#include "interp/run.h"
#include "text/paged_text.h"
#include <QProcess>
#include <cmath>

namespace {
// Carries out the words that act outside the run, through the desktop object from controlDesktop.
// startWord picks the branch: an "A" word is resolved to an entry number and started by APLVTr,
// "SK" is parsed into strokes and sent, and "E" ends the run and then the application. It returns
// false for a word that belongs elsewhere.
const QString kProc = QStringLiteral("CntrlTr");

bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int64_t digitsValue(QStringView s) {
    int64_t v = 0;
    for (QChar c : s)
        v = std::min<int64_t>(v * 10 + (c.unicode() - u'0'), int64_t(1) << 40);
    return v;
}

// "A" digits, "AN" digits.
void startEntryWord(Workbench& wb, const QString& w) {
    int64_t n;
    if (allDigits(QStringView(w).mid(1))) {
        n = digitsValue(QStringView(w).mid(1));
    } else if (w.size() > 2 && w[1] == u'N' && allDigits(QStringView(w).mid(2))) {
        const int64_t k = digitsValue(QStringView(w).mid(2));
        if (k > bounds::MaxN) {
            reportError(wb, kProc, QStringLiteral("%"), QStringLiteral("NEr"));
            return;
        }
        const double v = wb.m.MmryN[size_t(k)];
        // With 2.6 in MmryN[5], "AN5" starts entry 3. NaN and huge values become 2^40 and leave
        // the range test below to decide.
        n = std::fabs(v) < 1e12 ? int64_t(std::nearbyint(v)) : (int64_t(1) << 40);
    } else {
        reportError(wb, kProc, QStringLiteral("%A_"));
        return;
    }
    if (n < 0 || n > SettingValues::ExctFMax) {
        reportError(wb, kProc, QStringLiteral("%"), QStringLiteral("AEr"));
        return;
    }
    APLVTr(wb, int(n));
}

void sendKeysWord(Workbench& wb) {
    const QString keys = wb.settings.cur.SndKy;
    if (keys.isEmpty())
        return;
    QList<KeyStroke> strokes;
    QString bad;
    // The whole text is parsed before the first stroke goes out, so a malformed setting sends
    // nothing.
    if (!parseSendKeys(keys, strokes, &bad)) {
        reportError(wb, kProc, QStringLiteral("SndKy_  ") + bad);
        return;
    }
    if (!controlDesktop(wb).sendKeys(strokes))
        wb.f.Lbl[2].setText(QStringLiteral("SndKy  None Focus"));
}

void endApplication(Workbench& wb) {
    FMain& f = wb.f;
    // The close that follows asks nothing once the text is kept (or there is none to keep).
    if (!keepRecoveryText(wb).isEmpty() || wholeProgramText(wb).isEmpty())
        f.RecoveryKept = 1;
    f.EEnd = 1;
    // The position is taken before PgEndTr ends the run, and quitting comes last.
    f.EndPt = wb.m.PgPt;
    PgEndTr(wb);
    controlDesktop(wb).quitApplication();
}
}  // namespace

// Needs n within 0 to ExctFMax; startEntryWord checks this before the call.
void APLVTr(Workbench& wb, int n) {
    const QString entry = wb.settings.cur.MmryA[size_t(n)];
    wb.f.Lbl[2].setText(entry);
    int mark = -1;
    // splitCommand keeps a part in double quotes together, so a quoted program path may contain
    // blanks. An entry with no parts is a soft failure.
    QStringList parts = QProcess::splitCommand(trimCommandLine(entry, &mark));
    if (parts.isEmpty()) {
        fileWordFailed(wb);
        return;
    }
    const QString program = parts.takeFirst();
    // A mark of 1 starts minimised and 2 to 4 maximised; other values, such as the initial -1,
    // give a normal window.
    const WindowStyle style = mark == 1 ? WindowStyle::Minimised
                              : mark >= 2 && mark <= 4 ? WindowStyle::Maximised
                                                       : WindowStyle::Normal;
    QString error;
    if (!controlDesktop(wb).startProgram(program, parts, style, &error))
        fileWordFailed(wb);
}

bool startWord(Workbench& wb, const QString& w) {
    // "AC" is left to another handler. Any other word with a leading "A" is claimed here, and a
    // malformed one is reported.
    if (w.startsWith(u'A') && w != u"AC") {
        startEntryWord(wb, w);
        return true;
    }
    if (w == u"SK") {
        sendKeysWord(wb);
        return true;
    }
    if (w == u"E") {
        endApplication(wb);
        return true;
    }
    return false;
}
