// The anchor map of the help key word: first character, whole word, leading capital.
#include "media/help_topics.h"
#include <QHash>

namespace {
// Maps a help key word to an anchor of the manual. helpAnchor passes the word to mapWord, which
// tries its rules in a fixed order: small first letter, first character by table, whole word,
// capital first letter, and last the contents page held here. The result must then pass isAnchor,
// or the contents page is given instead. helpAnchors lists the possible results by running the
// same rules and tables, so a new table row shows up there by itself.
const QString kContents = QStringLiteral("TitlSt");

// Step 1: the first character. Letters are handled apart.
QString anchorByFirstCharacter(QChar c) {
    struct Row {
        const char16_t* characters;
        const char* anchor;
    };
    static const Row rows[] = {
        {u"0123456789.", "CodeNmbr"},       {u"+-*/=", "CodePMXD"},
        {u">", "CodeIntN"},                 {u"[]()~|!^", "CodeBracket"},
        {u":,;", "CodeLabel"},              {u"'\"`", "CodeShw"},
        {u"%", "CodeCntrl"},                {u"@", "CodeChangeShw"},
        {u"$", "CodeTime"},                 {u"#", "CodeTmpChange"},
        {u"?&\\<{}", "TitlOWUnuse"},        {u"_", "CodeZ"},
    };
    // One hit decides, whatever follows the first character: "#abc" gives "CodeTmpChange". A
    // character put into two rows would belong to the upper one.
    for (const Row& row : rows)
        if (QStringView(row.characters).contains(c))
            return QString::fromLatin1(row.anchor);
    return QString();
}

// Step 2: the whole word, exact and case-sensitive.
const QHash<QString, QString>& wholeWords() {
    // The table is built once, at the first call, and then shared by reference. The iterators that
    // mapWord and helpAnchors compare come from separate calls and must belong to this one object.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // insert() replaces the value of a key already there, so a word listed twice would keep
        // its last anchor.
        auto add = [&t](std::initializer_list<const char*> words, const QString& anchor) {
            for (const char* w : words)
                t.insert(QString::fromLatin1(w), anchor);
        };
        // Here each word forms its own anchor behind the prefix: "CD" gives "TitlOWCD" and, with
        // the shorter prefix, "CrsJ" gives "TitlICrsJ".
        auto own = [&t](std::initializer_list<const char*> words, const char* prefix) {
            for (const char* w : words)
                t.insert(QString::fromLatin1(w), QLatin1String(prefix) + QLatin1String(w));
        };
        // Keys must begin with a capital. mapWord settles words with a small first letter or a
        // character of the first table before it looks here, so such a key would never be found.
        add({"ASC", "ASC2"}, "TitlOWASC2");
        add({"Assembler", "Assembly"}, "TitlOWAssembler");
        add({"Caret", "Cursor"}, "TitlOWCursor");
        add({"Default", "Dflt"}, "TitlOWDflt");
        add({"OLE", "ActiveX"}, "TitlOWOLE");
        add({"PrFSE", "PrFnt"}, "TitlOWPrFnt");
        add({"Pointer", "Mouse", "MousePointer", "MouseCursor"}, "TitlOWPointer");
        add({"FullPath", "Drive", "Directory", "Folder", "File"}, "TitlOWFP");
        add({"Switch"}, "TitlOWSw");
        own({"AddPctrBx", "ANSI", "Tovex", "BASIC", "BnryM", "BnryM0", "Compiler", "CD", "Ch",
             "QmxDr", "ClpBrd", "COM", "CTS", "DBCS", "DBTxtBx", "DLL", "DSR", "DTR", "DtTxtBx",
             "EOF", "FldTxtBx", "HLT", "InptBx", "MsgClm", "OCX", "Interpreter", "PctrBx",
             "RplcTxtBx", "RTS", "SQL", "SrchTxtBx", "TblTxtBx", "Tmp", "TxtBx", "TxtM", "TxtM0",
             "Unicode", "VB"},
            "TitlOW");
        add({"CmcBT"}, "PrtclrQ");
        add({"ATMCM", "ATMDM", "CmCnt", "CmHOf", "CmTxE", "CmSet", "RS232C", "RS"}, "TitlIMRS232C");
        add({"DBSet"}, "TitlIMDBSet");
        own({"ExctF", "CrsJ", "CrsG", "CrsR"}, "TitlI");
        add({"MDtRc"}, "TitlIMMDtRc");
        add({"SndKy"}, "TitlIMSndKy");
        add({"TxtEx", "TbStp", "INIEd"}, "TitlIMTxtEx");
        add({"TxFDr", "PrgDr", "DtFDr", "DtBDr", "TmpDr"}, "TitlIMain");
        add({"EdtrP", "HlpBP", "INIEP", "MdPyP"}, "TitlIMP");
        add({"OtCnt", "PgStP", "HltCr", "EndCr", "CrsMv", "QmxRc"}, "TitlIMQMX");
        add({"TdDfT", "TmDfT", "TwDfT"}, "TitlIMTm");
        add({"PctrR", "ScrGX", "ScrGY", "XYPtM", "XYPtC"}, "TitlIMGrf");
        add({"WndSt", "WndXY"}, "TitlIWindow");
        add({"ScrMd", "SmlSz", "TPSz", "TPSz0", "TPSzS", "TPSzL", "TPSzT", "TPSzP", "TPVSA", "TPMSA"},
            "TitlIWScrMd");
        add({"TBClr", "TFClr", "TFnNm", "TFnOt", "TFnSz"}, "TitlIWTF");
        add({"PBClr", "PFClr", "PFnNm", "PFnOt", "PFnSz", "PLClr", "PXYSz", "PGrSz"}, "TitlIWPF");
        add({"PrUSp", "PrDSp", "PrRSp", "PrLSp", "PrPUL", "PrPUC", "PrPUR", "PrPDL", "PrPDC",
             "PrPDR", "PrLNo", "PrPDf", "PrEPg", "PrnDv", "PrPcP", "PrUDf", "PrLDf", "PrSDf",
             "PrEDf", "PrBth", "PrDrc", "PrClM", "PrSUH", "PrSUW", "PrSCH", "PrSCW"},
            "TitlIPrinter");
        add({"Comment"}, "TitlIComment");
        return t;
    }();
    return table;
}

