// Starting the outer media player through the desktop of the control words.
#include "media/outer_player.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include "interp/control_words_desktop.h"
#include <QProcess>

namespace {
// The player's program and arguments with the path last; empty after the message.
QStringList playerCommand(Workbench& wb, const QString& path) {
    // splitCommand cuts the setting at blanks and keeps double-quoted parts whole, so a program
    // path with blanks needs quotes in MdPyP.
    QStringList command = QProcess::splitCommand(FlNmTr(wb.settings.cur.MdPyP, false).text);
    if (command.isEmpty() || command.first().isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("None Path for MediaPlayer"));
        return {};
    }
    // The path is added as one list element after the split, so its own blanks need no quoting.
    command << path;
    return command;
}

void startFailed(Workbench& wb, const QString& program, const QString& error) {
    // The desktop's own error text goes first; the general message with the program's name is used
    // only when that is empty.
    wb.f.Lbl[2].setText(error.isEmpty() ? QStringLiteral("MediaPlayer Start Incorrect  [") + program + u']' : error);
}
}  // namespace

bool startOuterPlayer(Workbench& wb, const QString& path) {
    QStringList command = playerCommand(wb, path);
    // playerCommand has already shown its message, so nothing more is reported here.
    if (command.isEmpty())
        return false;
    // "player -f" with "/a b.mp3" starts "player" with the two arguments "-f" and "/a b.mp3".
    const QString program = command.takeFirst();
    QString error;
    if (controlDesktop(wb).startProgram(program, command, WindowStyle::Normal, &error))
        return true;
    startFailed(wb, program, error);
    return false;
}

std::shared_ptr<WatchedProgram> startWatchedOuterPlayer(Workbench& wb, const QString& path) {
    QStringList command = playerCommand(wb, path);
    if (command.isEmpty())
        return nullptr;
    const QString program = command.takeFirst();
    QString error;
    auto started = controlDesktop(wb).startWatched(program, command, WindowStyle::Normal, &error);
    // Null is returned for a missing setting and for a failed start alike; the message in Lbl[2]
    // tells them apart.
    if (!started)
        startFailed(wb, program, error);
    return started;
}
