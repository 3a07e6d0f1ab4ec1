// The run lifecycle of the built-in interpreter: start (QmxStVB, QmxStVBTr, PgStTr1/2),
// end (PgEndTr, PgOfTr), the resets PgStINI and PgINI, and the run menu items.
#include "interp/run.h"
#include "interp/control_registry.h"
#include "core/menu_guard.h"
#include "core/number_text.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "interp/data_record.h"
#include "interp/errors.h"
#include "interp/fxpg.h"
#include "interp/hlt.h"
#include "interp/timers.h"
#include "core/cursor_display.h"
#include "text/binary_memories.h"
#include "text/paged_text.h"
#include "text/text_memories.h"
#include <algorithm>

// Carries a built-in run from its start to its end through flags and counters shared in Module and
// FMain. startFromMenu filters the request; QmxStVBTr then continues a halted run or prepares a
// new one with PgStTr1, PgStTr2 and, for a label start, LblTr, and hands over to FXPG. PgStTr1 has
// to come before PgStTr2, because the reset in PgStINI zeroes the PgON and PgSt flags that PgStTr2
// sets. PgEndTr closes a run, and PgOfTr reaches it after a stop by the user. PgINI also clears
// the memories and finishes with the same PgStINI reset.
QString extractProgram(const QString& whole) {
    // The first ":E" or ":e"; a search for the colon alone is many times faster on a long
    // text than a case-blind search for the pair.
    for (qsizetype p = whole.indexOf(u':'); p >= 0 && p + 1 < whole.size(); p = whole.indexOf(u':', p + 1)) {
        // The loop condition guarantees a character after the colon. In "N5:L1:E;x" the colon at
        // index 2 is passed over and the one at index 5 matches, so "N5:L1" is returned.
        const QChar next = whole[p + 1];
        if (next == u'E' || next == u'e')
            return whole.left(p);
    }
    return whole;
}

void startFromMenu(Workbench& wb, void (*starter)(Workbench&)) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.PgON != 0) {
        bool intervalTimer = wb.timers[2] && wb.timers[2]->isActive();
        // A non-zero PgON covers both a running and a halted program. HLTON "0" means not halted,
        // and an active interval timer counts as running even when HLTON is set.
        if (f.HLTON == u"0" || intervalTimer) {
            f.Lbl[2].setText(QStringLiteral("Program Execute"));
            f.Lbl[4].setText(QStringLiteral("Program Execute"));
            return;
        }
        HltOfTr(wb);
        return;
    }
    if (m.BsySw)
        return;
    clearShownError(wb);
    // -1 asks for no label, which lets QmxStVBTr consider a resume; a value of 0 or more forces a
    // new run at that label.
    f.PgStCntrl = -1;
    // BsySw is held until the focus has been settled, so a second start that arrives while PgON is
    // still 0 is dropped by the test above.
    m.BsySw = 1;
    starter(wb);
    if (f.CoordInputOn) {
        // The coordinate boxes take the focus (graph input); their window gives it to TXYZ1.
        if (f.TXYZ[1].isVisible())
            emit f.TXYZ[1].focusRequested();
    } else if (f.TFX->isVisible() && !(wb.svc.window && wb.svc.window->isMinimised()) &&
               (wb.settings.cur.EndCr != 0 || wb.settings.cur.HltCr != 0)) {
        f.TFX->setFocus();
    }
    m.BsySw = 0;
}

void QmxStVB(Workbench& wb) {
    startFromMenu(wb, QmxStVBTr);
}

void QmxStVBTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.CallName = QStringLiteral("VB");
    bool resume = false;
    if (f.PgStCntrl < 0) {
        // The two resume forms differ in position: this one goes on from PgPt as it stands, while
        // the HltOff form takes its position from PgPtINI. The flag is cleared here so that it
        // resumes only once.
        if (f.DllStVBTr == 1) {
            f.DllStVBTr = 0;
            resume = true;
        } else if (f.HltOff == u"VBCode" || f.HltOff == u"FrmKey") {
            f.Lbl[2].clear();
            m.EscSw = 0;
            f.HltOff = QStringLiteral("0");
            m.PgPt = f.PgPtINI + 1;
            resume = true;
        }
    }
    if (!resume) {
        const int16_t dllSt = f.DLLSt, dllTr = f.DLLTr;
        // DLLSt must be 0 before PgStTr1, because PgStINI reads it to choose the first value of
        // tmp (0.1 here, 0.001 for 1). A refused start puts the old value back.
        f.DLLSt = 0;
        if (!PgStTr1(wb)) {
            f.DLLSt = dllSt;
            f.DLLTr = dllTr;
            return;
        }
        f.VBDLLTr = QStringLiteral("VB");
        f.DLLTr = 0;
        PgStTr2(wb);
        if (wb.settings.cur.PgStP == 1)
            m.PgPt = cursorCharacter(wb);
        if (f.PgStCntrl >= 0) {
            // The label of the text as it is now. The table holds the label's last digit: the
            // run goes on after it, as a jump does. An undefined label starts at the text start.
            LblTr(wb);
            if (m.StopSw)
                return;
            // The clamp keeps the table index valid for a label number above MaxLabel. For
            // ":L12N5" at the start of the text, LblPt[12] is 4 and the run begins at 5, the "N".
            // This comes after the cursor start, so a label wins over PgStP.
            const int32_t at = m.LblPt[std::clamp<int32_t>(f.PgStCntrl, 0, bounds::MaxLabel)];
            m.PgPt = at > 0 ? at + 1 : 1;
            f.PgStCntrl = -2;
        }
    }
    // FXPG returns on a halt as well as at an end, so HLTON is examined afterwards; an error stop
    // skips the halt handling.
    FXPG(wb);
    if (m.StopSw)
        return;
    if (f.HLTON != u"0")
        HltTr(wb);
}

