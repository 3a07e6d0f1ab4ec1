// The real desktop of the control words and its fake. Programs start detached from an
// argument vector (no shell); key strokes go to this program's own focused control; the
// session requests go to logind through busctl with an argument vector.
#include "interp/control_words_desktop.h"
#include "core/workbench.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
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

// A started QProcess and its end. The process object goes only after its program has ended
// (see startWatched), so dropping the handle never kills the program, as destroying a
// running QProcess would.
class ProcessWatch : public WatchedProgram {
public:
    explicit ProcessWatch(QProcess* process) : process_(process) {
        connect(process, &QProcess::finished, this, &WatchedProgram::finished);
    }
    qint64 id() const override { return isRunning() ? process_->processId() : 0; }
    bool isRunning() const override { return process_ && process_->state() != QProcess::NotRunning; }

private:
    QPointer<QProcess> process_;
};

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

    std::shared_ptr<WatchedProgram> startWatched(const QString& program, const QStringList& arguments,
                                                 WindowStyle, QString* error) override {
        auto* process = new QProcess;
        // The program's own output goes where ours goes (as with a detached start): a pipe
        // nobody reads would stop it once full.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProgram(program);
        process->setArguments(arguments);
        process->start();
        if (!process->waitForStarted(10000)) {
            if (error)
                *error = QStringLiteral("cannot start ") + program;
            delete process;
            return nullptr;
        }
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return std::make_shared<ProcessWatch>(process);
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

std::shared_ptr<WatchedProgram> FakeControlDesktop::startWatched(const QString& program, const QStringList& arguments,
                                                                 WindowStyle style, QString* error) {
    if (!startProgram(program, arguments, style, error))
        return nullptr;
    watched.push_back(std::make_shared<FakeWatchedProgram>(watchedRuns));
    return watched.back();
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
