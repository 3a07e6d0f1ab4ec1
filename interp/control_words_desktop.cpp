// The real desktop of the control words and its fake. Programs start detached from an
// argument vector (no shell); key strokes go to this program's own focused control; the
// session requests go to logind through busctl with an argument vector.
#include "interp/control_words_desktop.h"
#include "core/workbench.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QProcess>
#include <QWindow>

namespace {
SessionConfirmation& confirmationHook() {
    static SessionConfirmation hook = nullptr;
    return hook;
}

// The logind method of an action (the session manager of the desktop carries it out and
// asks the user itself when other sessions or inhibitors are in the way).
QStringList logindCall(SessionAction action) {
    const QStringList manager = {QStringLiteral("call"), QStringLiteral("org.freedesktop.login1"),
                                 QStringLiteral("/org/freedesktop/login1"),
                                 QStringLiteral("org.freedesktop.login1.Manager")};
    switch (action) {
    case SessionAction::ShutDown:
    case SessionAction::PowerOff:
        return manager + QStringList{QStringLiteral("PowerOff"), QStringLiteral("b"), QStringLiteral("true")};
    case SessionAction::Restart:
        return manager + QStringList{QStringLiteral("Reboot"), QStringLiteral("b"), QStringLiteral("true")};
    case SessionAction::LogOff:
    case SessionAction::ForcedLogOff:
        break;
    }
    // Log off: end this session (the session's own processes get the normal signal first).
    return {QStringLiteral("call"), QStringLiteral("org.freedesktop.login1"),
            QStringLiteral("/org/freedesktop/login1/session/auto"),
            QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Terminate")};
}

class SystemDesktop : public ControlDesktop {
public:
    bool startProgram(const QString& program, const QStringList& arguments, WindowStyle,
                      QString* error) override {
        // A desktop of today places and sizes the windows of other programs itself, so the
        // style is not passed on.
        if (QProcess::startDetached(program, arguments))
            return true;
        if (error)
            *error = QStringLiteral("cannot start ") + program;
        return false;
    }

    bool sendKeys(const QList<KeyStroke>& keys) override {
        for (const KeyStroke& k : keys) {
            QObject* target = QGuiApplication::focusObject();
            if (!target)
                return false;
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(target, &press);
            target = QGuiApplication::focusObject();
            if (!target)
                return false;
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(target, &release);
        }
        QCoreApplication::processEvents();
        return true;
    }

    void hideMainWindow() override {
        // Minimised rather than hidden: the window service brings a minimised window back,
        // and desktops that cannot minimise simply leave it in place.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && !w->transientParent())
                w->showMinimized();
    }

    void quitApplication() override {
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
    }

    bool canConfirm() const override { return confirmationHook() != nullptr; }

    bool confirmSession(const QString& text, int seconds) override {
        SessionConfirmation hook = confirmationHook();
        return hook && hook(text, seconds);
    }

    bool sessionRequest(SessionAction action, QString* error) override {
        QProcess p;
        p.start(QStringLiteral("busctl"), logindCall(action));
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (error) {
                *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
                if (error->isEmpty())
                    *error = p.errorString();
            }
            return false;
        }
        return true;
    }
};
}  // namespace

ControlDesktop& systemDesktop() {
    static SystemDesktop desktop;
    return desktop;
}

ControlDesktop& controlDesktop(Workbench& wb) {
    return wb.controlDesktop ? *wb.controlDesktop : systemDesktop();
}

void setControlDesktop(Workbench& wb, ControlDesktop* desktop) { wb.controlDesktop = desktop; }

void setSessionConfirmation(SessionConfirmation confirm) { confirmationHook() = confirm; }

bool FakeControlDesktop::startProgram(const QString& program, const QStringList& arguments,
                                      WindowStyle style, QString* error) {
    if (!startSucceeds) {
        if (error)
            *error = QStringLiteral("cannot start ") + program;
        return false;
    }
    started.append(Started{program, arguments, style});
    return true;
}

bool FakeControlDesktop::sendKeys(const QList<KeyStroke>& keys) {
    if (!hasFocus)
        return false;
    keysSent += keys;
    return true;
}

bool FakeControlDesktop::confirmSession(const QString& text, int) {
    confirmations.append(text);
    return confirmAnswer;
}

bool FakeControlDesktop::sessionRequest(SessionAction action, QString* error) {
    sessionRequests.append(action);
    if (!sessionSucceeds && error)
        *error = QStringLiteral("refused");
    return sessionSucceeds;
}
