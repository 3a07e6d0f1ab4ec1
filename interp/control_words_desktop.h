// What the control words ask of the desktop: starting other programs, key strokes to this
// program's focused control, hiding the main window, ending the application and the session
// requests (log off, shut down, ...). One interface with the real desktop and a fake for tests.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>
#include <vector>

class Workbench;

enum class WindowStyle { Normal, Minimised, Maximised };
enum class SessionAction { LogOff, ShutDown, Restart, PowerOff, ForcedLogOff };

// One key stroke: a key code of Qt, its modifiers and the text it types.
struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const KeyStroke&) const = default;
};

// A program started with its process watched: its id while it runs and a signal when it has
// ended. Letting go of the handle never ends the program.
class WatchedProgram : public QObject {
    Q_OBJECT
public:
    virtual qint64 id() const = 0;          // the process id; 0 once it has ended
    virtual bool isRunning() const = 0;
signals:
    void finished();
};

class ControlDesktop {
public:
    virtual ~ControlDesktop() = default;
    // Starts a program on its own, never through a shell. False (with a reason) when it
    // could not be started. The style is a wish that a desktop may ignore.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              WindowStyle style, QString* error) = 0;
    // As startProgram, with the process kept so that its end can be waited for (on the window
    // thread: the handle learns of the end while events are processed). Null (with a reason)
    // when it could not be started.
    virtual std::shared_ptr<WatchedProgram> startWatched(const QString& program, const QStringList& arguments,
                                                         WindowStyle style, QString* error) = 0;
    // Sends the strokes to the control of this program that has the keyboard focus and
    // returns when they are processed. False when no control has the focus.
    virtual bool sendKeys(const QList<KeyStroke>& keys) = 0;
    // Takes the main window off the screen; the window service shows it again.
    virtual void hideMainWindow() = 0;
    virtual void quitApplication() = 0;
    // Whether a person can answer a confirmation (false in a batch run and in tests
    // that say so): without one the session words only report what they would do.
    virtual bool canConfirm() const = 0;
    // Shows `text` with a countdown of `seconds`; true when the countdown ran out or the
    // user agreed, false when the user cancelled.
    virtual bool confirmSession(const QString& text, int seconds) = 0;
    // Asks the desktop session to carry out the action (never forced). False with a reason
    // when the session refused or could not be reached.
    virtual bool sessionRequest(SessionAction action, QString* error) = 0;
};

// The desktop a workbench uses: the one installed with setControlDesktop, else the real one.
ControlDesktop& controlDesktop(Workbench& wb);
// Installs a desktop for one workbench (nullptr: back to the real one); not owned.
void setControlDesktop(Workbench& wb, ControlDesktop* desktop);
// The real desktop: QProcess, the focus object of the application, logind.
ControlDesktop& systemDesktop();
// Hooks of the window application: the confirmation with a countdown, set by the window code.
using SessionConfirmation = bool (*)(const QString& text, int seconds);
void setSessionConfirmation(SessionConfirmation confirm);

// The fake for tests: records every request and answers as told.
class FakeWatchedProgram : public WatchedProgram {
    Q_OBJECT
public:
    explicit FakeWatchedProgram(bool running) : running_(running) {}
    qint64 id() const override { return running_ ? 4242 : 0; }
    bool isRunning() const override { return running_; }
    // The program ends now.
    void finish() {
        if (!running_)
            return;
        running_ = false;
        emit finished();
    }

private:
    bool running_;
};

class FakeControlDesktop : public ControlDesktop {
public:
    struct Started {
        QString program;
        QStringList arguments;
        WindowStyle style;
    };
    bool startProgram(const QString& program, const QStringList& arguments, WindowStyle style,
                      QString* error) override;
    // Recorded in `started` as well; the handle is kept in `watched`. It runs until the test
    // finishes it when `watchedRuns` is set, else it has ended at once (as xdg-open does).
    std::shared_ptr<WatchedProgram> startWatched(const QString& program, const QStringList& arguments,
                                                 WindowStyle style, QString* error) override;
    bool sendKeys(const QList<KeyStroke>& keys) override;
    void hideMainWindow() override { ++hides; }
    void quitApplication() override { ++quits; }
    bool canConfirm() const override { return confirmable; }
    bool confirmSession(const QString& text, int seconds) override;
    bool sessionRequest(SessionAction action, QString* error) override;

    bool startSucceeds = true;
    bool hasFocus = true;
    bool confirmable = true;
    bool confirmAnswer = true;
    bool sessionSucceeds = true;
    bool watchedRuns = false;
    QList<Started> started;
    std::vector<std::shared_ptr<FakeWatchedProgram>> watched;
    QList<KeyStroke> keysSent;
    QStringList confirmations;
    QList<SessionAction> sessionRequests;
    int hides = 0;
    int quits = 0;
};
