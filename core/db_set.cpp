// Reading and checking the nine items of the database settings text.
#include "core/db_set.h"

namespace {
// Parses the database settings text into nine checked values, and turns such values back into
// words for display. parseDbSet makes one pass from left to right and stops at the first item that
// is missing or wrong, giving a message that mostly ends in the item's number. The order matters,
// since the later symbols are compared with those already read. settingsLine joins the small text
// functions into one shown line.
const QString kNoComma = QStringLiteral("DBSet   None ,  ");
const QString kBadItem = QStringLiteral("DBSet   Incorrect Set ");

// Builds a fresh result, so the values read before the failing item are not handed back.
DbSetParse fail(const QString& detail) {
    DbSetParse r;
    r.detail = detail;
    return r;
}
}  // namespace

DbSetParse parseDbSet(const QString& text) {
    DbSetParse r;
    DbSetValues& v = r.values;
    qsizetype p = 0;
    const qsizetype n = text.size();
    bool afterComma = false;   // the item before ended at its comma
    for (int item = 1; item <= 9; ++item) {
        while (p < n && text[p] == u' ')
            ++p;
        // An item that finds the text already ended (a CR or the end where the item before
        // found no comma) is missing.
        if ((p >= n || text[p] == u'\r' || text[p] == u'\n') && (item == 1 || !afterComma))
            return fail(kNoComma + QString::number(item));
        // Example: "1,0,C" ends without a comma after item 3, so item 4 is reported as missing.
        // "1,0,C," does have the comma, so item 4 is read as empty and reported as incorrect
        // instead.
        const qsizetype start = p;
        QString t;
        if (item < 9) {
            while (p < n && text[p] != u',' && text[p] != u'\r' && text[p] != u'\n')
                ++p;
            // Blanks before the comma are dropped, so "C ,", for instance, still matches "C".
            t = text.mid(start, p - start).trimmed();
            afterComma = p < n && text[p] == u',';
            if (afterComma)
                ++p;
        } else {
            // The last item ends at a blank rather than a comma. A comma can therefore be read as
            // the NOT symbol and get its own message below, and whatever follows the blank is
            // ignored.
            while (p < n && text[p] != u' ' && text[p] != u'\r' && text[p] != u'\n')
                ++p;
            t = text.mid(start, p - start);
        }
        const QString bad = kBadItem + QString::number(item);
        const bool bit = t == u"0" || t == u"1";
        switch (item) {
        case 1:
            if (!bit)
                return fail(bad);
            v.dataChange = t == u"1";
            break;
        case 2:
            if (!bit)
                return fail(bad);
            v.provider = t == u"1" ? 1 : 0;
            break;
        case 3:
            if (t != u"C" && t != u"S")
                return fail(bad);
            v.cursor = t[0];
            break;
        case 4:
            // The mode is kept as typed and compared with case, so "csv" is refused.
            if (t != u"0" && t != u"L" && t != u"CSV")
                return fail(bad);
            v.copyMode = t;
            break;
        case 5:
            if (!bit)
                return fail(bad);
            v.confirm = t == u"1";
            break;
        case 6: {
            bool numberOk = false;
            const double width = t.toDouble(&numberOk);
            // The round trip through qint64 refuses fractions: 2.5 becomes 2, which differs. Whole
            // widths from 1 to 10000 pass.
            if (!numberOk || width != double(qint64(width)) || width < 1 || width > 10000)
                return fail(bad);
            v.columnWidth = int(width);
            break;
        }
        case 7:
            if (t.isEmpty())
                return fail(bad);
            // Only the first character counts, so "&&" is stored as "&".
            v.andSym = t[0];
            break;
        case 8:
            if (t.isEmpty())
                return fail(bad);
            v.orSym = t[0];
            // The stored single characters are compared, so "a1" and "a2" count as the same
            // symbol.
            if (v.orSym == v.andSym)
                return fail(QStringLiteral("AND , OR  Same"));
            break;
        default:
            if (t.isEmpty())
                return fail(bad);
            v.notSym = t[0];
            if (v.notSym == u',')
                return fail(QStringLiteral(" [ , ]  No Use"));
            if (v.notSym == v.andSym)
                return fail(QStringLiteral("AND , NOT  Same"));
            if (v.notSym == v.orSym)
                return fail(QStringLiteral("OR , NOT   Same"));
            break;
        }
    }
    // Reached only when all nine items have passed.
    r.ok = true;
    return r;
}

QString dataChangeText(bool dataChange) { return dataChange ? QStringLiteral("Change") : QString(); }
// Anything other than "S" is shown as Client.
QString cursorText(QChar cursor) { return cursor == u'S' ? QStringLiteral("Server") : QStringLiteral("Client"); }
QString copyModeText(const QString& mode) {
    if (mode == u"L")
        return QStringLiteral("改Row");
    if (mode == u"CSV")
        return QStringLiteral("CSV");
    // Mode "0" has no word and shows as nothing.
    return QString();
}
QString confirmText(bool confirm) { return confirm ? QStringLiteral("Confirmation") : QString(); }

// Empty words keep their separators: with no data change and no DSN, six blanks stand between the
// provider and the cursor word.
QString settingsLine(const QString& providerShown, bool dataChange, bool dsnUse, QChar cursor,
                     const QString& copyMode, bool confirm, QChar andSym, QChar orSym, QChar notSym) {
    const QString two = QStringLiteral("  ");
    const QString three = QStringLiteral("   ");
    return providerShown + two + dataChangeText(dataChange) + two + (dsnUse ? QStringLiteral("DSN") : QString())
        + two + cursorText(cursor) + two + copyModeText(copyMode) + two + confirmText(confirm) + three
        + andSym + three + orSym + three + notSym;
}
