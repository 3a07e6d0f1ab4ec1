// The key table of the settings file: every key with its section, read rule, group and
// storage, in the order the settings writer puts them into the file.
#include "core/settings.h"

namespace {

using G = SettingGroup;
using K = SettingKind;
using V = SettingValues;
// Equal to the default bounds in SettingKey, so a key built without limits behaves the same
// whichever way it is made.
constexpr double kNone = 1e300;   // "no limit" for the clamp bounds

// Each of these helpers fills one storage pointer and leaves the others null, which is how code
// using the table can tell the type of the member.
SettingKey text(const char* name, const char* section, QString V::*m, G group, K kind = K::Text)
{
    SettingKey k{name, section, kind, group};
    k.text = m;
    return k;
}

SettingKey whole(const char* name, const char* section, int V::*m, G group,
                 double low = -kNone, double high = kNone, bool magnitude = false)
{
    // The initialiser goes by position: name, section, kind, group, magnitude, low, high,
    // fallback. Swapping low and high in SettingKey would still compile here and silently reverse
    // the range.
    SettingKey k{name, section, K::Whole, group, magnitude, low, high};
    k.whole = m;
    return k;
}

// Whole number; anything outside low..high gives `fallback`.
SettingKey choice(const char* name, const char* section, int V::*m, double low, double high,
                  double fallback)
{
    // The group is fixed to Printer, so a key of another group cannot use this helper as it
    // stands.
    SettingKey k{name, section, K::WholeChoice, G::Printer, false, low, high, fallback};
    k.whole = m;
    return k;
}

// With `magnitude` the sign goes before the clamp. For ScrGX, with the range 0.1 to 10, -3 becomes
// 3; without the flag it would be clamped to 0.1.
SettingKey real(const char* name, const char* section, double V::*m, G group,
                double low = -kNone, double high = kNone, bool magnitude = false)
{
    SettingKey k{name, section, K::Real, group, magnitude, low, high};
    k.real = m;
    return k;
}

SettingKey realKind(const char* name, const char* section, double V::*m, G group, K kind,
                    double low, double high, double fallback)
{
    // Magnitude is set for both kinds built here, RealNonZero and ScreenMode, as their read rules
    // drop the sign.
    SettingKey k{name, section, kind, group, true, low, high, fallback};
    k.real = m;
    return k;
}

SettingKey colour(const char* name, const char* section, int V::*m, G group)
{
    SettingKey k{name, section, K::Colour, group, false, 0, 0xFFFFFF};
    k.whole = m;
    return k;
}

SettingKey style(const char* name, const char* section, int V::*m, G group)
{
    // 1111 is a limit for validity, not a clamp: by the rule of this kind, 2000 gives 0 and not
    // 1111.
    SettingKey k{name, section, K::StyleCode, group, true, 0, 1111};
    k.whole = m;
    return k;
}

void addCursorPositions(std::vector<SettingKey>& keys, const char* section,
                        std::array<int, 10> V::*m)
{
    // Names are kept alive by a static table: "CrsJ0".."CrsR9".
    static const char* const names[3][10] = {
        {"CrsJ0", "CrsJ1", "CrsJ2", "CrsJ3", "CrsJ4", "CrsJ5", "CrsJ6", "CrsJ7", "CrsJ8", "CrsJ9"},
        {"CrsG0", "CrsG1", "CrsG2", "CrsG3", "CrsG4", "CrsG5", "CrsG6", "CrsG7", "CrsG8", "CrsG9"},
        {"CrsR0", "CrsR1", "CrsR2", "CrsR3", "CrsR4", "CrsR5", "CrsR6", "CrsR7", "CrsR8", "CrsR9"},
    };
    // The row is found by comparing member pointers, and whatever is neither CrPtJ nor CrPtG takes
    // the CrsR names. A fourth array would need its own row and test, or its keys would duplicate
    // those of CrPtR.
    const int row = m == &V::CrPtJ ? 0 : m == &V::CrPtG ? 1 : 2;
    for (int i = 0; i < 10; ++i) {
        SettingKey k{names[row][i], section, K::Whole, G::Single};
        // The ten entries share one member pointer and differ in `index`: CrsG4 is CrPtG with
        // index 4.
        k.wholeArray = m;
        k.index = i;
        keys.push_back(k);
    }
}

// The order of the calls is the order of the keys in the written file, so inserting or moving a
// line changes the file layout.
std::vector<SettingKey> buildKeys()
{
    const char* M = "Main";
    const char* W = "Window";
    const char* P = "Printer";
    std::vector<SettingKey> k;

    // [Main]
    k.push_back(text("TxFDr", M, &V::TxFDr, G::TextBox, K::PathText));
    k.push_back(text("PrgDr", M, &V::PrgDr, G::Program, K::PathText));
    k.push_back(text("DtFDr", M, &V::DtFDr, G::Program, K::PathText));
    k.push_back(text("DtBDr", M, &V::DtBDr, G::Program, K::PathText));
    k.push_back(text("TmpDr", M, &V::TmpDr, G::Program, K::PathText));
    k.push_back(text("HlpBP", M, &V::HlpBP, G::Single, K::PathText));
    k.push_back(text("MdPyP", M, &V::MdPyP, G::Single, K::PathText));
    k.push_back(text("EdtrP", M, &V::EdtrP, G::Single, K::PathText));
    k.push_back(text("INIEP", M, &V::INIEP, G::Single, K::PathText));
    k.push_back(text("DBSet", M, &V::DBSet, G::Program));
    k.push_back(text("MDtRc", M, &V::MDtRc, G::Program));
    k.push_back(text("CmSet", M, &V::CmSet, G::Serial));
    k.push_back(text("CmCnt", M, &V::CmCnt, G::Serial));
    k.push_back(text("CmTxE", M, &V::CmTxE, G::Serial));
    k.push_back(text("CmHOf", M, &V::CmHOf, G::Serial));
    {
        // Built apart from the others because the helper has no parameter for `secret`, and the
        // flag must be set before the entry is copied into the vector.
        SettingKey c = text("CmcBT", M, &V::CmcBT, G::Cipher, K::CipherKey);
        c.secret = true;
        k.push_back(c);
    }
    k.push_back(text("ATMCM", M, &V::ATMCM, G::Serial));
    k.push_back(text("ATMDM", M, &V::ATMDM, G::Serial));
    k.push_back(text("CmRDr", M, &V::CmRDr, G::Serial, K::PathText));
    // A switch held to 0 or 1 by the clamp: 5 is stored as 1 and -2 as 0.
    k.push_back(whole("CmMdL", M, &V::CmMdL, G::Serial, 0, 1));
    k.push_back(text("CmCod", M, &V::CmCod, G::Serial));
    k.push_back(whole("CmPly", M, &V::CmPly, G::Serial, 0, 1));
    k.push_back(whole("ATGrd", M, &V::ATGrd, G::Serial, 20, 10000));
    k.push_back(whole("ATRpl", M, &V::ATRpl, G::Serial, 100, 60000));
    k.push_back(whole("TxtEx", M, &V::TxtEx, G::Program, 1000, 30000));
    k.push_back(whole("INIEd", M, &V::INIEd, G::Single));
    k.push_back(whole("TbStp", M, &V::TbStp, G::Single));   // clamped where applied
    k.push_back(whole("OtCnt", M, &V::OtCnt, G::Program, 1, 100000));
    k.push_back(whole("PgStP", M, &V::PgStP, G::Program));
    k.push_back(whole("HltCr", M, &V::HltCr, G::Program));
    k.push_back(whole("EndCr", M, &V::EndCr, G::Program));
    k.push_back(text("CrsMv", M, &V::CrsMv, G::Program, K::CursorMove));
    k.push_back(whole("QmxRc", M, &V::QmxRc, G::Program));
    // SndKy is empty by default; this kind lets an empty value in the file set it back to that,
    // where plain Text would keep the old value.
    k.push_back(text("SndKy", M, &V::SndKy, G::Program, K::TextOrEmpty));
    // For the three timers -500 is read as 500, and 5 is raised to 10.
    k.push_back(whole("TmDfT", M, &V::TmDfT, G::Program, 10, 65530, true));
    k.push_back(whole("TdDfT", M, &V::TdDfT, G::Program, 10, 65530, true));
    k.push_back(whole("TwDfT", M, &V::TwDfT, G::Program, 10, 65530, true));
    k.push_back(whole("PctrR", M, &V::PctrR, G::Program));
    k.push_back(real("ScrGX", M, &V::ScrGX, G::Program, 0.1, 10, true));
    k.push_back(real("ScrGY", M, &V::ScrGY, G::Program, 0.1, 10, true));
    k.push_back(whole("XYPtM", M, &V::XYPtM, G::Program));
    k.push_back(whole("XYPtC", M, &V::XYPtC, G::Program));

    // [Window]
    k.push_back(whole("WndSt", W, &V::WndSt, G::Single));
    // WndXY keeps its sign, so -0.75 is clamped to 0.25, while -0.5 for SmlSz below becomes 0.5.
    k.push_back(real("WndXY", W, &V::WndXY, G::Single, 0.25, 5));
    // The bounds apply to the fraction only: 2.55 is kept, and 1.1 becomes 1.2.
    k.push_back(realKind("ScrMd", W, &V::ScrMd, G::Single, K::ScreenMode, 0.2, 0.99, 0));
    k.push_back(real("SmlSz", W, &V::SmlSz, G::Single, 0.2, 0.99, true));
    k.push_back(real("TPSzS", W, &V::TPSzS, G::Single, 0.05, 0.95, true));
    k.push_back(real("TPSz0", W, &V::TPSz0, G::Single, 0.05, 0.95, true));
    k.push_back(real("TPSzL", W, &V::TPSzL, G::Single, 0.05, 0.95, true));
    k.push_back(real("TPSzP", W, &V::TPSzP, G::Single, 0.05, 0.95, true));
    k.push_back(real("TPSzT", W, &V::TPSzT, G::Single, 0.05, 0.95, true));
    // Negative values are meaningful for these two, so the sign is kept and the range runs both
    // ways from zero.
    k.push_back(real("TPVSA", W, &V::TPVSA, G::Single, -15, 15));
    k.push_back(real("TPMSA", W, &V::TPMSA, G::Single, -15, 15));
    k.push_back(text("TFnNm", W, &V::TFnNm, G::TextBox));
    // No limits are set on the font sizes; boxFont deals with zero and negative ones when the font
    // is made.
    k.push_back(real("TFnSz", W, &V::TFnSz, G::TextBox));
    k.push_back(style("TFnOt", W, &V::TFnOt, G::TextBox));
    k.push_back(colour("TFClr", W, &V::TFClr, G::TextBox));
    k.push_back(colour("TBClr", W, &V::TBClr, G::TextBox));
    k.push_back(text("PFnNm", W, &V::PFnNm, G::PictureBox));
    k.push_back(real("PFnSz", W, &V::PFnSz, G::PictureBox));
    k.push_back(style("PFnOt", W, &V::PFnOt, G::PictureBox));
    k.push_back(colour("PFClr", W, &V::PFClr, G::PictureBox));
    k.push_back(colour("PBClr", W, &V::PBClr, G::PictureBox));
    k.push_back(colour("PLClr", W, &V::PLClr, G::PictureBox));
    // The lower bound keeps both widths at 1 or more: 0 becomes 1, and -3 becomes 3.
    k.push_back(whole("PXYSz", W, &V::PXYSz, G::PictureBox, 1, 1000, true));
    k.push_back(whole("PGrSz", W, &V::PGrSz, G::PictureBox, 1, 1000, true));

    // [Printer]
    k.push_back(real("PrUSp", P, &V::PrUSp, G::Printer));
    k.push_back(real("PrDSp", P, &V::PrDSp, G::Printer));
    k.push_back(real("PrRSp", P, &V::PrRSp, G::Printer));
    k.push_back(real("PrLSp", P, &V::PrLSp, G::Printer));
    k.push_back(real("PrUDf", P, &V::PrUDf, G::Printer, -25, 25));
    k.push_back(real("PrLDf", P, &V::PrLDf, G::Printer, -25, 25));
    // Dropping the sign already keeps PrSDf from being negative, so no lower bound is needed.
    // PrEDf on the next line keeps its sign and is limited only below: -12 becomes -10, and 40
    // stays.
    k.push_back(real("PrSDf", P, &V::PrSDf, G::Printer, -kNone, kNone, true));
    k.push_back(real("PrEDf", P, &V::PrEDf, G::Printer, -10, kNone));
    // Low and high are both 2, so 2 is the one accepted value besides the fallback: 2 stays 2, and
    // 0, 1 or 3 give 1. PrPDf works the same way.
    k.push_back(choice("PrnDv", P, &V::PrnDv, 2, 2, 1));
    k.push_back(whole("PrLNo", P, &V::PrLNo, G::Printer));
    k.push_back(text("PrEPg", P, &V::PrEPg, G::Printer, K::LastPage));
    k.push_back(choice("PrPDf", P, &V::PrPDf, 2, 2, 1));
    // Out of range does not mean the nearest bound here: 3 gives 0, not 2.
    k.push_back(choice("PrBth", P, &V::PrBth, 0, 2, 0));
    k.push_back(choice("PrDrc", P, &V::PrDrc, 1, 2, 1));
    k.push_back(choice("PrClM", P, &V::PrClM, 1, 2, 2));
    k.push_back(choice("PrPcP", P, &V::PrPcP, 0, 2, 1));
    k.push_back(whole("PrPUL", P, &V::PrPUL, G::Printer));
    k.push_back(whole("PrPUC", P, &V::PrPUC, G::Printer));
    k.push_back(whole("PrPUR", P, &V::PrPUR, G::Printer));
    k.push_back(whole("PrPDL", P, &V::PrPDL, G::Printer));
    k.push_back(whole("PrPDC", P, &V::PrPDC, G::Printer));
    k.push_back(whole("PrPDR", P, &V::PrPDR, G::Printer));
    // The bounds are open because the sign and zero are handled by the kind: -150 is read as 150,
    // and 0 gives 200.
    k.push_back(realKind("PrSUH", P, &V::PrSUH, G::Printer, K::RealNonZero, -kNone, kNone, 200));
    k.push_back(realKind("PrSUW", P, &V::PrSUW, G::Printer, K::RealNonZero, -kNone, kNone, 100));
    // PrSCH falls back to 200 (not to its default 300) as the user size does.
    k.push_back(realKind("PrSCH", P, &V::PrSCH, G::Printer, K::RealNonZero, -kNone, kNone, 200));
    k.push_back(realKind("PrSCW", P, &V::PrSCW, G::Printer, K::RealNonZero, -kNone, kNone, 100));

    // [CrPtJ], [CrPtG], [CrPtR]
    addCursorPositions(k, "CrPtJ", &V::CrPtJ);
    addCursorPositions(k, "CrPtG", &V::CrPtG);
    addCursorPositions(k, "CrPtR", &V::CrPtR);
    // Added after the cursor sections so that the older keys keep their places.
    k.push_back(whole("SsnCm", M, &V::SsnCm, G::Program, 0, 1));
    // PrDst accepts an empty value because empty names the default queue. With these two entries
    // the keys of Main and Printer are no longer adjacent in the table, so code that walks it must
    // go by `section` and not by position.
    k.push_back(text("PrDst", P, &V::PrDst, G::Printer, K::TextOrEmpty));
    return k;
}

} // namespace

const std::vector<SettingKey>& settingKeys()
{
    // Built on the first call and constant afterwards, so the pointers handed out by
    // findSettingKey stay valid while the program runs.
    static const std::vector<SettingKey> keys = buildKeys();
    return keys;
}

const SettingKey* findSettingKey(QStringView name)
{
    // A linear search over the fixed keys. Pattern keys such as ExctF12, CmDv1 and %3 have no
    // entry and give nullptr, although applySetting may accept them, so nullptr alone does not
    // prove a key unknown.
    for (const SettingKey& k : settingKeys())
        if (name == QLatin1String(k.name)) return &k;
    return nullptr;
}
