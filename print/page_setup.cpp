// Page setup of the print window: [Printer] values, paper table and cycles, box reading and
// the page geometry.
#include "print/page_setup.h"
#include "core/leading_number.h"
#include "core/settings.h"
#include <QStringList>
#include <climits>
#include <cmath>

namespace {

// Turns the printer settings and the window's box texts into a page geometry. INIMainLoadPr builds
// a PageSetup from the settings, setupBoxes writes it out as texts, and PaperSet reads edited
// texts back. PaperSz derives the sheet size from the paper code and the orientation. PprSzTr then
// computes the print area, rows, characters per row and the page estimate, and reports the first
// failed check as a message. Lengths are in millimetres, font sizes in points.
struct PaperEntry {
    int code;
    const char* name;
    double width, height;
};

// -1 x -1 marks the user-defined size, -2 x -2 the custom size.
constexpr PaperEntry kPapers[] = {
    {1, "USLetter", 216, 279}, {2, " SmallLetter", 216, 279}, {3, "Tabloid", 279, 432},
    {4, "Leisure", 432, 279}, {5, "Legal", 216, 356}, {6, "Statement", 140, 216},
    {7, "Executive", 191, 267}, {8, "A3", 297, 420}, {9, "A4", 210, 297}, {10, "A4", 210, 297},
    {11, "A5", 148, 210}, {61, "A5", 148, 210}, {12, "B4 (JIS)", 250, 354},
    {13, "B5 (JIS)", 182, 257}, {14, "Folio", 216, 330}, {15, "Quarto", 215, 275},
    {16, "10 x 14 Inch", 254, 356}, {17, "11 x 17 Inch", 279, 432}, {18, "Note", 216, 279},
    {19, "Eenvelope #9", 98, 225}, {20, "Eenvelope #10", 105, 241},
    {21, "Eenvelope #11", 114, 264}, {22, "Eenvelope #12", 114, 279},
    {23, "Eenvelope #14", 127, 292}, {24, "C Size Sheet", 0, 0}, {25, "D Size Sheet", 0, 0},
    {26, "E Size Sheet", 0, 0}, {27, "Eenvelope DL", 110, 220}, {28, "Eenvelope C5", 162, 229},
    {29, "Eenvelope C3", 324, 458}, {30, "Eenvelope C4", 229, 324},
    {31, "Eenvelope C6", 114, 162}, {32, "Eenvelope C65", 114, 229},
    {33, "Eenvelope B4", 250, 353}, {34, "B5 (ISO)", 176, 250}, {35, "Eenvelope B6", 176, 125},
    {36, "Eenvelope", 110, 230}, {37, "Eenvelope Monarch", 98, 191}, {38, "Eenvelope", 92, 165},
    {39, "US Standard Fanfold", 378, 279}, {40, "Deutschland Standard Fanfold", 216, 305},
    {41, "Deutschland Legal Fanfold", 216, 330}, {42, "B4 (ISO)", 250, 353},
    {43, "Postcard", 100, 148}, {263, "Postcard", 100, 148},
    {69, "RoundTrip Postcard", 200, 148}, {264, "RoundTrip Postcard", 200, 148},
    {70, "A6", 105, 148}, {260, "A6", 105, 148},
    {73, "LongType No3Eenvelope", 120, 235}, {272, "LongType No3Eenvelope", 120, 235},
    {74, "LongType No4Eenvelope", 90, 205}, {273, "LongType No4Eenvelope", 90, 205},
    {257, "A2", 420, 594}, {259, "B3", 364, 514}, {269, "PhotoCard", 102, 152},
    {274, "OccidentLongType No1Eenvelope", 120, 176},
    {275, "OccidentLongType No2Eenvelope", 114, 162},
    {276, "OccidentLongType No3Eenvelope", 98, 148},
    {277, "OccidentLongType4号Eenvelope", 0, 0}, {281, "L Size", 89, 127},
    {284, "2L Size", 127, 178}, {256, "UserDefinitionSize", -1, -1},
    {291, "CustomSize", -2, -2}, {292, "CustomSize", -2, -2}, {293, "CustomSize", -2, -2},
};

// The order here is the order of the steps, and stepList wraps at both ends.
constexpr int kStandardList[] = {9, 34, 13, 42, 12, 260, 70, 61, 11};
constexpr int kOtherList[] = {43, 263, 69, 264, 73, 272, 74, 273, 291, 256};

// Finds the code by position and takes its neighbour; adding N before subtracting keeps the index
// from going negative. In kStandardList, 9 steps forward to 34 and backward to 11. `outside` is
// returned for a code not in the list.
template <std::size_t N>
int stepList(const int (&list)[N], int code, bool forward, int outside) {
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == code)
            return forward ? list[(i + 1) % N] : list[(i + N - 1) % N];
    }
    return outside;
}

