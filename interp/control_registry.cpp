// The handler table of the subsystem control words and the report for a word whose
// subsystem has not registered a handler.
#include "interp/control_registry.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include <QHash>
#include <QSet>

namespace {
QHash<QString, ControlWordHandler>& table() {
    static QHash<QString, ControlWordHandler> handlers;
    return handlers;
}

// The words that belong to other subsystems. "JFLPc", "JFLAP" and "J*S" are the parts of
// the file words that load pictures and play media.
const QSet<QString>& subsystemWords() {
    static const QSet<QString> words = {
        // media player
        "*S", "*E", "*P", "J*S",
        // data record
        "DD",
        // serial line, modem and transfer conversions
        "CTS", "CBS", "CR", "MRC", "MRD", "CRJ", "CR0", "CRK", "CRT", "CE", "CI", "MA", "MCS",
        "MCM", "MDM", "MH0", "MH1", "CBF", "CTF",
        // pictures
        "PMC", "AC", "JFLPc", "JFLAP",
        // date and week timers
        "TdOF", "TwOF",
        // window layouts
        "S0", "S1", "S2", "S3", "S4", "S5",
    };
    return words;
}
}  // namespace

void registerControlWord(const QString& word, ControlWordHandler handler) {
    if (handler)
        table().insert(word, handler);
    else
        table().remove(word);
}

ControlWordHandler registeredControlWord(QStringView word) {
    return table().value(word.toString(), nullptr);
}

bool isSubsystemWord(QStringView word) { return subsystemWords().contains(word.toString()); }

QString notAvailableText(const QString& word) {
    return QStringLiteral("%") + word + QStringLiteral("  Command Not Available Yet");
}

void runSubsystemWord(Workbench& wb, const QString& word) {
    if (ControlWordHandler h = registeredControlWord(word)) {
        h(wb, word);
        return;
    }
    const QString text = notAvailableText(word);
    wb.f.Lbl[2].setText(text);
    reportError(wb, QStringLiteral("CntrlTr"), text);
}

ScopedControlWord::ScopedControlWord(const QString& word, ControlWordHandler handler)
    : word_(word), previous_(registeredControlWord(word)) {
    registerControlWord(word, handler);
}

ScopedControlWord::~ScopedControlWord() { registerControlWord(word_, previous_); }
