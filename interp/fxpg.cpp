// The step loop. One character per step, dispatched in a fixed order; after every command
// the loop flushes the step count, yields every 10001 steps and tests the stop flags once.
#include "interp/fxpg.h"
#include "core/number_text.h"
#include "core/private_folder.h"
#include "core/workbench.h"
#include "interp/arith.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/output.h"
#include "interp/program_text.h"
#include "interp/run.h"
#include "interp/step_decoding.h"
#include <QStringEncoder>
#include <algorithm>

QString nonCodeDetail(char16_t c) {
    const int hi = c >> 8, lo = c & 0xFF;
    QString code = hi == 0 ? QStringLiteral("00") : QString::number(hi, 16).toUpper();
    code += QStringLiteral("%1").arg(lo, 2, 16, QLatin1Char('0')).toUpper();
    QStringEncoder enc("windows-31j");
    QByteArray bytes = enc.encode(QString(QChar(c)));
    if (bytes.isEmpty() || enc.hasError())
        bytes = QByteArray("?");
    // The code page's code as a number: no leading zeros ("(9)" for a tab, "(0)" for NUL).
    QString ansi = QString::fromLatin1(bytes.toHex().toUpper());
    while (ansi.size() > 1 && ansi.front() == u'0')
        ansi.remove(0, 1);
    return QString(QChar(c)) + QStringLiteral(" [") + code + QStringLiteral("] (") + ansi +
           QStringLiteral(")   Non Code");
}

void reportNonCode(Workbench& wb) {
    reportError(wb, QStringLiteral("FXPG"), nonCodeDetail(chAt(wb.m, wb.m.PgPt)));
}

namespace {
// ";": skip up to and including the next CR and its LF; at the end of the text stop there.
void skipComment(Module& m) {
    int cr = m.PgTxt.indexOf(QLatin1Char('\r'), m.PgPt);   // 0-based search from PgPt+1
    if (cr < 0 || cr + 1 > m.PgLen) {
        m.PgPt = m.PgLen;
        return;
    }
    m.PgPt = cr + 1;
    if (chAt(m, m.PgPt + 1) == u'\n')
        m.PgPt += 1;
}

// ":" consumes the next character; ":L" must be followed by a label number, which is skipped.
void labelMark(Workbench& wb) {
    Module& m = wb.m;
    if (m.PgPt >= m.PgLen)
        return;
    m.PgPt += 1;
    if (chAt(m, m.PgPt) != u'L')
        return;
    if (!isDigit(nextCh(m))) {
        reportError(wb, QStringLiteral("FXPG"), QStringLiteral(":L_"));
        return;
    }
    while (isDigit(nextCh(m)))
        m.PgPt += 1;
}

bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'A' && c <= u'F'); }

// Characters that the dispatcher offers to the function table after the first block.
void dispatchRest(Workbench& wb, char16_t c) {
    Module& m = wb.m;
    FMain& f = wb.f;
    switch (c) {
    case u'g': gCmd(wb); return;
    case u'`': ShowTmp(wb); return;
    case u'\'': PrintTmp(wb); return;
    case u'"': RecordTmp(wb); return;
    case u'h': {
        char16_t n = nextCh(m);
        if (n == u's' || n == u'c' || n == u't' || n == u'a')
            HyprFn(wb);
        else if (isHexDigit(n))
            NTrH(wb);
        else
            reportError(wb, QStringLiteral("FXPG"), QStringLiteral("h_"));
        return;
    }
    case u'b': BinA(wb); return;
    case u'T': TimerTr(wb); return;
    case u'J': JShwTr(wb); return;
    case u'j': jRcTr(wb); return;
    case u';': skipComment(m); return;
    case u'P': PrntTr(wb); return;
    case u'%':
        if (nextCh(m) != u'G')
            CntrlTr(wb);
        return;
    case u'#': SetTmpTr(wb); return;
    case u'V': reportError(wb, QStringLiteral("FXPG"), QStringLiteral("V   DLLのとき有効")); return;
    case u'u': reportError(wb, QStringLiteral("FXPG"), QStringLiteral("u   DLLのとき有効")); return;
    case u'U': UTr(wb); return;
    case u'@':
        if (m.PgPt >= m.PgLen)
            reportError(wb, QStringLiteral("FXPG"), QStringLiteral("@_"));
        else
            VBTr1(wb);
        return;
    case u'$':
        if (m.PgPt >= m.PgLen)
            reportError(wb, QStringLiteral("FXPG"), QStringLiteral("$_"));
        else
            DateTr(wb);
        return;
    case u',':
        m.PgCtl[190] = 82;
        f.HLTON = QStringLiteral("VBCode");
        return;
    case u'E':
        f.EEnd = 1;
        f.EndPt = m.PgPt;
        PgEndTr(wb);
        return;
    case u'_': return;
    default: reportNonCode(wb); return;
    }
}

}  // namespace