// slotCaption relies on this range too, since it uses the result as an index into four names.
int slotValue(int v) { return v >= 0 && v <= 3 ? v : 0; }

double round2(double v) { return std::round(v * 100) / 100; }
double round3(double v) { return std::round(v * 1000) / 1000; }

// The last page of the range: "E", empty or a negative number mean to the end (-1).
int lastPage(const QString& text) {
    if (text.isEmpty() || text.compare(u"E", Qt::CaseInsensitive) == 0)
        return -1;
    const int v = roundToInt(leadingNumber(text));
    // A 0 is kept, and PprSzTr refuses it because it lies before any valid first page.
    return v < 0 ? -1 : v;
}

}  // namespace

// Brings the raw settings into the ranges the rest relies on: paper sizes, margins and the front
// gap become magnitudes, and switches fall back to a known value. PrUDf, PrLDf and PrEDf keep
// their sign, and PrPcP is taken as it is.
PageSetup INIMainLoadPr(const SettingValues& ini) {
    PageSetup s;
    s.PrUSp = std::fabs(ini.PrUSp);
    s.PrDSp = std::fabs(ini.PrDSp);
    s.PrLSp = std::fabs(ini.PrLSp);
    s.PrRSp = std::fabs(ini.PrRSp);
    s.PrUDf = ini.PrUDf;
    s.PrLDf = ini.PrLDf;
    s.PrSDf = std::fabs(ini.PrSDf);
    s.PrEDf = ini.PrEDf;
    s.PrnDv = ini.PrnDv == 2 ? 2 : 1;
    // The magnitude of INT_MIN does not fit an int and std::abs of it is undefined, so it becomes
    // INT_MAX.
    s.PrLNo = ini.PrLNo == INT_MIN ? INT_MAX : std::abs(ini.PrLNo);
    s.PrEPg = ini.PrEPg;
    s.PrPDf = ini.PrPDf == 2 ? 2 : 1;
    s.PrBth = ini.PrBth >= 0 && ini.PrBth <= 2 ? ini.PrBth : 0;
    s.PrDrc = ini.PrDrc == 2 ? 2 : 1;
    s.PrClM = ini.PrClM == 1 ? 1 : 2;
    s.PrPcP = ini.PrPcP;
    s.slotKinds = {slotValue(ini.PrPUL), slotValue(ini.PrPUC), slotValue(ini.PrPUR),
               slotValue(ini.PrPDL), slotValue(ini.PrPDC), slotValue(ini.PrPDR)};
    s.PrSUW = std::fabs(ini.PrSUW);
    s.PrSUH = std::fabs(ini.PrSUH);
    s.PrSCW = std::fabs(ini.PrSCW);
    s.PrSCH = std::fabs(ini.PrSCH);
    s.PrntrPprSz = 9;
    s.PrPgNm1 = 1;
    s.PrntPgNmbr = 1;
    s.PrntrQlty = -3;
    s.PrDst = ini.PrDst.trimmed();
    // The number is read from the text before the text is rewritten in its uniform form: an empty
    // PrEPg gives -1 and then "E".
    s.PrPgNm2 = lastPage(s.PrEPg.trimmed());
    s.PrEPg = s.PrPgNm2 < 0 ? QStringLiteral("E") : QString::number(s.PrPgNm2);
    // Comes last because it needs the paper code, the orientation and the user-defined and custom
    // sizes.
    PaperSz(s);
    return s;
}

