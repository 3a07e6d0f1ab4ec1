// Reading and writing single settings by key: the read rules of the settings file, the
// pattern keys (path macros, cursor positions, execute-file entries) and the `#` command's
// numeric settings with their own clamps and confirmation texts.
#include "core/settings.h"

#include "core/leading_number.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kLineEndMessage = "Setting Value  Line End  Incorrect";
constexpr auto kCipherMessage = "CmcBT Set   Incorrect";

SetResult refused(const QString& message) { return {SetOutcome::Refused, message}; }
SetResult done() { return {SetOutcome::Set, QString()}; }

bool hasLineEnd(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

double clampReal(double x, double low, double high)
{
    if (std::isnan(x)) x = 0;
    return std::clamp(x, low, high);
}

int clampWhole(double x, double low, double high)
{
    return static_cast<int>(std::clamp<double>(roundToInt(x), low, high));
}

// Standard size: the whole part picks the base (at most 5), the fraction is its factor.
// The fraction is taken before the whole part is limited, so 7.3 gives 5.3.
double screenMode(double x, double low, double high)
{
    const double m = std::fabs(x);
    double whole = std::floor(m);
    // Rounded to twelve places so that 3.1 - 3 reads as 0.1 and the result keeps the
    // decimal form the user wrote.
    double fraction = std::round((m - whole) * 1e12) / 1e12;
    fraction = std::clamp(fraction, low, high);
    whole = std::min(whole, 5.0);
    return std::round((whole + fraction) * 1e12) / 1e12;
}

SetResult readWhole(const SettingKey& k, const QString& text, int& out)
{
    double x = leadingNumber(text);
    if (k.magnitude) x = std::fabs(x);
    switch (k.kind) {
    case SettingKind::WholeChoice: {
        const int n = roundToInt(x);
        out = (n < k.low || n > k.high) ? static_cast<int>(k.fallback) : n;
        return done();
    }
    case SettingKind::Colour: {
        QString error;
        const int c = parseColour(text, &error);
        if (c < 0) return refused(error);
        out = c;
        return done();
    }
    case SettingKind::StyleCode:
        out = normaliseStyleCode(x);
        return done();
    default:
        out = clampWhole(x, k.low, k.high);
        return done();
    }
}

double readReal(const SettingKey& k, const QString& text)
{
    double x = leadingNumber(text);
    if (k.magnitude) x = std::fabs(x);
    switch (k.kind) {
    case SettingKind::RealNonZero: return x == 0 ? k.fallback : x;
    case SettingKind::ScreenMode: return screenMode(x, k.low, k.high);
    default: return clampReal(x, k.low, k.high);
    }
}

SetResult readText(const SettingKey& k, SettingValues& v, const QString& text)
{
    QString& target = v.*k.text;
    switch (k.kind) {
    case SettingKind::PathText:
        target = expandPathMacro(text, v.PthMcr);
        break;
    case SettingKind::CipherKey: {
        // Blanks around the digits (a line text with trailing blanks) are not part of the key.
        const QString key = text.trimmed();
        if (!isCipherKey(key)) return refused(QString::fromLatin1(kCipherMessage));
        target = key;
        v.CmcTB = cipherInverse(key);
        break;
    }
    case SettingKind::CursorMove:
        target = (text == u"G" || text == u"R") ? text : QStringLiteral("J");
        break;
    case SettingKind::LastPage:
        target = (text.isEmpty() || text == u"0") ? QStringLiteral("E") : text;
        break;
    default:
        target = text;
    }
    return done();
}

SetResult applyKey(SettingValues& v, const SettingKey& k, const QString& text)
{
    if (text.isEmpty() && k.kind != SettingKind::TextOrEmpty) return {SetOutcome::Skipped, {}};
    if (k.text) {
        // A line end inside a stored text would split its line when the file is written back.
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        return readText(k, v, text);
    }
    if (k.real) {
        v.*k.real = readReal(k, text);
        return done();
    }
    int n = 0;
    SetResult r = readWhole(k, text, n);
    if (!r.ok()) return r;
    if (k.whole) v.*k.whole = n;
    else (v.*k.wholeArray)[k.index] = n;
    return r;
}

bool isMacroKey(QStringView key)
{
    return key.compare(u"%0") >= 0 && key.compare(u"%9") <= 0;
}

// The macro number of a macro key: its last character, 0 when that is not a digit.
int macroNumber(QStringView key)
{
    const QChar last = key.back();
    return (last >= u'0' && last <= u'9') ? last.unicode() - u'0' : 0;
}

std::array<int, 10>* cursorArray(SettingValues& v, QStringView key)
{
    if (key.size() < 5 || !key.back().isDigit() || key.back().unicode() > u'9') return nullptr;
    if (key.startsWith(u"CrsJ")) return &v.CrPtJ;
    if (key.startsWith(u"CrsG")) return &v.CrPtG;
    if (key.startsWith(u"CrsR")) return &v.CrPtR;
    return nullptr;
}

int execIndex(QStringView key)
{
    return std::clamp(roundToInt(leadingNumber(key.mid(5))), 0, SettingValues::ExctFMax);
}

// "CmDv1".."CmDv16": the device of a serial port; 0 for any other key.
int deviceIndex(QStringView key)
{
    if (!key.startsWith(u"CmDv") || key.size() < 5 || key.size() > 6) return 0;
    bool ok = false;
    const int n = key.mid(4).toInt(&ok);
    return ok && n >= 1 && n <= SettingValues::CmDvMax && key.at(4) != u'0' ? n : 0;
}

const SettingKey* cursorKey(QStringView key)
{
    // "CrsJ15" stands for the table key of its last digit, "CrsJ5".
    QString name = key.left(4).toString() + key.back();
    return findSettingKey(name);
}

} // namespace