bool PgStTr1(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // The text is read before the reset, so that an empty program changes nothing.
    const int32_t stopBefore = m.StopSw;
    // StopSw is cleared so that a value seen after the read can only come from the read itself. On
    // success the earlier value is put back, since the program may still turn out to be empty.
    m.StopSw = 0;
    QString whole = wholeProgramText(wb);
    if (m.StopSw)
        return false;
    m.StopSw = stopBefore;
    QString program = extractProgram(whole);
    if (program.isEmpty()) {
        m.PgTxt.clear();
        return false;
    }
    // Every start (menu, key, timer, batch, both interpreters) begins on a cleared report.
    clearShownError(wb);
    // The reset has to precede the size checks below, which reuse the byte images on the strength
    // of its zero fill. It also drops any pending resume (DllStVBTr, HltOff).
    PgStINI(wb);
    m.PgTxt = program;
    m.PgLen = int32_t(program.size());
    // PgStINI has just zeroed the byte images: a run of a text of the same length keeps them
    // (a long text would otherwise cost two fresh, zeroed allocations per start).
    if (m.PgByte.size() != m.PgLen + 100)
        m.PgByte = QByteArray(m.PgLen + 100, '\0');
    if (m.GrfByte.size() != m.PgLen + 100)
        m.GrfByte = QByteArray(m.PgLen + 100, '\0');
    m.PgPt = 1;
    f.QmxDt.clear();
    f.QmxDtSave = 0;
    // TmpI[9] with TmpD[10], and FXPGC1 with FXPGC2, are the step counts that PgEndTr adds up and
    // shows, so each run counts from zero.
    m.TmpI[9] = 0;
    m.TmpD[10] = 0;
    m.PgCtl[101] = 0;
    f.FXPGC0 = f.FXPGC1 = 0;
    f.FXPGC2 = 0;
    m.MmryF.fill(0);
    f.TFX->setModified(false);
    // Kept 0-based; PgEndTr adds the 1 back when EndCr is 1 and the cursor returns to the start
    // position.
    f.StartPt = cursorCharacter(wb) - 1;
    return true;
}

void PgStTr2(Workbench& wb) {
    FMain& f = wb.f;
    f.PgSt = 1;
    f.PgON = 1;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    f.Lbl[3].setText(f.CallName);
    // PgEndTr subtracts this clock value to get the run time, so it is taken last, after the
    // display work.
    f.TQmx_PgSt = wb.clockMs();
}

void PgStINI(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.CallPt.fill(0);
    m.CallPtD.fill(0);
    m.PgByte.fill('\0');
    m.GrfByte.fill('\0');
    m.StopSw = 0;
    m.ErrSX.clear();
    m.ErrHd.clear();
    m.ErrYPt = 25;
    m.ErrCmmnSw = 0;
    f.PgON = f.PgOFF = f.PgSt = 0;
    m.PgCtl[190] = 0;
    f.EEnd = 0;
    f.HLTON = QStringLiteral("0");
    f.HltOff = QStringLiteral("0");
    f.CallN = 0;
    f.CNo = 0;
    f.Ch4XD = f.Ch4PM = QStringLiteral(" ");
    f.GrfTr = 0;
    f.TmrErr = 0;
    f.LblTrSw = 0;
    f.DllStVBTr = 0;
    m.ErSt[3] = m.ErSt[4] = 48;
    f.PrntPt = 0;
    f.PrntPtX = 4;
    m.GrfPt[0] = wb.settings.cur.PFClr;
    m.GrfPt[10] = wb.settings.cur.PLClr;
    f.BxPctrF.setForeColor(int(m.GrfPt[0]));
    f.BxPctrF.setScale(0, 0, 4000, 2000);
    m.TmpI[0] = 0;
    m.TmpD[0] = f.DLLSt == 1 ? 0.001 : 0.1;
    for (int i = 1; i <= 4; ++i)
        f.Lbl[i].setColour(f.LblClr);
    // Only these labels lose their text: label 1 gets its colour back above but keeps what it
    // shows.
    for (int i : {2, 3, 4, 6, 7, 8})
        f.Lbl[i].clear();
}

