// Readers of text operands in the program text: up to one, two or three terminators
// (ChrTr1..ChrTr3) or up to the end of the line (ChrTrL), with the caller's choice of
// how line ends, the end of the program and an empty text are treated.
#pragma once
#include "core/work_text.h"   // LineEndMode, EndMode, delimiterName
#include <QChar>
#include <QString>

class Workbench;

// Result of a text-operand reader.
struct TextOperand {
    QString text;              // the operand (empty after a failure)
    char16_t terminator = 0;   // the character that ended it: a terminator, CR (LineEndMode::Sr
                               // and ChrTrL), or 0 when the program text ended
    bool endReached = false;   // the program text ended inside the operand
    bool ok = true;            // false: an error was reported (StopSw set) or StopSw was set
};

// ChrTr1..ChrTr3: with StopSw set, nothing happens (ok false). Otherwise PgPt += start (1:
// the operand begins after the current character, 2: after the next one); with skipBlanks
// blanks are skipped; the text runs up to the first terminator, which is not consumed:
// PgPt is left on it (on PgLen + 1 when the program text ended).
//   A CR: LineEndMode::Sr ends the text, Er is the error "<names>None", N keeps it and
//   everything after it in the text.
//   The end of the program text: EndMode::ED and E give the error "<names>None"; N ends
//   the text there.
//   An empty text: E and N show "<names> None Character" (ChrTr1) or "<names>None Character"
//   (ChrTr2, ChrTr3) in Lbl4 only; ED reports it as an error.
// <names> are the terminators' names (delimiterName) joined by " or ", e.g. "Space or ,".
// Errors have kind "ErMsg" and the procedure "ChrTr1", "ChrTr2" or "ChrTr3".
TextOperand ChrTr1(Workbench& wb, int start, bool skipBlanks, QChar t1, LineEndMode lineEnd,
                   EndMode endMode);
TextOperand ChrTr2(Workbench& wb, int start, bool skipBlanks, QChar t1, QChar t2,
                   LineEndMode lineEnd, EndMode endMode);
TextOperand ChrTr3(Workbench& wb, int start, bool skipBlanks, QChar t1, QChar t2, QChar t3,
                   LineEndMode lineEnd, EndMode endMode);

// ChrTrL: the rest of the line. Starts as above; the text runs up to a CR that is followed
// by an LF (a lone CR belongs to the text); PgPt is left on that CR (the step loop then
// skips CR and LF as blanks). The end of the program text: ED and E give the error
// "None CRLF", N ends the text. An empty text "CRLF Before   None Character": E and N show
// it in Lbl4 only, ED reports it. Procedure "ChrTrL", kind "ErMsg".
TextOperand ChrTrL(Workbench& wb, int start, bool skipBlanks, EndMode endMode);
