// The help anchor map: first character, whole word, leading capital.
#include "media/help_topics.h"
#include <gtest/gtest.h>

// Checks helpAnchor as a plain mapping from a word to an anchor, with no workbench involved. The
// rows also show which rule wins: a listed whole word beats its leading capital, so Tmp has its
// own topic while Tan falls to CodeT. Letters without a command go to TitlOWUnuse, and an empty or
// non-Latin word goes to TitlSt.
TEST(HelpAnchor, MapsEveryKindOfKeyWord) {
    const struct {
        const char* word;
        const char* anchor;
    } cases[] = {
        // first character
        {"", "TitlSt"},          {"3.5", "CodeNmbr"},       {".5", "CodeNmbr"},
        {"+", "CodePMXD"},       {"=", "CodePMXD"},         {">", "CodeIntN"},
        {"(", "CodeBracket"},    {"|", "CodeBracket"},      {"^", "CodeBracket"},
        {":", "CodeLabel"},      {";", "CodeLabel"},        {"\"", "CodeShw"},
        {"`", "CodeShw"},        {"%", "CodeCntrl"},        {"@", "CodeChangeShw"},
        {"$", "CodeTime"},       {"#", "CodeTmpChange"},    {"?", "TitlOWUnuse"},
        {"\\", "TitlOWUnuse"},   {"{", "TitlOWUnuse"},      {"_", "CodeZ"},
        // lower-case letters
        {"m", "CodeM"},          {"abc", "CodeA"},          {"k", "TitlOWUnuse"},
        {"you", "TitlOWUnuse"},  {"t", "t"},                {"td", "td"},
        {"tmp", "TitlOWtmp"},    {"tan", "tan"},
        // whole words
        {"WndXY", "TitlIWindow"}, {"ASC", "TitlOWASC2"},   {"Mouse", "TitlOWPointer"},
        {"Folder", "TitlOWFP"},   {"BnryM0", "TitlOWBnryM0"}, {"CmcBT", "PrtclrQ"},
        {"RS", "TitlIMRS232C"},  {"CrsJ", "TitlICrsJ"},     {"TmpDr", "TitlIMain"},
        {"PrSCW", "TitlIPrinter"}, {"Comment", "TitlIComment"}, {"TPSzP", "TitlIWScrMd"},
        // leading capital
        {"M", "CodeM"},          {"Mxyz", "CodeM"},         {"K", "TitlOWUnuse"},
        {"Whatever", "TitlOWUnuse"}, {"Tmp", "TitlOWTmp"},  {"Tan", "CodeT"},
        // anything else
        {"\xc3\xa9t\xc3\xa9", "TitlSt"}, {"\xe3\x81\x82", "TitlSt"},
        // a t-word that would not be a plain anchor goes to the contents
        {"t$(rm -rf)", "TitlSt"}, {"t x", "TitlSt"}, {"t\"", "TitlSt"},
    };
    // The rows hold UTF-8 bytes, so \xc3\xa9 must be decoded to a single letter before the mapping
    // sees it.
    for (const auto& c : cases)
        EXPECT_EQ(helpAnchor(QString::fromUtf8(c.word)), QLatin1String(c.anchor)) << c.word;
}

// A word in the wrong case is not lost but falls back to its first letter: Dflt has its own topic,
// while DFLT gets the one for D.
TEST(HelpAnchor, WholeWordsAreCaseSensitive) {
    EXPECT_EQ(helpAnchor("wndxy"), "TitlOWUnuse");   // w has no command
    EXPECT_EQ(helpAnchor("WNDXY"), "TitlOWUnuse");
    EXPECT_EQ(helpAnchor("Dflt"), "TitlOWDflt");
    EXPECT_EQ(helpAnchor("DFLT"), "CodeD");
}

TEST(HelpAnchor, LongKeyWordsStayOneAnchor) {
    // Only the leading capital counts here, so 5000 letters shrink to CodeM. A plain t-word is its
    // own anchor and must come back whole, not cut.
    EXPECT_EQ(helpAnchor(QString(5000, u'M')), "CodeM");
    EXPECT_EQ(helpAnchor(QStringLiteral("t") + QString(5000, u'x')), QStringLiteral("t") + QString(5000, u'x'));
}
