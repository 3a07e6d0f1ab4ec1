// Decoding the step loop's commands after their first run. Every form does exactly what the
// dispatch of its character does (the differential test of the step loop runs generated
// programs both ways).
#include "interp/step_decoding.h"
#include "core/decoded_steps.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/fxpg.h"
#include "interp/numbers.h"
#include "interp/program_text.h"

namespace {
// `asFunction`: the character went to the function table, which took it.
bool decode(Module& m, DecodedStep& d, bool asFunction) {
    switch (d.c) {
    case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
        return decodeLiteral(m, d);
    case u'-':
        if (isDigit(chAt(m, d.at + 1)))
            return decodeLiteral(m, d);
        d.kind = DecodedStep::Kind::Operator;
        return true;
    case u'+': case u'*': case u'/': case u'=':
        d.kind = DecodedStep::Kind::Operator;
        return true;
    case u'N': case u'n': case u'M': case u'm': case u'X': case u'x':
        return decodeMemory(m, d);
    case u'G': case u'C':
        return decodeJump(m, d);
    case u'L':
        return decodeLoop(m, d);
    case u'.': case u':': case u'Z': case u'z': case u'R':
    case u'[': case u']': case u'(': case u')':
        return false;   // the rest of the first block the step loop dispatches
    case u'_':
        d.kind = DecodedStep::Kind::NoOp;
        return true;
    default:
        if (!asFunction)
            return false;
        d.kind = DecodedStep::Kind::Function;
        return true;
    }
}
}  // namespace

void keepDecodedStep(Workbench& wb, int32_t from, int32_t at, char16_t c) {
    Module& m = wb.m;
    DecodedStep d;
    d.from = from;
    d.at = at;
    d.c = c;
    if (!decode(m, d, wb.f.FXTr == 1))
        d.kind = DecodedStep::Kind::Plain;
    m.decodedSteps.keep(m.PgTxt, d);
}
