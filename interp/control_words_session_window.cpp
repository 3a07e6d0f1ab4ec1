// The confirmation of the session words in the window application: a message box that
// counts down and carries out the request when the count reaches 0, unless the user
// cancels first. Installed by the window code with installSessionConfirmation().
#include "interp/control_words_session_window.h"
#include "interp/control_words_desktop.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
bool confirmWithCountdown(const QString& text, int seconds) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("TovexE"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    QPushButton* now = box.addButton(QStringLiteral("Now"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    int left = seconds;
    auto show = [&] { box.setText(text + QStringLiteral("\n\n%1").arg(left)); };
    show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
        if (--left <= 0) {
            box.done(0);
            return;
        }
        show();
    });
    tick.start(1000);
    box.exec();
    tick.stop();
    if (box.clickedButton() == cancel)
        return false;
    return box.clickedButton() == now || left <= 0;
}
}  // namespace

void installSessionConfirmation() { setSessionConfirmation(&confirmWithCountdown); }
