// Shared pieces of the J and j commands (the string memories MmryJ): the J index in tmp,
// number operands read from the program text, stores with the page-length cut, the number
// left in tmp, and the text-to-number conversion CmNTr. Internal to interp/string_memories*.
#pragma once
#include "core/text_file.h"
#include <QString>
#include <cstdint>
#include <initializer_list>

class Workbench;
struct Module;

// Text to number: blanks skipped, then [sign] digits and points [E [sign] digits]. False:
// an error was reported under "CmNTr" (kind "ErMsg").
bool CmNTr(Workbench& wb, const QString& text, double& value);

// The J family's splitting commands.
void JJRc(Workbench& wb, int a);
void JURc(Workbench& wb, int a);
// The U command's integer scanner over the program text: from position pos (1-based) the
// next number; pos is left after it. False: the program text ended first (nothing reported)
// or a sign or point without digits was reported under "NTrInt".
bool NTrInt(Workbench& wb, int32_t& pos, double& value, bool& textEnded);
void URc(Workbench& wb);

namespace strmem {

// Where a number operand ends.
enum class OperandEnd {
    Last,           // at a blank or a line end
    Comma,          // at ","; a line end before it is an error
    CommaOrBlank,   // at "," or a blank; a line end ends it as a blank does
};

// What reading an operand gave.
struct Operand {
    double value = 0;
    char16_t terminator = 0;   // the character the operand ended at
    bool ok = false;           // false: an error was reported
};

// The context of one command: its procedure name for messages and the detail of its range
// errors ("J" for the J family, "j" for the j family).
struct Command {
    Workbench& wb;
    QString procedure;
    QString rangeDetail;
};

// The J index in tmp: 0..22000 (checked before rounding, which goes halves to even), else the
// range error. -1 after a report.
int indexFromTmp(const Command& c);
// A number operand after PgPt: digits, or "N" and digits for that N memory; its value is the
// leading decimal number. A text that does not begin so is the syntax error `syntax`.
Operand readNumber(const Command& c, OperandEnd end, const QString& syntax);
// A number operand used as a J index (0..22000, range error otherwise); -1 after a report.
int readJIndex(const Command& c, OperandEnd end, const QString& syntax, char16_t* terminator = nullptr);
// Checks an index value against 0..high (before rounding); -1 after a report of `kind`.
int checkedIndex(const Command& c, double value, int high, const QString& kind,
                 const QString& detail);

// Stores a text in J[a]; a text above J9 is cut to the page length TxtEx when `cut`.
void storeJ(Workbench& wb, int a, QString text, bool cut);
// Appends to J[a] with the same rule.
void appendJ(Workbench& wb, int a, const QString& text, bool cut);
// After a store command: "+" appends instead of replacing; PgPt is left on the "+".
bool takesPlus(Module& m);
// Leaves a number in tmp: TmpD[1] = tmp, tmp = v, the integer shadow when v fits, and
// PgCtl[150] = 2 so that an engine run takes the new tmp.
void leaveNumber(Workbench& wb, double v);
// A joined or converted text longer than kMaxText (core/text_file.h) fails as out of memory
// instead of growing without bound.
void checkLength(qsizetype length, const QString& procedure);
// "J", index, " None Data".
QString noneData(int index);

// The commands of each topic. Each takes the command letter (PgPt on it) and the J index a
// from tmp, and returns false when the letter is none of its commands.
// One J or j command: the index from tmp, then the letter after the command offered to each
// family in turn; a letter no family takes is the error syntaxError. Failures inside are
// reported as "OnEr" under the command's procedure.
using LetterFamily = bool (*)(const Command& c, int a, char16_t letter);
void runLetterCommand(const Command& c, std::initializer_list<LetterFamily> families, const QString& syntaxError);
bool JShow(const Command& c, int a, char16_t letter);       // ' " ` A U B C L M N
bool JFind(const Command& c, int a, char16_t letter);       // E e F f P p R r S J u
bool JTransfer(const Command& c, int a, char16_t letter);   // D # &
bool jRecord(const Command& c, int a, char16_t letter);     // M N = ; [ ] L R S T Z
bool jConvert(const Command& c, int a, char16_t letter);    // A a U u b d t h B W K H O J j
bool jMerge(const Command& c, int a, char16_t letter);      // +
bool jTransfer(const Command& c, int a, char16_t letter);   // D C # &

}  // namespace strmem
