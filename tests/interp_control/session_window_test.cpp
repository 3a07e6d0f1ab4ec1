// The countdown confirmation of the session words: cancelling refuses, letting the count
// run out agrees.
#include "interp/control_words_desktop.h"
#include "interp/control_words_session_window.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Finds the box through the application's top-level widgets, since the code that opens it hands
// out no pointer, and gives null when none is visible.
QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}
}  // namespace

TEST(SessionWindow, CancelRefusesAndTheCountdownAgrees) {
    EXPECT_FALSE(systemDesktop().canConfirm());
    installSessionConfirmation();
    ASSERT_TRUE(systemDesktop().canConfirm());
    // The click is armed first because confirmSession returns only with an answer; 200 ms falls
    // well inside the five-second count.
    QTimer::singleShot(200, [] {
        if (QMessageBox* box = openBox())
            box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(systemDesktop().confirmSession(QStringLiteral("Shut Down in 5 seconds."), 5));
    EXPECT_TRUE(systemDesktop().confirmSession(QStringLiteral("Restart in 1 seconds."), 1));
    // Removed again, as the first expectation needs a desktop without a confirmation.
    setSessionConfirmation(nullptr);
}
