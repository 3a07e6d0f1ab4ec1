// CntrlTr, the "%" command: reads the control word up to a blank, "," or the line end and
// hands it to the group that carries it out. A file failure inside a word sets tmp = 0 and
// lets the run go on; any other failure is reported under "CntrlTr".
#include "interp/control_words.h"
#include "core/atomic_file.h"
#include "core/private_folder.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include "text/paged_text.h"
#include "interp/commands.h"
#include "interp/control_registry.h"
#include "interp/errors.h"
#include "interp/text_operands.h"
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {
bool isFileFailure(int n) {
    return n == rt::BadFileName || n == rt::FileNotFound || n == rt::PathFileAccess ||
           n == rt::PathNotFound;
}

void dispatchWord(Workbench& wb, const QString& word) {
    if (ControlWordHandler h = registeredControlWord(word)) {
        h(wb, word);
        return;
    }
    if (word.startsWith(u'G'))
        return;
    if (word.startsWith(u'J') && word != u"JC") {
        CntrlJ(wb, word);
        return;
    }
    if (memoryWord(wb, word) || startWord(wb, word) || sessionWord(wb, word) || cursorWord(wb, word) ||
        reshowWord(wb, word))
        return;
    if (wb.m.StopSw)
        return;
    if (isSubsystemWord(word)) {
        runSubsystemWord(wb, word);
        return;
    }
    reportError(wb, QStringLiteral("CntrlTr"), QStringLiteral("%_"));
}
}  // namespace

void CntrlTr(Workbench& wb) {
    Module& m = wb.m;
    if (m.StopSw == rt::Cancelled)
        m.StopSw = 0;
    TextOperand w = ChrTr2(wb, 1, false, QLatin1Char(' '), QLatin1Char(','), LineEndMode::Sr, EndMode::ED);
    if (!w.ok || m.StopSw)
        return;
    m.PgPt -= 1;   // the terminator is the step loop's
    const int32_t wordEnd = m.PgPt;
    try {
        dispatchWord(wb, w.text);
    } catch (const RuntimeFailure& e) {
        if (isFileFailure(e.number) && e.procedure.isEmpty() && !m.StopSw) {
            fileWordFailed(wb);
        } else {
            m.PgPt = wordEnd;
            reportCurrentException(wb, QStringLiteral("CntrlTr"));
        }
    } catch (...) {
        m.PgPt = wordEnd;
        reportCurrentException(wb, QStringLiteral("CntrlTr"));
    }
}

void fileWordFailed(Workbench& wb, const QString& message) {
    wb.m.TmpD[0] = 0;
    wb.m.PgCtl[150] = 2;
    wb.f.Lbl[2].setText(message);
}

QString trimCommandLine(const QString& text, int* mark) {
    // The command line's own cleaner; a trailing "*" belongs to the command here.
    const CleanedName c = FlNmTr(text, false);
    if (mark)
        *mark = c.FlFrmSz == -10 ? -1 : c.FlFrmSz;
    return c.text;
}

QString keepRecoveryText(Workbench& wb) {
    const QString text = wholeProgramText(wb);   // every page of a paged text
    if (text.isEmpty())
        return QString();
    // Program texts are kept where only this user can read them.
    const QString dir = madePrivateFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                             QStringLiteral("/recovery"));
    if (dir.isEmpty())
        return QString();
    const QString path = dir + QStringLiteral("/program-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")) +
                         QStringLiteral(".txt");
    return atomicReplace(path, text.toUtf8(), FileKind::Work) ? path : QString();
}