// Searches the table from the top; the two negative markers are replaced by the sizes held in the
// setup. An unknown code is named "Unidentified" and takes the user-defined size.
PaperRow paperRow(const PageSetup& setup, int code) {
    for (const PaperEntry& e : kPapers) {
        if (e.code != code)
            continue;
        if (e.width == -1)
            return {QString::fromUtf8(e.name), setup.PrSUW, setup.PrSUH};
        if (e.width == -2)
            return {QString::fromUtf8(e.name), setup.PrSCW, setup.PrSCH};
        // Entries of 0 x 0 pass through here; PprSzTr refuses them with "FormSize" until the size
        // boxes give other values.
        return {QString::fromUtf8(e.name), e.width, e.height};
    }
    return {QStringLiteral("Unidentified"), setup.PrSUW, setup.PrSUH};
}

QString paperLabel(int code) {
    // Only the name is used, so a default setup does for the sizes.
    PageSetup none;
    return paperRow(none, code).name + QStringLiteral(" (") + QString::number(code) + QChar(u')');
}

// A4 gives 210 x 297 in portrait and 297 x 210 in landscape.
void PaperSz(PageSetup& setup) {
    PaperRow row = paperRow(setup, setup.PrntrPprSz);
    if (setup.PrDrc == 2) {
        setup.PprSzX = row.height;
        setup.PprSzY = row.width;
    } else {
        setup.PprSzX = row.width;
        setup.PprSzY = row.height;
    }
}

int standardPaperStep(int code, bool forward) { return stepList(kStandardList, code, forward, 9); }
int otherPaperStep(int code, bool forward) { return stepList(kOtherList, code, forward, 256); }

// A kind outside the cycle starts it again at 0.
int slotStep(int kind) { return kind >= 0 && kind < 3 ? kind + 1 : 0; }

QString slotCaption(int kind) {
    static const char* const names[] = {"None", "FileName", "PageNumber", "Date"};
    return QString::fromLatin1(names[slotValue(kind)]);
}

int duplexStep(int value) { return value == 1 ? 2 : value == 2 ? 0 : 1; }
QString duplexCaption(int value) { return QStringLiteral("Bothfaces ") + QString::number(value) + QStringLiteral("  "); }

int qualityStep(int value) {
    switch (value) {
    case -3: return -4;
    case -4: return -1;
    case -1: return -2;
    case -2: return -3;
    // A resolution in dpi, or another value outside the cycle, enters it at -1.
    default: return -1;
    }
}

QString qualityCaption(int value) {
    if (value >= -4 && value <= -1)
        return QStringLiteral("Quality ") + QString::number(-value) + QChar(u' ');
    return QString::number(value) + QStringLiteral("[dpi]");
}

SetupBoxes setupBoxes(const PageSetup& s) {
    auto n = [](double v) { return plainNumber(v); };
    SetupBoxes b;
    b.TUSp = n(s.PrUSp); b.TDSp = n(s.PrDSp); b.TLSp = n(s.PrLSp); b.TRSp = n(s.PrRSp);
    b.TUDf = n(s.PrUDf); b.TLDf = n(s.PrLDf); b.TSDf = n(s.PrSDf); b.TEDf = n(s.PrEDf);
    // PaperSz has already swapped the sides for landscape, so A4 shows 297 and 210 in both
    // orientations. PaperSet reverses exactly this mapping; the two must change together.
    b.TPSz1 = n(s.PrDrc == 2 ? s.PprSzX : s.PprSzY);
    b.TPSz2 = n(s.PrDrc == 2 ? s.PprSzY : s.PprSzX);
    b.TPagS = QString::number(s.PrPgNm1);
    b.TPagE = s.PrPgNm2 < 0 ? QStringLiteral("E") : QString::number(s.PrPgNm2);
    b.TStPgNmbr = QString::number(s.PrntPgNmbr);
    b.TLNo = QString::number(s.PrLNo);
    return b;
}