SetResult applySetting(SettingValues& v, QStringView key, const QString& text, QString* normalisedOut)
{
    SetResult r;
    if (key.isEmpty()) return r;
    if (isMacroKey(key)) {
        if (text.isEmpty()) return {SetOutcome::Skipped, {}};
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        v.PthMcr[macroNumber(key)] = text;
        r = done();
    } else if (const SettingKey* k = findSettingKey(key)) {
        r = applyKey(v, *k, text);
    } else if (cursorArray(v, key)) {
        r = applyKey(v, *cursorKey(key), text);
    } else if (const int dv = deviceIndex(key)) {
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        v.CmDv[dv] = text.trimmed();
        r = done();
    } else if (key.startsWith(u"ExctF")) {
        if (text.isEmpty()) return {SetOutcome::Skipped, {}};
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        v.MmryA[execIndex(key)] = expandExecMacros(text, v.PthMcr);
        r = done();
    }
    if (r.ok() && normalisedOut) *normalisedOut = settingText(v, key);
    return r;
}

bool setSetting(SettingValues& v, QStringView key, const QString& text, QString* normalisedOut)
{
    return applySetting(v, key, text, normalisedOut).ok();
}

QString settingText(const SettingValues& v, QStringView key)
{
    if (key.isEmpty()) return QString();
    if (isMacroKey(key)) return v.PthMcr[macroNumber(key)];
    const SettingKey* k = findSettingKey(key);
    if (!k && cursorArray(const_cast<SettingValues&>(v), key)) k = cursorKey(key);
    if (!k) {
        if (const int dv = deviceIndex(key)) return v.CmDv[dv];
        if (key.startsWith(u"ExctF")) return v.MmryA[execIndex(key)];
        return QString();
    }
    if (k->text) return v.*k->text;
    if (k->real) return plainNumber(v.*k->real);
    const int n = k->whole ? v.*k->whole : (v.*k->wholeArray)[k->index];
    if (k->kind == SettingKind::Colour) return colourText(n);
    return QString::number(n);
}

SetResult loadSetting(Settings& s, QStringView key, const QString& text)
{
    SetResult r = applySetting(s.ini, key, text);
    if (!r.ok()) return r;
    // Single values, and the pattern keys, which have one value only, go to both copies.
    // They are copied as stored: reading them again would expand their macros twice.
    const SettingValues& from = s.ini;
    SettingValues& to = s.cur;
    if (isMacroKey(key)) {
        to.PthMcr[macroNumber(key)] = from.PthMcr[macroNumber(key)];
    } else if (const SettingKey* k = findSettingKey(key)) {
        if (!k->single()) return r;
        if (k->whole) to.*k->whole = from.*k->whole;
        else if (k->real) to.*k->real = from.*k->real;
        else if (k->text) to.*k->text = from.*k->text;
        else (to.*k->wholeArray)[k->index] = (from.*k->wholeArray)[k->index];
    } else if (std::array<int, 10>* a = cursorArray(to, key)) {
        const int i = key.back().unicode() - u'0';
        (*a)[i] = (*cursorArray(const_cast<SettingValues&>(from), key))[i];
    } else if (const int dv = deviceIndex(key)) {
        to.CmDv[dv] = from.CmDv[dv];
    } else if (key.startsWith(u"ExctF")) {
        to.MmryA[execIndex(key)] = from.MmryA[execIndex(key)];
    }
    return r;
}