void PgINI(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (wb.serial.off)
        wb.serial.off(wb);
    m.LblPtD.fill(0);
    m.ErSt.fill(0);
    m.TmpI.fill(0);
    m.PgCtl.fill(0);
    m.MmryF.fill(0);
    m.LblPt.fill(0);
    m.BrTmp.fill(0);
    m.BrTmp2.fill(0);
    m.BrXD.fill(QString());
    m.BrPM.fill(QString());
    for (int n = 0; n < 4; ++n)
        clearTextMemory(wb, n);
    for (int n = 0; n <= 4; ++n)   // the user's binary memories and the staging copy
        clearBinaryMemory(wb, n);
    m.PgTxt.clear();
    m.PgCh = QChar();
    f.PgStCntrl = -1;
    f.TmrStLbl = {-1, -1, -1};
    m.BsySw = 0;
    // Set ahead of PgStINI at the end, which reads DLLSt; with -1 it sets tmp to 0.1.
    f.DLLSt = -1;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    // The picture memories go as "%PMC" clears them (once the pictures are installed).
    if (ControlWordHandler clearPictures = registeredControlWord(u"PMC"))
        clearPictures(wb, QStringLiteral("PMC"));
    for (auto& j : m.MmryJ)
        j.clear();
    m.MmryXD.fill(0);
    m.MmryX.fill(0);
    m.MmryN.fill(0);
    m.MmryM.fill(0);
    f.Lbl[2].setText(QStringLiteral("Memory ( N, M, X, J )  Clear"));
    INIPg(wb);
    PgStINI(wb);
}

void PgEndTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // After an error stop the time is not measured, so DfTmQmx keeps its previous value.
    if (m.StopSw == 0) {
        wb.yield();
        f.TQmx_PgEnd = wb.clockMs();
        f.DfTmQmx = (f.TQmx_PgEnd - f.TQmx_PgSt) / 1000.0;
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
    }
    QString word;
    int32_t cursor = f.EndPt;
    // EEnd is tested first, so it decides the word and cursor even when PgOFF is 2.
    if (f.EEnd == 1) {
        word = QStringLiteral("E");
        cursor = f.EndPt - 1;
    } else if (f.PgOFF == 2) {
        word = QStringLiteral("PgOFF");
    } else {
        word = QStringLiteral("PgEnd");
    }
    const double engineSteps = double(m.TmpI[9]) + m.TmpD[10];
    const double builtinSteps = double(f.FXPGC1) + f.FXPGC2;
    f.Lbl[3].setText(word + QStringLiteral(" (") + f.VBDLLTr + QStringLiteral(")  ") + numText(f.DfTmQmx) +
                     QStringLiteral("s  DLL") + numText(engineSteps) + QStringLiteral("  VB") + numText(builtinSteps));
    // EndPt is 0-based and the EEnd case may have made it -1; that becomes 0 here and position 1
    // in placeCursor.
    cursor = std::max<int32_t>(cursor, 0);
    const int endCr = wb.settings.cur.EndCr;
    if (endCr == 1)
        placeCursor(wb, int64_t(f.StartPt) + 1);
    else if (endCr == 2)
        placeCursor(wb, int64_t(cursor) + 1);
    updateCursorDisplay(wb);
    f.DLLSt = -1;
    f.PgSt = 0;
    f.PgOFF = 0;
    f.HLTON = QStringLiteral("0");
    f.HltOff = QStringLiteral("0");
    f.DllStVBTr = 0;
    m.PgLen = 0;
    if (wb.settings.cur.QmxRc == 1 && wb.svc.clipboard) {
        // A clipboard failure is reported here rather than passed on, so that the lines below
        // still take the run out of its active state.
        try {
            wb.svc.clipboard->clear();
            wb.svc.clipboard->setText(numText(m.TmpD[0]));
        } catch (...) {
            reportCurrentException(wb, QStringLiteral("QmxClpBRcTr"));
        }
    }
    // A long run saves what it recorded, so that hours of data are not left only in memory.
    if (m.StopSw == 0 && !f.QmxDt.isEmpty() && f.QmxDtSave == 1 && f.DfTmQmx >= 100)
        DtFlRcTr(wb);
    m.PgCtl[190] = 0;
    // A PgON of 2 becomes 3, not 0, and startFromMenu treats any non-zero value as a run still in
    // being.
    f.PgON = f.PgON == 2 ? 3 : 0;
}

