// ChrTr1..ChrTr3 and ChrTrL: text operands read from the program text at PgPt, with the
// messages for a missing terminator, a missing line end and an empty text.
#include "interp/text_operands.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include <algorithm>
#include <initializer_list>

namespace {
// Cuts a text operand out of the program text and leaves PgPt on the character that ended it.
// ChrTr1 to ChrTr3 differ only in their terminators and messages and share readUpTo; ChrTrL has
// its own loop because its end is a pair of characters. Both loops start with operandStart and
// hand an empty result to emptyText, which decides between a message and an error. Callers have to
// test ok before they use the text.
constexpr char16_t kCR = u'\r', kLF = u'\n';

// Positions PgPt at the operand's first character.
void operandStart(Module& m, int start, bool skipBlanks) {
    m.PgPt = std::max<int32_t>(m.PgPt, 0) + start;
    if (skipBlanks)
        while (chAt(m, m.PgPt) == u' ')
            m.PgPt += 1;
    // Keeps PgPt at most one past the end: with PgLen 10, PgPt 10 and start 2 it becomes 11, not
    // 12. The loops then see the end at once and the operand is empty.
    if (m.PgPt > m.PgLen + 1)
        m.PgPt = m.PgLen + 1;
}

// An empty text that the end option allows is shown in Lbl4 only; otherwise it is an error.
TextOperand emptyText(Workbench& wb, TextOperand r, EndMode endMode, const QString& procedure,
                      const QString& message) {
    // Here ok stays true and the terminator is kept, so the caller carries on with an empty
    // operand.
    if (endMode != EndMode::ED) {
        wb.f.Lbl[4].setText(message);
        return r;
    }
    reportError(wb, procedure, message);
    r.ok = false;
    return r;
}

TextOperand failed(Workbench& wb, const QString& procedure, const QString& message,
                   bool endReached) {
    reportError(wb, procedure, message);
    // A fresh result, so that no part of the text read so far reaches the caller.
    TextOperand r;
    r.endReached = endReached;
    r.ok = false;
    return r;
}

TextOperand readUpTo(Workbench& wb, const QString& procedure, int start, bool skipBlanks,
                     std::initializer_list<QChar> terminators, LineEndMode lineEnd,
                     EndMode endMode, const QString& emptyDetail) {
    Module& m = wb.m;
    // An earlier error has stopped the run; PgPt is left alone and nothing further is reported.
    if (m.StopSw != 0)
        return TextOperand{QString(), 0, false, false};
    QString names;
    for (QChar t : terminators)
        names += (names.isEmpty() ? QString() : QStringLiteral(" or ")) + delimiterName(t);

    operandStart(m, start, skipBlanks);
    const int32_t first = m.PgPt;
    TextOperand r;
    for (;; m.PgPt += 1) {
        // Tested before the character is read. With EndMode::N the text simply runs to the end and
        // terminator stays 0.
        if (m.PgPt > m.PgLen) {
            r.endReached = true;
            if (endMode != EndMode::N)
                return failed(wb, procedure, names + QStringLiteral("None"), true);
            break;
        }
        const char16_t c = chAt(m, m.PgPt);
        bool ends = false;
        for (QChar t : terminators)
            ends = ends || t.unicode() == c;
        // The terminators are compared before the line-end mode is applied, so a CR passed as a
        // terminator ends the text even with LineEndMode::Er.
        if (ends || (c == kCR && lineEnd == LineEndMode::Sr)) {
            r.terminator = c;
            break;
        }
        if (c == kCR && lineEnd == LineEndMode::Er)
            return failed(wb, procedure, names + QStringLiteral("None"), false);
    }
    // Positions count from 1 and mid counts from 0. With first 5 and the terminator at 8 this is
    // mid(4, 3), the characters 5 to 7.
    r.text = m.PgTxt.mid(first - 1, m.PgPt - first);
    if (r.text.isEmpty())
        return emptyText(wb, r, endMode, procedure, names + emptyDetail);
    return r;
}
}  // namespace

// Each of the three readers passes its own name, so an error is reported under the one that was
// called.
TextOperand ChrTr1(Workbench& wb, int start, bool skipBlanks, QChar t1, LineEndMode lineEnd,
                   EndMode endMode) {
    return readUpTo(wb, QStringLiteral("ChrTr1"), start, skipBlanks, {t1}, lineEnd, endMode,
                    QStringLiteral(" None Character"));
}

TextOperand ChrTr2(Workbench& wb, int start, bool skipBlanks, QChar t1, QChar t2,
                   LineEndMode lineEnd, EndMode endMode) {
    return readUpTo(wb, QStringLiteral("ChrTr2"), start, skipBlanks, {t1, t2}, lineEnd, endMode,
                    QStringLiteral("None Character"));
}

TextOperand ChrTr3(Workbench& wb, int start, bool skipBlanks, QChar t1, QChar t2, QChar t3,
                   LineEndMode lineEnd, EndMode endMode) {
    return readUpTo(wb, QStringLiteral("ChrTr3"), start, skipBlanks, {t1, t2, t3}, lineEnd,
                    endMode, QStringLiteral("None Character"));
}

TextOperand ChrTrL(Workbench& wb, int start, bool skipBlanks, EndMode endMode) {
    Module& m = wb.m;
    const QString procedure = QStringLiteral("ChrTrL");
    if (m.StopSw != 0)
        return TextOperand{QString(), 0, false, false};
    operandStart(m, start, skipBlanks);
    const int32_t first = m.PgPt;
    TextOperand r;
    for (;; m.PgPt += 1) {
        if (m.PgPt > m.PgLen) {
            r.endReached = true;
            if (endMode != EndMode::N)
                return failed(wb, procedure, QStringLiteral("None CRLF"), true);
            break;
        }
        // Both characters are compared, so a CR without an LF does not end the line and stays in
        // the operand.
        if (chAt(m, m.PgPt) == kCR && chAt(m, m.PgPt + 1) == kLF) {
            r.terminator = kCR;
            break;
        }
    }
    r.text = m.PgTxt.mid(first - 1, m.PgPt - first);
    if (r.text.isEmpty())
        return emptyText(wb, r, endMode, procedure, QStringLiteral("CRLF Before   None Character"));
    return r;
}