void dispatchStep(Workbench& wb, char16_t c) {
    Module& m = wb.m;
    switch (c) {
    case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
        loadDecimalLiteral(wb);
        return;
    case u'.': loadFractionLiteral(wb); return;
    case u':': labelMark(wb); return;
    case u'G': case u'C': Cnt1(wb); return;
    case u'L': CntL(wb); return;
    case u'Z': case u'z': CntZ(wb); return;
    case u'R': CntR(wb); return;
    case u'-':
        if (isDigit(nextCh(m))) {
            loadDecimalLiteral(wb);
            return;
        }
        F4Tr(wb, c);
        return;
    case u'+': case u'*': case u'/': case u'=': F4Tr(wb, c); return;
    case u'N': case u'n': case u'M': case u'm': case u'X': case u'x': Mmry(wb); return;
    case u'[': case u']': case u'(': case u')': Cnt4(wb, c); return;
    default: break;
    }
    FX(wb);
    if (wb.f.FXTr == 1 || m.StopSw)
        return;
    dispatchRest(wb, c);
}

namespace {

// A command from its decoded form, PgPt on its character: the same as dispatchStep.
void runDecoded(Workbench& wb, const DecodedStep& d) {
    switch (d.kind) {
    case DecodedStep::Kind::Literal: loadDecodedLiteral(wb, d); return;
    case DecodedStep::Kind::Memory: memoryDecoded(wb, d); return;
    case DecodedStep::Kind::Jump: jumpDecoded(wb, d); return;
    case DecodedStep::Kind::Loop: loopDecoded(wb, d); return;
    case DecodedStep::Kind::Operator: F4Tr(wb, d.c); return;
    case DecodedStep::Kind::Function: {
        const char16_t c = d.c;
        FX(wb);
        if (wb.f.FXTr == 1 || wb.m.StopSw)
            return;
        dispatchRest(wb, c);
        return;
    }
    case DecodedStep::Kind::NoOp: wb.f.FXTr = 0; return;   // "_" is no function
    case DecodedStep::Kind::Plain: dispatchStep(wb, d.c); return;
    }
}

// A failure inside the loop itself, outside a command's own handler.
void reportLoopFailure(Workbench& wb) {
    try {
        throw;
    } catch (const RuntimeFailure& e) {
        const int n = e.number;
        if (e.procedure.isEmpty() && (n == rt::BadFileName || n == rt::FileNotFound ||
                                      n == rt::PathFileAccess || n == rt::PathNotFound)) {
            wb.settings.cur.TmpDr = defaultTempFolder();
            reportError(wb, QStringLiteral("FXPG"), QStringLiteral("TmpDr Path Incorrect   Dflt Change"));
            return;
        }
        reportCurrentException(wb, QStringLiteral("FXPG"));
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FXPG"));
    }
}

// HLTON is "0" while no HLT is requested; tested by character, once per step.
inline bool halted(const FMain& f) {
    return f.HLTON.size() != 1 || f.HLTON.front() != u'0';
}

void endOfText(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.PgPt -= 1;
    f.FXPGC1 -= 1;
    f.PrntPtX = 4;
    PrntC(wb);
    f.BxPctrF.print(printForm(m.TmpD[0]));
    f.EndPt = m.PgPt;
    PgEndTr(wb);
}
}  // namespace

void FXPG(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const StepLoopScope loop(f);
    f.VBDLLTr = QStringLiteral("VB");
    if (f.LblTrSw == 0) {
        LblTr(wb);
        if (m.StopSw)
            return;
    }
    m.PgPt = std::clamp<int32_t>(m.PgPt, 1, m.PgLen + 1) - 1;
    const bool builtIn = f.CallName == u"VB";
    const bool engine = f.CallName == u"DLL";
    for (;;) {
        f.FXPGC1 += 1;
        // A command fetched before from this position is taken from the table of decoded
        // commands; any other is fetched from the characters, run, and then decoded.
        const int32_t from = m.PgPt;
        const DecodedStep* known = m.decodedSteps.find(m.PgTxt, from);
        char16_t c;
        if (known) {
            m.PgPt = known->at;
            c = known->c;
        } else {
            do {
                m.PgPt += 1;
                c = chAt(m, m.PgPt);
                if (isLineEnd(c))
                    c = u' ';
            } while (c == u' ');
        }
        if (m.PgPt > m.PgLen) {
            endOfText(wb);
            return;
        }
        m.PgCh = QChar(c);
        try {
            if (!known) {
                const int32_t at = m.PgPt;
                dispatchStep(wb, c);
                keepDecodedStep(wb, from, at, c);
            } else if (m.StopSw == 0) {
                runDecoded(wb, *known);
            } else {
                dispatchStep(wb, c);
            }
        } catch (...) {
            reportLoopFailure(wb);
        }
        if (c == u',' && halted(f))
            return;   // a HLT by the program leaves the loop at once

        const int32_t otCnt = std::max(1, wb.settings.cur.OtCnt);
        if (f.FXPGC1 >= otCnt) {
            // The steps counted: OtCnt may have been lowered below them during the run.
            f.FXPGC2 += f.FXPGC1;
            f.FXPGC1 = 0;
            if (engine)
                wb.yield();
        }
        if (builtIn) {
            if (f.FXPGC0 >= 10000) {
                f.FXPGC0 = 0;
                wb.yield();
            } else {
                f.FXPGC0 += 1;
            }
        }
        if (m.StopSw != 0 || f.DLLTr == 1 || f.PgON == 0 || f.PgON == 3 || halted(f))   // 3: ended, a timer waits
            return;
    }
}
