// The registry of control words whose work belongs to a subsystem of its own (serial line,
// modem, media, pictures, printing, window layout, ...). A subsystem registers a handler for
// its words at start-up; a word with no handler reports that it is not available yet.
#pragma once
#include <QString>
#include <QStringView>

class Workbench;

// A handler gets the whole control word (without the "%"), PgPt on its last character.
using ControlWordHandler = void (*)(Workbench& wb, const QString& word);

// Registers (or replaces, or with nullptr removes) the handler of one word. The table is
// filled once at start-up and holds no run state.
void registerControlWord(const QString& word, ControlWordHandler handler);
// The handler registered for a word, or nullptr.
ControlWordHandler registeredControlWord(QStringView word);

// Whether a word is one of the words that a later subsystem carries out.
bool isSubsystemWord(QStringView word);

// Runs the registered handler of a subsystem word, or reports in Lbl2 and as an error of
// kind "ErMsg" that the command is not available yet.
void runSubsystemWord(Workbench& wb, const QString& word);

// The message of a word without its subsystem: "%CTS  Command Not Available Yet".
QString notAvailableText(const QString& word);

// Registers a handler for the lifetime of the object (tests and temporary overrides).
class ScopedControlWord {
public:
    ScopedControlWord(const QString& word, ControlWordHandler handler);
    ~ScopedControlWord();
    ScopedControlWord(const ScopedControlWord&) = delete;
    ScopedControlWord& operator=(const ScopedControlWord&) = delete;

private:
    QString word_;
    ControlWordHandler previous_;
};