// Folding to lower case lets both letter branches of mapWord share the test. A listed word such as
// "OLE" is found in the table before its capital is tested.
bool isUnusedLetter(QChar c) {
    const char16_t u = c.toLower().unicode();
    return u == u'k' || u == u'o' || u == u'w' || u == u'y';
}

// Plain ASCII ranges keep a letter such as "é" out of both branches, so it ends at the contents
// page.
bool isAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }

// An anchor is a fragment of the manual's URL: only letters, digits and "_" may reach it.
bool isAnchor(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(isAsciiLower(c) || isAsciiUpper(c) || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

// The word must not be empty, as front() needs a character; helpAnchor sees to that.
QString mapWord(const QString& word) {
    const QChar first = word.front();
    if (isAsciiLower(first)) {
        if (isUnusedLetter(first))
            return QStringLiteral("TitlOWUnuse");
        // A word in "t" is returned unchanged, "td" as "td"; only "tmp" has an anchor of another
        // name.
        if (first == u't')
            return word == u"tmp" ? QStringLiteral("TitlOWtmp") : word;
        // Just the first letter counts: "abc" gives "CodeA".
        return QStringLiteral("Code") + first.toUpper();
    }
    const QString byCharacter = anchorByFirstCharacter(first);
    if (!byCharacter.isEmpty())
        return byCharacter;
    // The whole word goes before its capital: "CD" gives "TitlOWCD", while the unlisted "CDx"
    // falls through to "CodeC".
    const auto whole = wholeWords().constFind(word);
    if (whole != wholeWords().constEnd())
        return *whole;
    if (isAsciiUpper(first))
        return isUnusedLetter(first) ? QStringLiteral("TitlOWUnuse") : QStringLiteral("Code") + first;
    // Words beginning with a blank or a non-ASCII character get this far.
    return kContents;
}
}  // namespace

QString helpAnchor(const QString& keyWord) {
    if (keyWord.isEmpty())
        return kContents;
    const QString anchor = mapWord(keyWord);
    // The check matters for the words in "t", which come straight from the caller: "t#1" is turned
    // away and gives "TitlSt". The other anchors are put together from the tables and ASCII
    // letters.
    return isAnchor(anchor) ? anchor : kContents;
}

QStringList helpAnchors() {
    QStringList anchors;
    auto add = [&anchors](const QString& a) {
        if (!anchors.contains(a))
            anchors << a;
    };
    // One-character words from the blank to "~" reach each first-character and single-letter rule.
    // "t" is left out because its answer is the word itself; it is added by hand below.
    for (char16_t c = 0x20; c < 0x7f; ++c)
        if (c != u't')
            add(helpAnchor(QString(QChar(c))));
    add(helpAnchor(QStringLiteral("tmp")));
    for (auto it = wholeWords().cbegin(); it != wholeWords().cend(); ++it)
        add(it.value());
    add(QStringLiteral("t"));
    add(QStringLiteral("td"));
    // QHash has no fixed order, so sorting is what makes the list the same on each run.
    anchors.sort();
    return anchors;
}