// The numeric settings of the `#` command. v is tmp rounded (halves to even), x tmp itself.
// Where the command's rule differs from the file's, the comment says how.
SetResult setSettingNumber(SettingValues& s, QStringView name, double tmp)
{
    const int v = roundToInt(tmp);
    const double x = std::isnan(tmp) ? 0 : tmp;
    auto confirm = [](QStringView prefix, const QString& value) {
        return SetResult{SetOutcome::Set, prefix.toString() + value};
    };
    auto whole = [&](int& member, int value, QStringView prefix) {
        member = value;
        return confirm(prefix, QString::number(value));
    };
    // Colours: the magnitude of v, refused above FFFFFF (the file reads hexadecimal text).
    auto colour = [&](int& member, QStringView prefix) {
        const qint64 m = std::llabs(static_cast<qint64>(v));
        if (m > 0xFFFFFF) return refused(QStringLiteral("16MColor(0~FFFF) "));
        member = static_cast<int>(m);
        return confirm(prefix, colourText(member));
    };
    // Timer intervals: as in the file, magnitude clamped to 10..65530.
    auto interval = [&](int& member, QStringView prefix) {
        return whole(member, clampWhole(std::fabs(x), 10, 65530), prefix);
    };
    // Coordinate digits: below 1 gives 1, above 15 is refused (the file takes any whole number).
    auto digits = [&](int& member, QStringView prefix, const char* tooMany) {
        if (v > 15) return refused(QString::fromLatin1(tooMany));
        return whole(member, std::max(v, 1), prefix);
    };
    auto real = [&](double& member, double value, QStringView prefix) {
        member = value;
        return confirm(prefix, plainNumber(value));
    };

    // PgStP, HltCr, QmxRc, PctrR: the command stores 1 for any non-zero value; EndCr 0, 1 or 2.
    if (name == u"PgStP") {
        s.PgStP = v != 0 ? 1 : 0;
        return {SetOutcome::Set, s.PgStP ? QStringLiteral("CursorPosition Start")
                                         : QStringLiteral("Text MostFront  Start")};
    }
    if (name == u"OtCnt") return whole(s.OtCnt, std::clamp(v, 1, 100000), u"OtCnt = ");
    if (name == u"TxtEx") return whole(s.TxtEx, std::clamp(v, 1000, 30000), u"TxtEx = ");
    // Graph scales: x clamped to 0.1..10 with its sign (the file takes the magnitude first).
    if (name == u"ScrGX") return real(s.ScrGX, std::clamp(x, 0.1, 10.0), u"ScrGX = ");
    if (name == u"ScrGY") return real(s.ScrGY, std::clamp(x, 0.1, 10.0), u"ScrGY = ");
    if (name == u"TFClr") return colour(s.TFClr, u"TFClr = ");
    if (name == u"TBClr") return colour(s.TBClr, u"TBClr = ");
    if (name == u"PFClr") return colour(s.PFClr, u"PFClr = ");
    if (name == u"PBClr") return colour(s.PBClr, u"PBClr = ");
    if (name == u"PLClr") return colour(s.PLClr, u"PLClr = ");
    if (name == u"TFnSz") return real(s.TFnSz, x, u"TFnSz = ");
    if (name == u"PFnSz") return real(s.PFnSz, x, u"PFnSz = ");
    if (name == u"TFnOt") return whole(s.TFnOt, normaliseStyleCode(v), u"TFnOt = ");
    if (name == u"PFnOt") return whole(s.PFnOt, normaliseStyleCode(v), u"PFnOt = ");
    // Line widths: v clamped to 1..1000 with its sign (the file takes the magnitude first).
    if (name == u"PXYSz") return whole(s.PXYSz, std::clamp(v, 1, 1000), u"PXYSz = ");
    if (name == u"PGrSz") return whole(s.PGrSz, std::clamp(v, 1, 1000), u"PGrSz = ");
    if (name == u"TmDfT") return interval(s.TmDfT, u"TmDfT = ");
    if (name == u"TdDfT") return interval(s.TdDfT, u"TdDfT = ");
    if (name == u"TwDfT") return interval(s.TwDfT, u"TwDfT = ");
    if (name == u"XYPtM") return digits(s.XYPtM, u"XYPtM = ", "PositionDisplay  digit => 15");
    if (name == u"XYPtC") return digits(s.XYPtC, u"XYPtC = ", "PositionDisplay  15digit");
    if (name == u"HltCr") {
        s.HltCr = v != 0 ? 1 : 0;
        return {SetOutcome::Set, s.HltCr ? QStringLiteral("HltCr = HLTPosition")
                                         : QStringLiteral("HltCr = No Control")};
    }
    if (name == u"EndCr") {
        s.EndCr = v == 0 ? 0 : v == 1 ? 1 : 2;
        static const char* const texts[] = {"EndCr = No Control", "EndCr = StartPosition",
                                            "EndCr=EndPosition"};
        return {SetOutcome::Set, QString::fromLatin1(texts[s.EndCr])};
    }
    if (name == u"QmxRc") {
        s.QmxRc = v != 0 ? 1 : 0;
        return {SetOutcome::Set, s.QmxRc ? QStringLiteral("QmxRc=1") : QStringLiteral("QmxRc=0")};
    }
    if (name == u"PctrR") {
        s.PctrR = v != 0 ? 1 : 0;
        return {SetOutcome::Set, s.PctrR ? QStringLiteral("PctrR=1") : QStringLiteral("PctrR=0")};
    }
    // Cursor-position records CrsJd, CrsGd, CrsRd: v as it is, no confirmation.
    if (name.size() == 5) {
        if (std::array<int, 10>* a = cursorArray(s, name)) {
            (*a)[name.back().unicode() - u'0'] = v;
            return done();
        }
    }
    // PrFnt and PrFSE act on the print window's font table, not on a setting.
    return {};
}

