// ErrDLL: the message of an engine error, built from the ErSt cells the engine (or a host
// service) filled, with the position in the whole program and the mark "[DLL]".
#include "core/workbench.h"
#include "host/engine_host.h"
#include "interp/errors.h"

namespace {
using namespace qmx;

// Builds the text of an engine error from its code and the ErSt cells and reports it. ErrDLL saves
// the first cells, gets the detail from engineErrorDetail, works out the position in the whole
// program and passes the finished message to ErrINI. engineErrorDetail words the codes whose text
// depends on cells and leaves the rest to fixedText. As it also rewrites cells, including the
// position for some codes, it must run after the saving and before the position is read.
QString ch(int32_t code) { return QString(QChar(char16_t(code & 0xFFFF))); }
// Only the low 16 bits count, and width is a minimum: 10 gives "A", or "0A" with width 2, while
// longer numbers are not cut.
QString hex(int32_t code, int width = 0) {
    return QString::number(uint32_t(code) & 0xFFFF, 16).toUpper().rightJustified(width, u'0');
}

// An empty result means that the code has no fixed wording; engineErrorDetail then builds a text
// from cell 3.
QString fixedText(int32_t code) {
    switch (code) {
    case err::kDivideByZero: return QStringLiteral(" / 0");
    case err::kCallDepth: return QStringLiteral("Call  100fold");
    case err::kLogZero: return QStringLiteral("log[0]");
    case err::kLogNegative: return QStringLiteral("log[-]");
    case err::kSqrtNegative: return QStringLiteral(" √[-]");
    case err::kOverwriteLabel: return QStringLiteral("u  Lbl");
    case err::kOverwriteEnd: return QStringLiteral("u  Text MostRear  Over");
    case err::kDataLabel: return QStringLiteral("U  Lbl");
    case err::kDataLetter: return QStringLiteral("U  [M,m,N,n]");
    case err::kDataEnd: return QStringLiteral("U  Text MostRear  Over");
    case err::kBracketDepth: return QStringLiteral("[ ],( )  50fold");
    case err::kBracketUnopened: return QStringLiteral("None  [ or (");
    case err::kHyperbolicRange: return QStringLiteral("Extent Over   x [hs, hc, ht]   x <= 11355");
    case err::kHacRange: return QStringLiteral("Extent Over   x hac  1 <= x");
    case err::kHatRange: return QStringLiteral("Extent Over   x hat  x^2 < 1");
    case err::kFactorialRange: return QStringLiteral("Extent Over   X!  X <= 1754");
    case err::kPow2Range: return QStringLiteral("Extent Over   X B  -16380 <= X <= +16380");
    case err::kPow2FractionRange: return QStringLiteral("Extent Over   x Bf  |x| <= 0.5");
    case err::kLabelRange: return QStringLiteral("Extent Over  :LX  0 <= X <= 10000");
    case err::kMRange: return QStringLiteral("Extent Over   MX  0 <= X <= 20050");
    case err::kNRange: return QStringLiteral("Extent Over   NX  0 <= X <= 2050");
    case err::kXRange: return QStringLiteral("Extent Over   XN  0 <= N <= 1050");
    case err::kGotoRange: return QStringLiteral("Extent Over   GX  0 <= X <= 10000");
    case err::kCallRange: return QStringLiteral("Extent Over   CX  0 <= X <= 10000");
    case err::kHostJRange: return QStringLiteral("Extent Over   JX  0 <= X <= 22000");
    case err::kDescriptorNegative: return QStringLiteral("MmryNo < 0");
    case err::kPow10Range: return QStringLiteral("Extent Over   10^X  -4931 <= X <= +4932");
    case err::kPowerOverflow: return QStringLiteral("Extent Over   a^b = 10^X  -4931 <= X <= +4932");
    case err::kNotNumber: return QStringLiteral("無限大  or  Not Number");
    default: return QString();
    }
}

QString badCellName(int32_t which) {
    switch (which) {
    case badcell::kRangeStart: return QStringLiteral("PgCtl[101]");
    case badcell::kRangeEnd: return QStringLiteral("PgCtl[102]");
    case badcell::kPosition: return QStringLiteral("PgCtl[152]");
    case badcell::kValueStack: return QStringLiteral("TmpI[5]");
    case badcell::kOpStack: return QStringLiteral("TmpI[50]");
    case badcell::kCallStack: return QStringLiteral("CallPtD[0]");
    default: return QStringLiteral("?");
    }
}
}  // namespace

