// A private CUPS scheduler for the tests that print through real queues: its own folder, a
// Unix socket (CUPS_SERVER points at it), and queues whose backend writes each job to a file.
#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateCupsd {
public:
    PrivateCupsd() = default;
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;
    ~PrivateCupsd();

    // Starts the scheduler and sets CUPS_SERVER for this process. Empty when it runs, else
    // why not (no cupsd or lpadmin on this machine, or the scheduler did not come up).
    QString start();
    void stop();

    // Adds a queue with an A4/Letter/JIS B5 PDF driver (300 and 600 dpi, duplex) whose jobs
    // land in outputPath(name). Empty on success, else lpadmin's complaint.
    QString addQueue(const QString& name, bool makeDefault = false);
    QString removeQueue(const QString& name);
    QString outputPath(const QString& name) const;
    // Waits until a job has landed in outputPath(name); false after `timeoutMs`.
    bool waitForJob(const QString& name, int timeoutMs = 30000) const;
    // The scheduler's log, for failure messages.
    QString logTail() const;

private:
    QString lpadmin(const QStringList& args) const;
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    QString lpadmin_;
};
