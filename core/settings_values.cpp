// Value forms of the settings: colours, font style codes, path macros and
// the plain number form of the file, plus the initial/current copies of Settings.
#include "core/settings.h"

#include "core/leading_number.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

// Copies initial settings to the current ones and converts setting values between the forms of the
// file and those the program works with. The copying walks the settingKeys() table, so one loop
// serves whole numbers, reals, texts and array elements. The parsers and formatters hold no state
// of their own, and input they cannot use gives a fixed result, such as -1 for a colour or no
// style for a font code.
void Settings::resetCurrentToInitial()
{
    // The groups are named one by one: a new SettingGroup keeps its current values on a reset
    // until it is added to this list.
    for (SettingGroup g : {SettingGroup::Program, SettingGroup::TextBox, SettingGroup::PictureBox,
                           SettingGroup::Serial, SettingGroup::Cipher, SettingGroup::Printer})
        copyGroupToCurrent(*this, g);
}

void copyGroupToCurrent(Settings& s, SettingGroup group)
{
    // The first member pointer set in a key picks the field to copy; an array key copies just the
    // element at k.index.
    for (const SettingKey& k : settingKeys()) {
        if (k.group != group) continue;
        if (k.whole) s.cur.*k.whole = s.ini.*k.whole;
        else if (k.real) s.cur.*k.real = s.ini.*k.real;
        else if (k.text) s.cur.*k.text = s.ini.*k.text;
        else if (k.wholeArray) (s.cur.*k.wholeArray)[k.index] = (s.ini.*k.wholeArray)[k.index];
    }
    // CmcTB is copied by name, outside the key loop, so here it follows the Cipher group through
    // this line alone.
    if (group == SettingGroup::Cipher) s.cur.CmcTB = s.ini.CmcTB;
}

void setProgramDirectory(SettingValues& v, const QString& dir)
{
    v.TxFDr = v.PrgDr = v.DtFDr = v.DtBDr = v.TmpDr = dir;
}

// Both copies are set, so that a later copy from ini to cur does not bring back an older
// directory.
void setProgramDirectory(Settings& s, const QString& dir)
{
    setProgramDirectory(s.ini, dir);
    setProgramDirectory(s.cur, dir);
}

QString expandPathMacro(const QString& value, const std::array<QString, 10>& macros)
{
    if (!value.startsWith(u'%')) return value;
    QString drive = QStringLiteral("C");
    if (value.size() >= 2 && value[1] >= u'0' && value[1] <= u'9')
        drive = macros[value[1].unicode() - u'0'];
    // Two characters are dropped whatever the second one is: with D in macros[3], "%3:/a" gives
    // "D:/a", while "%x:/a" gives "C:/a".
    return drive + value.mid(2);
}

QString expandExecMacros(const QString& value, const std::array<QString, 10>& macros)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Inserted macro text is not scanned again, so a macro that itself holds %2 is not
        // expanded further. A % without a digit after it stays in the text.
        if (value[i] == u'%' && i + 1 < value.size() && value[i + 1] >= u'0' && value[i + 1] <= u'9') {
            out += macros[value[i + 1].unicode() - u'0'];
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// "&HFF00" runs through 15, 255 and 4080 to 65280. A text without digits gives 0, and *error is
// written only when -1 is returned.
int parseColour(const QString& value, QString* error)
{
    double number = 0;
    for (QChar c : value) {
        if (c == u'&' || c == u'H' || c == u'h' || c == u' ' || c == u'\n') continue;
        if (c == u'\r') break;
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9') digit = u - u'0';
        else if (u >= u'A' && u <= u'F') digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f') digit = u - u'a' + 10;
        if (digit < 0) {
            if (error)
                *error = QStringLiteral("Collar Set Character   &, H, 0~9, A~F except  [") + value + u']';
            return -1;
        }
        // Accumulated in double: any run of digits stays finite long enough to fail the range.
        if (number <= 0xFFFFFF) number = number * 16 + digit;
    }
    if (number > 0xFFFFFF) {
        if (error) *error = QStringLiteral("16MColor(0~FFFF)  [") + value + u']';
        return -1;
    }
    return static_cast<int>(number);
}

QString colourText(int bgr)
{
    // The cast prints a negative value as its 32-bit pattern, -1 as FFFFFFFF. There are no leading
    // zeros: 255 gives FF.
    return QString::number(static_cast<uint>(bgr), 16).toUpper();
}

int normaliseStyleCode(double code)
{
    // The sign is dropped and the range tested before roundToInt sees the number.
    const double m = std::fabs(code);
    if (!(m <= 1111)) return 0;   // above 1111 (or not a number) counts as no style
    return roundToInt(m) > 1111 ? 0 : roundToInt(m);
}

// Each decimal digit is a flag that only a 1 sets: 1010 is bold and underline, 120 is italic alone
// because its tens digit is 2.
FontStyle fontStyleFromCode(int code)
{
    if (code < -1111 || code > 1111) return {};
    if (code < 0) code = -code;
    FontStyle s;
    s.bold = code / 1000 % 10 == 1;
    s.italic = code / 100 % 10 == 1;
    s.underline = code / 10 % 10 == 1;
    s.strikeOut = code % 10 == 1;
    return s;
}

int appliedTabStop(int tbStp)
{
    return std::clamp(tbStp, 1, 1000);
}

QString plainNumber(double value)
{
    if (value == 0) return QStringLiteral("0");   // also turns -0 into 0
    if (!std::isfinite(value)) return QStringLiteral("0");
    // At most 15 significant digits, so that 0.1 + 0.2 reads 0.3 and a written value reads
    // back as the same number; plain decimals, never an exponent.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}
