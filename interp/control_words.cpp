// CntrlTr, the "%" command: reads the control word up to a blank, "," or the line end and
// hands it to the group that carries it out. A file failure inside a word sets tmp = 0 and
// lets the run go on; any other failure is reported under "CntrlTr".
#include "interp/control_words.h"
#include "core/atomic_file.h"
#include "core/private_folder.h"
#include "core/workbench.h"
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
    // Blanks around the text, and a pair of quote characters around all of it; quotes
    // inside belong to the command line (its splitting reads them).
    auto trim = [](const QString& in) {
        QString s = in.trimmed();
        if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front() &&
            !QStringView(s).mid(1, s.size() - 2).contains(s.front()))
            s = s.mid(1, s.size() - 2).trimmed();
        return s;
    };
    QString s = trim(text);
    int found = -1;
    if (s.size() >= 2 && s.endsWith(u'#')) {
        const QChar d = s.at(s.size() - 2);
        const bool alone = s.size() == 2 || s.at(s.size() - 3).isSpace() || s.at(s.size() - 3) == u'"' ||
                           s.at(s.size() - 3) == u'\'';
        if (d >= u'0' && d <= u'5' && alone) {
            found = d.unicode() - u'0';
            s = trim(s.left(s.size() - 2));
        }
    }
    if (mark)
        *mark = found;
    return s;
}

QString keepRecoveryText(Workbench& wb) {
    const QString text = wb.f.TFX->text();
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
