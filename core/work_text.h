// The work text and its readers: fields cut one after another out of a shared text
// (WkTxt, read position WkPt), plain readers that never fail and checked readers that
// report a missing delimiter or an empty field.
#pragma once
#include <QChar>
#include <QString>
#include <cstdint>

struct Module;
class Workbench;

// How a carriage return inside an operand or field is treated.
enum class LineEndMode {
    Sr,   // a CR ends the text like a delimiter
    Er,   // a CR is an error (the delimiter is missing)
    N,    // CR and LF belong to the text
};
// How the end of the text and an empty result are treated.
enum class EndMode {
    ED,   // reaching the end is an error, and so is an empty text
    E,    // reaching the end is an error; an empty text is allowed (shown in Lbl4)
    N,    // reaching the end ends the text normally; an empty text is allowed (shown in Lbl4)
};

// The name of a delimiter in messages: blank "Space", full-width space (U+3000)
// "Space(JapanChrctr)", tab "Tab", "&" the full-width ampersand, a null QChar (the end of
// the text) nothing, any other character itself.
QString delimiterName(QChar c);

// What stopped a field.
enum class FieldEnd {
    Delimiter,   // one of the reader's delimiters (WkCh holds it)
    LineEnd,     // a CR that ends the field (RdSpB, RdCmB, and checked readers in mode Sr)
    TextEnd,     // the end of the text (WkEnd = 1, WkCh empty)
};

// Result of every reader; WkFld, WkPt, WkCh and WkEnd of the module hold the same.
struct FieldRead {
    QString field;
    FieldEnd end = FieldEnd::TextEnd;
    bool ok = true;   // checked readers: false when an error was reported or StopSw was set
    bool atTextEnd() const { return end == FieldEnd::TextEnd; }
};

// Sets the work text and puts the read position before its first character.
void setWorkText(Module& m, const QString& text);

// Plain readers. WkPt is the position (1-based) of the last character consumed; a field
// starts at WkPt + 1 (after the skipping named) and WkPt is left on the character that
// stopped it, or on length + 1 at the end of the text.
FieldRead RdSp(Module& m);     // up to a blank
FieldRead RdCm(Module& m);     // up to a comma
FieldRead RdLn(Module& m);     // up to a CR; the field has its CRs and LFs removed
FieldRead RdSpL(Module& m);    // CR and LF skipped first; up to a blank
FieldRead RdCmL(Module& m);    // CR and LF skipped first; up to a comma
// As RdSpL / RdCmL; the leading number of the field goes to NmbrX (0 for an empty field)
// and is returned.
double RdNSpL(Module& m);
double RdNCmL(Module& m);
FieldRead RdSpB(Module& m);    // blanks skipped first; up to a blank or a CR (end LineEnd)
// Blanks skipped first; up to a comma. A CR ends the field with end LineEnd, the end of the
// text with TextEnd: the caller names the missing comma in its own message. StopSw is not
// touched (the result says what the old readers signalled with StopSw 1 and 10).
FieldRead RdCmB(Module& m);

// Checked readers: one field ended by one, two or three delimiters (a null QChar matches
// the end of the text). skipBlanks skips blanks before the field. They do nothing (ok false)
// while StopSw is set. A missing delimiter, and an empty field in EndMode::ED, are reported
// (kind "ErMsg", procedure "CmChrTr1".."CmChrTr3", ok false); an empty field in E or N shows
// its message in Lbl4 and gives ok true with an empty field.
FieldRead CmChrTr1(Workbench& wb, bool skipBlanks, QChar d1, LineEndMode lineEnd, EndMode endMode);
FieldRead CmChrTr2(Workbench& wb, bool skipBlanks, QChar d1, QChar d2, LineEndMode lineEnd,
                   EndMode endMode);
FieldRead CmChrTr3(Workbench& wb, bool skipBlanks, QChar d1, QChar d2, QChar d3,
                   LineEndMode lineEnd, EndMode endMode);