SetResult setSettingText(SettingValues& v, QStringView name, const QString& text, int execIndex)
{
    static const char* const names[] = {"TxFDr", "DtBDr", "PrgDr", "DtFDr", "TmpDr", "SndKy",
                                        "TFnNm", "PFnNm", "CmSet", "CmCnt", "CmTxE", "CmHOf",
                                        "ATMCM", "ATMDM", "MDtRc", "DBSet", "CrsMv", "CmcBT"};
    if (name == u"ExctF") {
        if (execIndex < 0 || execIndex > SettingValues::ExctFMax) return refused(QStringLiteral("#"));
        if (text.isEmpty()) return {SetOutcome::Skipped, {}};
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        v.MmryA[execIndex] = text;
        return {SetOutcome::Set, QStringLiteral("ExctF%1=").arg(execIndex) + text};
    }
    const SettingKey* k = nullptr;
    for (const char* n : names)
        if (name == QLatin1String(n)) k = findSettingKey(name);
    if (!k) return {};

    SetResult r;
    if (k->kind == SettingKind::PathText) {
        if (text.isEmpty()) return {SetOutcome::Skipped, {}};
        if (hasLineEnd(text)) return refused(QString::fromLatin1(kLineEndMessage));
        v.*k->text = text;
        r = done();
    } else {
        r = applyKey(v, *k, text);
    }
    if (!r.ok()) return r;
    if (name == u"CmcBT") return {SetOutcome::Set, QStringLiteral("CmcBT = ")};   // never shown
    if (name == u"CrsMv") {
        const QString& m = v.CrsMv;
        return {SetOutcome::Set,
                m == u"G"   ? QStringLiteral("CrsMv = RowNumber(Text MostFront  Critera)")
                : m == u"R" ? QStringLiteral("CrsMv = ColumnNumber(Row MostFront  Critera)")
                            : QStringLiteral("CrsMv = ChrctrNumber(Text MostFront  Critera)")};
    }
    return {SetOutcome::Set, name.toString() + QStringLiteral(" = ") + v.*k->text};
}
