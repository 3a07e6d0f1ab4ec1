// The session words: log off, shut down, restart, power off and the "forced" log off. Each
// asks first with a countdown that the user can cancel, then asks the desktop session
// (never forcing it). The setting SsnCm = 0 turns them off; without anyone to answer the
// confirmation (a batch run) they only say what they would do.
#include "core/workbench.h"
#include "interp/control_words.h"
#include "interp/control_words_desktop.h"

namespace {
constexpr int kCountdownSeconds = 10;

struct SessionWord {
    const char16_t* word;
    SessionAction action;
    const char* what;
};

const SessionWord kWords[] = {
    {u"WLO", SessionAction::LogOff, "Log Off"},
    {u"WSD", SessionAction::ShutDown, "Shut Down"},
    {u"WRB", SessionAction::Restart, "Restart"},
    {u"WPO", SessionAction::PowerOff, "Power Off"},
    // The forced form is carried out as the ordinary log off: other programs keep the
    // chance to save their work.
    {u"WPE", SessionAction::ForcedLogOff, "Log Off"},
};
}  // namespace

bool sessionWord(Workbench& wb, const QString& w) {
    const SessionWord* found = nullptr;
    for (const SessionWord& s : kWords)
        if (w == QStringView(s.word))
            found = &s;
    if (!found)
        return false;
    LabelModel& status = wb.f.Lbl[2];
    const QString what = QString::fromLatin1(found->what);
    const QString head = QStringLiteral("%") + w + QStringLiteral("  ") + what;
    if (wb.settings.cur.SsnCm == 0) {
        status.setText(head + QStringLiteral("   Off  ( SsnCm = 0 )"));
        return true;
    }
    ControlDesktop& desktop = controlDesktop(wb);
    if (!desktop.canConfirm()) {
        status.setText(head + QStringLiteral("   would be requested  ( No Confirmation Here )"));
        return true;
    }
    const QString question = what + QStringLiteral(" in %1 seconds.   Cancel to stay.").arg(kCountdownSeconds);
    if (!desktop.confirmSession(question, kCountdownSeconds)) {
        status.setText(head + QStringLiteral("   Cancel"));
        return true;
    }
    keepRecoveryText(wb);
    QString error;
    if (desktop.sessionRequest(found->action, &error))
        status.setText(head + QStringLiteral("   Request"));
    else
        status.setText(head + QStringLiteral("   Refused  ") + error);
    return true;
}
