// Starting the outer media player through the desktop of the control words.
#include "media/outer_player.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include "interp/control_words_desktop.h"
#include <QProcess>

bool startOuterPlayer(Workbench& wb, const QString& path) {
    QStringList command = QProcess::splitCommand(FlNmTr(wb.settings.cur.MdPyP, false).text);
    if (command.isEmpty() || command.first().isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("None Path for MediaPlayer"));
        return false;
    }
    const QString program = command.takeFirst();
    command << path;
    QString error;
    if (controlDesktop(wb).startProgram(program, command, WindowStyle::Normal, &error))
        return true;
    wb.f.Lbl[2].setText(error.isEmpty() ? QStringLiteral("MediaPlayer Start Incorrect  [") + program + u']' : error);
    return false;
}
