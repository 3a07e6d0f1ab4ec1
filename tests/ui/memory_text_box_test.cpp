// The text-box contract run against MemoryTextBox, and the line-end conversion.
#include "support/text_box_contract.h"

#include <memory>

struct MemoryTextBoxFactory {
    static std::unique_ptr<ITextBox> make() { return std::make_unique<MemoryTextBox>(); }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, TextBoxContract, MemoryTextBoxFactory);

TEST(ToCrLf, KeepsEverythingButTheLineEnds) {
    const QString text = QString::fromUtf16(u"\t日本\u2028\u00A0\r\n\0x");
    EXPECT_EQ(toCrLf(text), text);
    EXPECT_EQ(toCrLf(QStringLiteral("\r\r")), QStringLiteral("\r\n\r\n"));
}

TEST(ToCrLf, EveryLoneLineEndBecomesCrLf) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"", ""},           {"a\nb", "a\r\nb"},     {"\n", "\r\n"},           {"a\r", "a\r\n"},
        {"\r\r\n", "\r\n\r\n"}, {"\n\r", "\r\n\r\n"}, {"x\r\ny\nz\rw", "x\r\ny\r\nz\r\nw"},
        {"\r\n\r\n\n", "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCrLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // A text with CR LF ends only comes back as the same text, not a copy.
    const QString crlf = QStringLiteral("one\r\ntwo\r\n");
    EXPECT_EQ(toCrLf(crlf).constData(), crlf.constData());
}
