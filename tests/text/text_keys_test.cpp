// The keys of the text workspace: their table entries, their menu items, and what they do.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "support/test_bench.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include <gtest/gtest.h>

// Each row of cases runs through dispatchKey, and None means the key table itself has no command
// for it. Ctrl+T is such a row because its shortcut belongs to the menu item MTxtShw, which the
// test looks up separately.
TEST(TextKeys, TableAndMenuItems) {
    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers shiftCtrl = M::ShiftModifier | M::ControlModifier;
    struct Case { int key; Qt::KeyboardModifiers mods; KeyCommand command; };
    const Case cases[] = {
        {Qt::Key_T, M::ControlModifier, KeyCommand::None},   // a menu key (below)
        {Qt::Key_T, shiftCtrl, KeyCommand::None},
        {Qt::Key_X, M::AltModifier, KeyCommand::ExchangeTexts},
        {Qt::Key_X, M::ControlModifier, KeyCommand::None},
        {Qt::Key_D, M::AltModifier, KeyCommand::DataBoxToggle},
        {Qt::Key_B, shiftCtrl, KeyCommand::BinaryInside},
        {Qt::Key_B, M::ControlModifier, KeyCommand::SearchKey},
        {Qt::Key_O, shiftCtrl, KeyCommand::BinaryOutside},
        {Qt::Key_O, M::ControlModifier, KeyCommand::SearchKey},
    };
    // The enums are cast to int so that a failure prints plain numbers. std::hex stays in force,
    // so the modifiers are printed in hex as well as the key.
    for (const Case& c : cases)
        EXPECT_EQ(int(dispatchKey(c.key, c.mods)), int(c.command)) << std::hex << c.key << " " << int(c.mods);
    EXPECT_STREQ(findMenuItemByShortcut(Qt::Key_T, M::ControlModifier)->id, "MTxtShw");
    for (KeyCommand c : {KeyCommand::ExchangeTexts, KeyCommand::BinaryInside,
                         KeyCommand::BinaryOutside}) {
        const char* id = keyCommandMenuId(c);
        // The assertion ends the test on a null id, because the next line builds a string from it
        // and prints it.
        ASSERT_NE(id, nullptr) << int(c);
        EXPECT_NE(findMenuItem(QString::fromLatin1(id)), nullptr) << id;
    }
    EXPECT_NE(findMenuItem(QStringLiteral("DtTxBxShw")), nullptr);
    EXPECT_NE(findMenuItem(QStringLiteral("DtTxBxNShw")), nullptr);
}

TEST(TextKeys, KeysAct) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Alt+D: shown and focused, then hidden with the focus back in the program box.
    wb.f.BxTxD->setVisible(false);
    runKeyCommand(wb, KeyCommand::DataBoxToggle);
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.memBxTxD.focusCount(), 1);
    // focusCount is a running count, so the value before the second toggle is kept and exactly one
    // more is expected.
    const int focus = wb.f.memTFX.focusCount();
    runKeyCommand(wb, KeyCommand::DataBoxToggle);
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.memTFX.focusCount(), focus + 1);
    // Alt+X exchanges the texts; refused while a program runs.
    setWholeProgramText(wb, QStringLiteral("prog"));
    DTxt32Rc(wb, QStringLiteral("data"));
    runKeyCommand(wb, KeyCommand::ExchangeTexts);
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("data"));
    EXPECT_EQ(dataText(wb), QStringLiteral("prog"));
    // The running program is simulated by the flag alone. The box holds "data" after the first
    // exchange, so a second exchange that got through would bring "prog" back.
    wb.f.PgON = 1;
    runKeyCommand(wb, KeyCommand::ExchangeTexts);
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("data"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    wb.f.PgON = 0;
    // Ctrl+T, Shift+Ctrl+B and Shift+Ctrl+O open their prompts; the last two set BnryOtSw.
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_T, Qt::ControlModifier));
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("MTxtShw"));
    // The outside command comes first, since BnryOtSw has to reach 1 before the inside command can
    // be seen to put it back to 0.
    runKeyCommand(wb, KeyCommand::BinaryOutside);
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("BnryMShw"));
    EXPECT_EQ(wb.f.BnryOtSw, 1);
    runKeyCommand(wb, KeyCommand::BinaryInside);
    EXPECT_EQ(wb.f.BnryOtSw, 0);
    EXPECT_EQ(wb.m.BsySw, 0);
}
