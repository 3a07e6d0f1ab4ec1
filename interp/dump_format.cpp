// MDtRcTr: the memory-dump record format read with the work-text readers and checked.
#include "interp/dump_format.h"
#include "core/leading_number.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include <QStringList>
#include <algorithm>

namespace {
// The comparison is exact and case-sensitive: "mn" does not match "MN", and an empty item matches
// none of the lists used here.
bool oneOf(const QString& item, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (item == QLatin1String(a))
            return true;
    return false;
}

// Guards the number items before widthOf reads them; an empty item or one that begins with a sign
// is refused.
bool startsWithDigit(const QString& item) {
    return !item.isEmpty() && item[0] >= u'0' && item[0] <= u'9';
}

// A width item: its leading number, at least `low`, at most `high`.
int16_t widthOf(const QString& item, int low, int high) {
    const double n = leadingNumber(item);
    // A number out of range is brought to the nearer limit and is not an error: for item 3, 5
    // becomes 10 and 2000 becomes 1000. low must not exceed high, and high must fit 16 bits.
    return int16_t(std::clamp(roundToInt(n), low, high));
}

// The work text state of a caller, kept across the reads of the format.
struct SavedWorkText {
    // Copies the fields on construction and puts them back in the destructor, so they are restored
    // however the block is left. The Module must outlive the object.
    explicit SavedWorkText(Module& m)
        : m(m), text(m.WkTxt), pt(m.WkPt), ch(m.WkCh), fld(m.WkFld), end(m.WkEnd) {}
    ~SavedWorkText() {
        m.WkTxt = text;
        m.WkPt = pt;
        m.WkCh = ch;
        m.WkFld = fld;
        m.WkEnd = end;
    }
    Module& m;
    QString text;
    int32_t pt;
    QString ch, fld;
    int16_t end;
};
}  // namespace

std::optional<DumpFormat> MDtRcTr(Workbench& wb, const QString& format) {
    Module& m = wb.m;
    QStringList items;
    int missingComma = 0;
    {
        // The inner block ends before the checks, so the caller's work text is back in place when
        // an error is reported.
        SavedWorkText saved(m);
        setWorkText(m, format);
        // Items 1 to 7 must each end at a comma. The first that does not stops the loop, and its
        // number is kept for the message.
        for (int i = 1; i <= 7 && !missingComma; ++i) {
            FieldRead r = RdCmB(m);
            if (r.end != FieldEnd::Delimiter)
                missingComma = i;
            items << r.field;
        }
        if (!missingComma)
            items << RdSpB(m).field;
    }
    auto fail = [&](const char* detail, int item) {
        reportError(wb, QStringLiteral("MDtRcTr"), QString::fromLatin1(detail) + QString::number(item),
                    QStringLiteral("ErMsgNPg"));
        return std::nullopt;
    };
    // Items before a missing comma are checked first, so the first faulty item is named.
    const int complete = missingComma ? missingComma - 1 : 8;
    // For "N,D,80" the comma is missing after item 3, so items 1 and 2 are checked and then "None
    // ,3" is reported. For "X,D,80" the message is "Incorrect 1" instead.
    DumpFormat f;
    for (int i = 1; i <= complete; ++i) {
        const QString& it = items[i - 1];
        bool ok = true;
        switch (i) {
        case 1: ok = oneOf(it, {"0", "N", "MN", "MN="}); f.label = it; break;
        case 2:
            ok = oneOf(it, {"0", "D", "T", "C", "CC", "DC", "DCC", "TC", "TCC"});
            f.value = it;
            break;
        // Must be settled before items 4 and 7, which use lineWidth as their upper limit. A faulty
        // item 3 ends the function, so they see a width of at least 10.
        case 3: ok = startsWithDigit(it); f.lineWidth = ok ? widthOf(it, 10, 1000) : 0; break;
        case 4:
            ok = startsWithDigit(it) || it == u"D";
            // "D" is stored as 0, the same value as a typed 0. With a line width of 80, an item of
            // 120 becomes 80.
            f.fieldWidth = ok && it != u"D" ? widthOf(it, 0, f.lineWidth) : 0;
            break;
        case 5: ok = oneOf(it, {"LZ", "LS", "RS"}); f.alignment = it; break;
        case 6: ok = oneOf(it, {"L", "+", "*", "#", "+L", "*L", "#L"}); f.lineMode = it; break;
        case 7: ok = startsWithDigit(it); f.recordLength = ok ? widthOf(it, 0, f.lineWidth) : 0; break;
        case 8:
            ok = oneOf(it, {"0", "Z", "P", "M", "M+", "T", "T+", "F", "MF", "TF"});
            f.destination = it;
            break;
        }
        if (!ok)
            return fail("MDtRc Set   Incorrect ", i);
    }
    // Reached with a missing comma only when the items before it have passed.
    if (missingComma)
        return fail("MDtRc  None ,", missingComma);
    return f;
}

// Reads the setting anew at each call, so a changed MDtRc counts from the next call on.
std::optional<DumpFormat> MDtRcTr(Workbench& wb) {
    return MDtRcTr(wb, wb.settings.cur.MDtRc);
}