void PgOfTr(Workbench& wb) {
    FMain& f = wb.f;
    f.editor.CVSFMvSw = 0;
    Tmr2OFF(wb);
    // PgOFF and EndPt are inputs to PgEndTr, which picks the end word and cursor from them and
    // then zeroes PgOFF; the label text follows the call.
    f.PgOFF = 2;
    f.EndPt = cursorCharacter(wb) - 1;
    PgEndTr(wb);
    f.Lbl[2].setText(QStringLiteral("Program Off"));
}

void LblTr(Workbench& wb) {
    Module& m = wb.m;
    const int32_t saved = m.PgPt;
    // 0 marks an undefined label, as real positions start at 1. Where a number is defined twice,
    // the later definition overwrites the earlier one.
    m.LblPt.fill(0);
    const QString& t = m.PgTxt;
    const int n = int(t.size());
    int i = 0;   // 0-based
    while (i < n) {
        const char16_t c = t.at(i).unicode();
        // Text from ";" to the carriage return is skipped, so a ":L5" inside it defines nothing.
        // Without a carriage return the rest of the program is such text and the scan ends.
        if (c == u';') {
            int cr = t.indexOf(QLatin1Char('\r'), i + 1);
            if (cr < 0)
                break;
            i = cr + 1;
            continue;
        }
        if (c == u':' && i + 1 < n) {
            const char16_t c2 = t.at(i + 1).unicode();
            // "::" ends the search for labels; later ones stay undefined.
            if (c2 == u':')
                break;
            if (c2 == u'L' && i + 2 < n && t.at(i + 2).unicode() >= u'0' && t.at(i + 2).unicode() <= u'9') {
                int j = i + 2;
                int64_t number = 0;
                while (j < n && t.at(j).unicode() >= u'0' && t.at(j).unicode() <= u'9') {
                    // The cap stops a long run of digits from overflowing while staying far enough
                    // up to fail the MaxLabel test.
                    number = std::min<int64_t>(number * 10 + (t.at(j).unicode() - u'0'), 1000000000);
                    ++j;
                }
                if (number > bounds::MaxLabel) {
                    // On this error PgPt is left on the colon of the bad label, 1-based, instead
                    // of being restored.
                    m.PgPt = i + 1;
                    reportError(wb, QStringLiteral("LblTr"), QString(), QStringLiteral("LEr"));
                    return;
                }
                m.LblPt[number] = j;   // 1-based position of the last digit
                i = j;
                continue;
            }
        }
        ++i;
    }
    wb.f.LblTrSw = 1;
    m.PgPt = saved;
}

void PrgrmINI(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Run, [](Workbench& w) {
        PgINI(w);
        // Written after PgINI, whose closing PgStINI clears this label.
        w.f.Lbl[2].setText(QStringLiteral("Program Initialize"));
        if (w.f.TFX->isVisible())
            w.f.TFX->setFocus();
    }, QStringLiteral("PrgrmINI_Click"));
}

void setStartPosition(Workbench& wb, int pgStP) {
    wb.settings.cur.PgStP = pgStP;
    wb.f.LPgMssg.setText(pgStP == 1 ? QStringLiteral("CrsSt") : QString());
    wb.f.Lbl[2].setText(pgStP == 1 ? QStringLiteral("CursorPosition Start") : QStringLiteral("Text MostFront  Start"));
}

void toggleStartPosition(Workbench& wb) {
    // Any setting other than 1 switches to 1, the cursor start.
    setStartPosition(wb, wb.settings.cur.PgStP == 1 ? 0 : 1);
}

void setHltCursor(Workbench& wb, int hltCr) {
    wb.settings.cur.HltCr = hltCr;
    wb.f.Lbl[2].setText(hltCr == 1 ? QStringLiteral("HLT Position         ( HltCr = 1 )")
                                   : QStringLiteral("No Control      ( HltCr = 0 )"));
}

void setEndCursor(Workbench& wb, int endCr) {
    wb.settings.cur.EndCr = endCr;
    static const char* texts[] = {"No Control       ( EndCr = 0 )", "StartPosition     ( EndCr = 1 )",
                                  "EndPosition     ( EndCr = 2 )"};
    // Only the choice of text is clamped; EndCr keeps the value as given, and PgEndTr moves the
    // cursor for 1 and 2 alone.
    wb.f.Lbl[2].setText(QString::fromLatin1(texts[std::clamp(endCr, 0, 2)]));
}

void setResultToClipboard(Workbench& wb, int qmxRc) {
    wb.settings.cur.QmxRc = qmxRc;
    wb.f.Lbl[2].setText(qmxRc == 1 ? QStringLiteral("Calculate Result   Record to Clipboard")
                                   : QStringLiteral("Calculate Result   No Record to Clipboard"));
}