// PrDrc must be set before the call, because it decides which size box is the width. The paper
// code is left alone, so typed sizes can differ from the table's.
void PaperSet(PageSetup& s, const SetupBoxes& b) {
    auto mag = [](const QString& t) { return std::fabs(leadingNumber(t)); };
    auto sig = [](const QString& t) { return leadingNumber(t); };
    s.PrUSp = mag(b.TUSp); s.PrDSp = mag(b.TDSp); s.PrLSp = mag(b.TLSp); s.PrRSp = mag(b.TRSp);
    s.PrUDf = sig(b.TUDf); s.PrLDf = sig(b.TLDf); s.PrSDf = mag(b.TSDf); s.PrEDf = sig(b.TEDf);
    double first = mag(b.TPSz1), second = mag(b.TPSz2);
    if (s.PrDrc == 2) {
        s.PprSzX = first;
        s.PprSzY = second;
    } else {
        s.PprSzY = first;
        s.PprSzX = second;
    }
    s.PrPgNm1 = roundToInt(sig(b.TPagS));
    s.PrPgNm2 = lastPage(b.TPagE.trimmed());
    s.PrEPg = s.PrPgNm2 < 0 ? QStringLiteral("E") : QString::number(s.PrPgNm2);
    s.PrntPgNmbr = roundToInt(sig(b.TStPgNmbr));
    s.PrLNo = std::abs(roundToInt(mag(b.TLNo)));
}

bool isWideUnit(char16_t c) {
    // Latin-1 signs from 0xA0 to 0xFF count as wide, as does any unit above 0xFF except the
    // halfwidth forms 0xFF60 to 0xFF9F.
    if (c >= 0xA0 && c <= 0xFF)
        return true;
    return (c >> 8) != 0 && !(c >= 0xFF60 && c <= 0xFF9F);
}

int textColumns(QStringView text) {
    int cols = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c == u'\t') {
            // From column 3 a tab adds 2, from column 5 it adds 5.
            cols += 5 - cols % 5;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            cols += 2;
            // The second half of the pair is skipped so that it is not counted again as a wide
            // character of its own.
            ++i;
        } else {
            cols += isWideUnit(c) ? 2 : 1;
        }
    }
    return cols;
}

// 10 points give 0.5 + 3.5 = 4 mm.
double lineHeightOf(double fontSize) {
    const double r = fontSize / 100;
    return 50 * r * r + 0.35 * fontSize;
}