// Call it once per error: it fills empty command cells with "_", so a second call would take those
// marks for characters of the command.
QString engineErrorDetail(Workbench& wb) {
    Module& m = wb.m;
    auto& e = m.ErSt;
    const int32_t code = e[erst::kCode];
    // The command's own characters, before the missing ones are shown as "_".
    QString command = ch(e[erst::kCommand]);
    for (int i : {erst::kCommand2, erst::kCommand3, erst::kCommand4})
        if (e[i] != 0)
            command += ch(e[i]);
    // The common tail of the malformed command texts: "_", then the current character and its
    // code. For "A" it is "_   A [41]".
    const QString p = QStringLiteral("_   ") + ch(e[erst::kCurrent]) + QStringLiteral(" [") + hex(e[erst::kCurrent]) +
                      QStringLiteral("]");
    // Without this, an empty cell would put a null character into the texts below.
    for (int i : {erst::kCommand2, erst::kCommand3, erst::kCommand4})
        if (e[i] == 0)
            e[i] = '_';
    switch (code) {
    case err::kMalformed1: return ch(e[3]) + p;
    // The command's characters lie in cells 3, 5, 6 and 7, not in a row. With "V" in 3, "a" in 5
    // and "A" as the current character, the text is "Va_   A [41]".
    case err::kMalformed2: return ch(e[3]) + ch(e[5]) + p;
    case err::kMalformed3: return ch(e[3]) + ch(e[5]) + ch(e[6]) + p;
    case err::kMalformed4: return ch(e[3]) + ch(e[5]) + ch(e[6]) + ch(e[7]) + p;
    case err::kFactorialNegative: return QStringLiteral("X") + ch(e[3]) + QStringLiteral("   X<0");
    case err::kNoLabel: {
        if (e[3] < 32)
            e[3] = 32;
        // The error is reported at the reference position instead; ErrDLL reads kPosition only
        // after this function returns, so the change takes effect there.
        e[erst::kPosition] = e[erst::kReference];
        return e[3] == 'G' ? QStringLiteral("None :L ") : QStringLiteral("None :L");
    }
    case err::kNoReturn:
        e[erst::kPosition] = e[erst::kReference];
        return QStringLiteral("None Return Position");
    case err::kNoBlockEnd: return command + QStringLiteral("  Character MostRear  None _ ");
    case err::kLimbCount: return QStringLiteral("V") + ch(e[5]) + QStringLiteral("  0 < M50 <= 1500");
    case err::kLimbPosition: return QStringLiteral("V") + ch(e[5]) + QStringLiteral("  100 <= (X-M50)");
    case err::kMulRange: return QStringLiteral("V") + ch(e[5]) + QStringLiteral("  (M52-M50) <= M54 <= M52");
    case err::kUnknown:
        return ch(e[3]) + QStringLiteral(" [") + hex(e[3], 2) + QStringLiteral("]") + QStringLiteral("   Non Code");
    case err::kBadCell:
        // For this code the kReference cell tells which cell was bad and is not a text position.
        return QStringLiteral("DLL  Cell Incorrect  ") + badCellName(e[erst::kReference]);
    // The host has already put its text into ErrSX; ErrDLL assigns it back unchanged, so ErrSX
    // must not be cleared before this point.
    case err::kHostGraph: return m.ErrSX;
    default: {
        const QString text = fixedText(code);
        // A code without wording still gives a message: the character of cell 3 followed by "_".
        return text.isEmpty() ? ch(e[3]) + QStringLiteral("_") : text;
    }
    }
}

void ErrDLL(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // Cells 0 to 5 are copied to 100 to 105 now, as engineErrorDetail may overwrite the originals.
    for (int i = 0; i <= 5; ++i)
        m.ErSt[100 + i] = m.ErSt[i];
    m.ErrSX = engineErrorDetail(wb);
    // In a graph block the engine counts from the block's start, so GrfStDll is added: position 12
    // in a block starting at 300 becomes 312.
    int32_t pos = m.ErSt[erst::kPosition] + (f.GrfTr == 1 ? f.GrfStDll : 0);
    // The position always lies inside the program text.
    if (m.PgLen > 0 && pos > m.PgLen)
        pos = m.PgLen;
    if (pos < 0)
        pos = 0;
    m.BsySw = 0;
    ErrHdTr(wb);
    // The kind and position are stored before ErrINI is called, so they already belong to this
    // error when it runs.
    m.ErrKnd = QStringLiteral("ErMsg");
    m.ErrPt = pos;
    // A division by zero at 12 gives "Error", the detail " / 0", then on the next line ErrHd,
    // "ErPt=12" and the "[DLL]" mark.
    const QString message = QStringLiteral("Error    ") + m.ErrSX + QStringLiteral("\r\n") + m.ErrHd +
                            QStringLiteral("ErPt=") + QString::number(pos) + QStringLiteral("  [DLL]");
    ErrINI(wb, message);
}
