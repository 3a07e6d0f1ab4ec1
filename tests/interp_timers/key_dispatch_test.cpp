// The key table of the run and timer keys, as data, and the menu item of every stop key.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "core/prompt_box.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

// Each row feeds a key and its modifiers to dispatchKey and names the one command expected.
// Neighbouring rows differ by a single modifier, because the match must be exact: Alt+S sends
// text, while S alone and Alt+Shift+S give None.
TEST(KeyDispatch, Table) {
    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // With all three held the key no longer matters. Ctrl+Alt+Space is EmergencyStop, but adding
    // Shift turns it into StopRun, so the three-modifier case has to win over the table of single
    // keys.
    const Qt::KeyboardModifiers all3 = M::ShiftModifier | M::ControlModifier | M::AltModifier;
    struct Case { int key; Qt::KeyboardModifiers mods; KeyCommand command; };
    // Ctrl+Shift+0 is listed as Key_0 and as Key_ParenRight, since a keyboard layout may make Qt
    // report the shifted character instead of the digit.
    const Case cases[] = {
        {Qt::Key_Escape, none, KeyCommand::EscHalt},
        {Qt::Key_Escape, M::KeypadModifier, KeyCommand::EscHalt},   // only Shift, Ctrl, Alt count
        {Qt::Key_Escape, M::ShiftModifier, KeyCommand::None},
        {Qt::Key_Escape, M::ControlModifier, KeyCommand::None},
        {Qt::Key_F11, none, KeyCommand::StartVB},
        {Qt::Key_F12, none, KeyCommand::StartDll},
        {Qt::Key_F11, M::ShiftModifier, KeyCommand::None},
        {Qt::Key_F12, M::ControlModifier, KeyCommand::RoundTripResume},
        {Qt::Key_A, all3, KeyCommand::StopRun},
        {Qt::Key_Space, all3, KeyCommand::StopRun},
        {Qt::Key_Alt, all3, KeyCommand::StopRun},                   // the three modifiers alone
        {Qt::Key_Escape, all3, KeyCommand::StopRun},
        {Qt::Key_Space, M::ControlModifier | M::AltModifier, KeyCommand::EmergencyStop},
        {Qt::Key_Space, M::ControlModifier | M::ShiftModifier, KeyCommand::SerialEnd},
        {Qt::Key_S, M::AltModifier, KeyCommand::SerialSendText},
        {Qt::Key_B, M::AltModifier, KeyCommand::SerialSendBinary},
        {Qt::Key_Q, M::AltModifier, KeyCommand::CipherPrompt},
        {Qt::Key_M, M::AltModifier, KeyCommand::ModemSend},
        {Qt::Key_C, M::ControlModifier | M::ShiftModifier, KeyCommand::ModemCommandMode},
        {Qt::Key_D, M::ControlModifier | M::ShiftModifier, KeyCommand::ModemDataMode},
        {Qt::Key_S, none, KeyCommand::None},
        {Qt::Key_S, M::AltModifier | M::ShiftModifier, KeyCommand::None},
        {Qt::Key_0, M::ControlModifier | M::ShiftModifier, KeyCommand::SerialStop},
        {Qt::Key_ParenRight, M::ControlModifier | M::ShiftModifier, KeyCommand::SerialStop},
        {Qt::Key_0, M::ControlModifier, KeyCommand::CursorRecall},
        {Qt::Key_Space, M::AltModifier, KeyCommand::None},
        {Qt::Key_Z, M::ShiftModifier | M::AltModifier, KeyCommand::AllTimersOff},
        {Qt::Key_Z, M::AltModifier, KeyCommand::RunClockRestart},
        {Qt::Key_Z, M::ShiftModifier | M::ControlModifier, KeyCommand::None},
        {Qt::Key_A, none, KeyCommand::None},
    };
    // The enums are compared as int so that a failure prints numbers. std::hex stays in effect for
    // the modifiers too; Key_Escape shows as 1000000.
    for (const Case& c : cases)
        EXPECT_EQ(int(dispatchKey(c.key, c.mods)), int(c.command)) << std::hex << c.key << " " << int(c.mods);
}

TEST(KeyDispatch, EveryCommandHasAMenuItem) {
    // The list is written by hand, so a further command is covered only once it is added here.
    for (KeyCommand c : {KeyCommand::EscHalt, KeyCommand::StartVB, KeyCommand::StartDll, KeyCommand::StopRun,
                         KeyCommand::EmergencyStop, KeyCommand::AllTimersOff, KeyCommand::SerialSendText,
                         KeyCommand::SerialStop, KeyCommand::SerialEnd}) {
        const char* id = keyCommandMenuId(c);
        // A null id must end the test here, because the next line builds a string from it.
        ASSERT_NE(id, nullptr) << int(c);
        EXPECT_NE(findMenuItem(QString::fromLatin1(id)), nullptr) << id;
    }
    EXPECT_EQ(keyCommandMenuId(KeyCommand::None), nullptr);
}

// Esc has two effects when no run exists: it closes the open prompt and still leaves the stop
// request in EscSw.
TEST(KeyDispatch, EscWithoutARunClosesThePrompt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The caption goes to Lbl[2], so the empty label checked below proves that closing the prompt
    // also removes its text.
    openPrompt(wb, QStringLiteral("PctrLn"), QString(), QStringLiteral("prompt"));
    runKeyCommand(wb, KeyCommand::EscHalt);
    EXPECT_FALSE(wb.f.TInput.isOpen());
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    EXPECT_EQ(wb.m.EscSw, 1);
}