// Runs the checks in order and stops at the first that fails. With A4 portrait, the default
// margins and gaps and a 10 point font, the print area is 180 x 262 mm, and 242 mm of its height
// remain for text.
PageGeometry PprSzTr(const PageSetup& s, double fontSize, const QString& text,
                     const QString& fileName) {
    PageGeometry g;
    g.PrStDX = s.PrLSp + s.PrLDf;
    g.PrStDY = s.PrUSp + s.PrUDf;
    g.PrntXEx = s.PprSzX - g.PrStDX - s.PrRSp;
    g.PrntYEx = s.PprSzY - g.PrStDY - s.PrDSp;
    // A failed check returns the values computed so far with PprSzErSw set; the page label stays
    // empty unless the failure comes after it was built.
    auto fail = [&](const QString& m) {
        g.PprSzErSw = true;
        g.message = m;
        return g;
    };
    if (s.PrPgNm1 < 1)
        return fail(QStringLiteral("1 >1 "));
    if (s.PrPgNm2 >= 0 && s.PrPgNm2 < s.PrPgNm1)
        return fail(QStringLiteral("MostRear Page < MostFront Page"));
    // Written as a negated range so that a NaN fails as well; the font size test below does the
    // same.
    if (!(s.PprSzX >= 10 && s.PprSzX <= 5000 && s.PprSzY >= 10 && s.PprSzY <= 5000))
        return fail(QStringLiteral("FormSize"));
    if (!(fontSize >= 1 && fontSize <= 1000))
        return fail(QStringLiteral("Font Size  Incorrect"));
    if (g.PrntXEx <= 0 || g.PrntYEx <= 0 || g.PrStDX < 0 || g.PrStDY < 0)
        return fail(QStringLiteral("MarginSet"));
    double space = g.PrntYEx - s.PrSDf - s.PrEDf;
    if (g.PrntYEx < s.PrSDf + s.PrEDf)
        return fail(QStringLiteral("None Space   Print Area"));

    double r = fontSize / 100;
    g.FntHght = lineHeightOf(fontSize);
    g.FntWdth = 0.18 * g.FntHght + 4 * std::sqrt(r);
    // The header, the footer and one text line must fit.
    if (g.FntHght > space)
        return fail(QStringLiteral("None Space   Print Area"));
    double n = round3(space / g.FntHght);
    // In the 10 point example 242 / 4 = 60.5 rows, rounded up to 61, plus 2 makes 63. Rounding to
    // three places first keeps a tiny floating-point excess from adding a row.
    g.PageLineN = std::max(1, int(std::ceil(n)) + 2);
    // 180 mm at 1.985 mm per character hold 90; less 5 is 85, and the step below makes it even,
    // 84. With two columns each then gets 84 / 2 - 2 = 40.
    int chars = int(std::trunc(round2(g.PrntXEx / g.FntWdth))) - 5;
    if (chars % 2 != 0)
        chars -= 1;
    g.LineChrN = chars;
    g.LineChrN2Dv = int(std::lround(chars / 2.0 - 2));
    // At least two characters after the number field in every column.
    int needed = 2 + (s.PrLNo > 0 ? 7 : 0);
    // A very narrow area can make the counts negative; this catches it before LineChrN is used as
    // a divisor.
    if ((s.PrnDv == 2 ? g.LineChrN2Dv : g.LineChrN) < needed)
        return fail(QStringLiteral("MarginSet"));

    const QStringList lines = text.split(u'\r');
    const int perLine = g.LineChrN;
    qint64 rows = 0;
    // A line takes its columns divided by perLine, rounded up: 200 columns at 84 give 3 rows. An
    // empty line still takes one.
    for (const QString& line : lines)
        rows += std::max<qint64>(1, (textColumns(line) + perLine - 1) / perLine);
    rows += 1;
    g.textLines = int(lines.size());
    g.textRows = int(std::min<qint64>(rows, INT_MAX));
    double pages = std::ceil(double(rows) / g.PageLineN);
    if (s.PrnDv == 2) {
        double d = (s.PrSDf + s.PrEDf) / g.FntHght;
        // The gaps count once for both columns. With 63 rows and gaps worth 5 rows the factor is
        // 70 / 133, so 10 single pages become 6.
        pages = std::ceil(pages * (g.PageLineN + d + 2) / (2 * g.PageLineN + d + 2));
    }
    g.PrPgNmAl = int(std::min(pages, double(INT_MAX)));
    g.pageLabel = QStringLiteral("AllPageNumber ≒ ") + QString::number(g.PrPgNmAl) + QStringLiteral(" [P]    ") +
                  QString::number(g.textLines) + QStringLiteral(" Row  ( ") + QString::number(g.textRows) + QStringLiteral(" )");
    // An empty text leaves the setup valid, so a job can still be started, for pictures say. The
    // return has to come before the page check.
    if (text.isEmpty()) {
        g.PprSzErSw = false;
        g.message = QStringLiteral("Text    None Character");
        return g;
    }
    if (g.PrPgNmAl < s.PrPgNm1)
        return fail(QStringLiteral("AllPageNumber < MostFront Page"));
    g.PprSzErSw = false;
    g.message = QStringLiteral("1Page = ") + QString::number(g.PageLineN) + QStringLiteral(" Row     1Row = ") +
                QString::number(g.LineChrN) + QStringLiteral(" Character( HalfSize Character )        ") + fileName;
    return g;
}
