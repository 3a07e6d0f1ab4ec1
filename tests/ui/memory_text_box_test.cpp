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
