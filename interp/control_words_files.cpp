// CntrlJ, the J family of control words: file and directory operations on paths kept in J
// memories, and loading and saving the stores through them. A file that cannot be used sets
// tmp = 0 and "None File" (or "None Directory") and the run goes on.
#include "core/atomic_file.h"
#include "core/number_text.h"
#include "core/path_check.h"
#include "core/workbench.h"
#include "interp/control_registry.h"
#include "interp/control_words.h"
#include "core/file_names.h"
#include "core/text_file.h"
#include "text/text_files.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "text/text_memories.h"
#include "interp/errors.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
// Carries out one J word. CntrlJ cuts the word into a three-character operation, an index and, for
// loading and saving, a two-character code, takes the path from MmryJ and hands it to
// runOperation, which picks the helper. The helpers share one convention: false means the file or
// folder could not be used, and CntrlJ turns that into the soft failure; true means done, or an
// error was already reported, so no second message follows.
const QString kProc = QStringLiteral("CntrlJ");

// QFileInfo::exists() follows links, so a link whose target is gone would count as a free name;
// the second test keeps such a name taken.
bool exists(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The destination is either the old file or the whole copy, never half of one; a copy onto
// the source itself leaves it as it is.
bool copyOverwriting(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile())
        return false;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return bool(atomicReplace(to, [&in](QIODevice& out) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty())
            if (out.write(chunk) != chunk.size())
                return false;
        // read() gives an empty chunk both at the end of the file and after a failure. Only the
        // error state tells them apart; without this test a cut-off copy could replace the
        // destination.
        return in.error() == QFileDevice::NoError;
    }));
}

bool renameFile(const QString& from, const QString& to) {
    // A link to a file is renamed as a link, but isDir() follows links, so a link to a folder is
    // refused. An existing destination is refused too, which includes renaming a file to its own
    // name.
    const QFileInfo src(from);
    if (from.isEmpty() || to.isEmpty() || !(src.isFile() || src.isSymLink()) || src.isDir() || exists(to))
        return false;
    return QFile::rename(from, to);
}

bool renameDirectory(const Workbench& wb, const QString& from, const QString& to) {
    const QFileInfo src(from);
    if (from.isEmpty() || to.isEmpty() || !src.isDir() || src.isSymLink() || exists(to) ||
        holdsProtectedFolder(from, protectedFolders(wb)))
        return false;
    return QDir().rename(from, to);
}

bool hasWildcard(QStringView s) {
    return s.contains(u'*') || s.contains(u'?') || s.contains(u'[');
}

// Deletes the regular files of one folder that match the last path component. Folders are
// never touched, nothing is searched below the folder, and an empty pattern, a pattern in a
// folder part, or a protected folder (the root, the home folder, ... in any spelling) are
// refused.
bool deleteMatching(const Workbench& wb, const QString& path) {
    const int slash = int(path.lastIndexOf(u'/'));
    const QString written = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    QString pattern = path.mid(slash + 1);
    if (pattern.isEmpty() || pattern == u"." || pattern == u".." || hasWildcard(written))
        return false;
    const QString folder = canonicalFolder(written);
    if (folder.isEmpty() || isProtectedFolder(folder, protectedFolders(wb)))
        return false;
    const QDir dir(folder);
    // As a Qt wildcard "*.*" asks for a dot and would miss a name such as README, so it is
    // widened.
    if (pattern == u"*.*")
        pattern = QStringLiteral("*");
    QDir::Filters filters = QDir::Files;
    // QDir leaves hidden files out unless asked, so "*" spares them and only a pattern that itself
    // starts with a dot reaches them.
    if (pattern.startsWith(u'.'))
        filters |= QDir::Hidden;
    const QFileInfoList found = dir.entryInfoList({pattern}, filters, QDir::NoSort);
    bool any = false, all = true;
    for (const QFileInfo& fi : found) {
        if (fi.isDir() && !fi.isSymLink())
            continue;
        any = true;
        // remove() stands left of && so that one failure does not end the deleting. The result is
        // then false although other files are gone; it is also false when nothing matched.
        all = QFile::remove(fi.filePath()) && all;
    }
    return any && all;
}

// The memory number of a target code: the value of its last character.
int codeNumber(const QString& code) {
    const QChar c = code.isEmpty() ? QChar() : code.back();
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// A file procedure's outcome as the J words see it: false for "None File" (tmp = 0, the run
// goes on); a reported failure has stopped the run already.
bool wordOutcome(FileOutcome o) { return o == FileOutcome::Done || o == FileOutcome::Reported; }

// The path is tested before the code, so an empty path or a folder is a soft failure even with an
// unknown code. An unknown code is reported and answered with true, which keeps CntrlJ from adding
// "None File".
bool saveTo(Workbench& wb, const QString& code, const QString& path) {
    const int n = codeNumber(code);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    if (code == u"DT")
        return wordOutcome(TxtFSvD(wb, path));
    if (code.size() == 2 && code[0] == u'T' && code[1] >= u'0' && code[1] <= u'3')
        return wordOutcome(TxtFMSvTr(wb, n, path));
    if (code.size() == 2 && code[0] == u'B' && code[1] >= u'0' && code[1] <= u'3')
        return wordOutcome(BnryFSvTr(wb, n, path));
    reportError(wb, kProc, QStringLiteral("%JFS_"));
    return true;
}

bool loadFrom(Workbench& wb, const QString& code, const QString& path) {
    FMain& f = wb.f;
    const int n = codeNumber(code);
    if (code == u"Tx" || code == u"TE") {
        if (f.PgON != 0) {
            reportError(wb, kProc, QStringLiteral("Invalid [Program in Process]"));
            return true;
        }
        TextFileContent read = readTextFile(path);
        const FileOutcome o = reportUnreadText(wb, read, QStringLiteral("TxtFOpn"));
        if (o != FileOutcome::Done)
            return wordOutcome(o);
        // A failed read has returned above, before anything was replaced. The recovery step has to
        // come before showOpenedText, while the earlier text is still there to keep.
        keepRecoveryText(wb);
        showOpenedText(wb, path, std::move(read));
        if (wb.m.StopSw)
            return true;
        if (code == u"TE" && wb.QmxStDll)
            wb.QmxStDll(wb);
        return true;
    }
    if (code == u"Pc" || code == u"AP") {
        // openPictureFile is an optional hook. Without it the whole word, "JFLPc" or "JFLAP", goes
        // to runSubsystemWord and counts as handled.
        if (!wb.openPictureFile) {
            runSubsystemWord(wb, QStringLiteral("JFL") + code);
            return true;
        }
        const bool shown = wb.openPictureFile(wb, path, code == u"AP");
        f.Lbl[4].setText(path);
        return shown || wb.m.StopSw != 0;
    }
    if (code == u"DT")
        return wordOutcome(TxtFOpnD(wb, path));
    if (code.size() == 2 && code[0] == u'T' && code[1] >= u'1' && code[1] <= u'3')
        return wordOutcome(TxtFMOpnTr(wb, n, path));
    if (code.size() == 2 && code[0] == u'B' && code[1] >= u'0' && code[1] <= u'3')
        return wordOutcome(BnryFOpnTr(wb, n, path));
    reportError(wb, kProc, QStringLiteral("%JFL_"));
    return true;
}

// The J memory number of the word's index part: digits, or "N" and digits (through N).
// -1: an error was reported.
int64_t jIndex(Workbench& wb, const QString& op, QStringView index) {
    auto digitsOnly = [](QStringView s) {
        if (s.isEmpty())
            return false;
        // isDigit() accepts digits of other scripts as well; the second test keeps to 0 to 9,
        // which value() needs for its subtraction.
        for (QChar c : s)
            if (!c.isDigit() || c.unicode() > u'9')
                return false;
        return true;
    };
    auto value = [](QStringView s) {
        int64_t v = 0;
        // The cap at 2^40 in each step keeps v * 10 far below the int64_t limit, however many
        // digits the word has.
        for (QChar c : s)
            v = std::min<int64_t>(v * 10 + (c.unicode() - u'0'), int64_t(1) << 40);
        return v;
    };
    int64_t n;
    if (digitsOnly(index)) {
        n = value(index);
    } else if (index.size() > 1 && index[0] == u'N' && digitsOnly(index.mid(1))) {
        const int64_t k = value(index.mid(1));
        if (k > bounds::MaxN) {
            reportError(wb, kProc, QStringLiteral("%"), QStringLiteral("NEr"));
            return -1;
        }
        const double v = wb.m.MmryN[size_t(k)];
        // Rounds to the nearest whole number, halves to even in the default mode: 2.5 gives 2 and
        // 3.5 gives 4. NaN and huge values fail the comparison and become 2^40, which avoids an
        // undefined conversion.
        n = std::fabs(v) < 1e12 ? int64_t(std::nearbyint(v)) : (int64_t(1) << 40);
    } else {
        reportError(wb, kProc, QStringLiteral("%") + op + QStringLiteral("_"));
        return -1;
    }
    if (n < 0 || n > bounds::MaxJ) {
        reportError(wb, kProc, QStringLiteral("%"), QStringLiteral("JEr"));
        return -1;
    }
    return n;
}

bool runOperation(Workbench& wb, const QString& op, const QString& code, const QString& path,
                  const QString& source) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (op == u"JFB" || op == u"J**" || op == u"J*S") {
        const QFileInfo fi(path);
        if (path.isEmpty() || !fi.isFile())
            return false;
        const QString length = intText(fi.size());
        if (op == u"JFB") {
            // CntrlJ has set TmpD[0] to 1, so for a file of 2048 bytes TmpD[0] ends as 2048 and
            // TmpD[1] as 1.
            m.TmpD[1] = m.TmpD[0];
            m.TmpD[0] = double(fi.size());
            f.Lbl[4].setText(length + QStringLiteral("[B]"));
            return true;
        }
        f.Lbl[2].setText(length + QStringLiteral("[B]  ") + path);
        f.Lbl[4].setText(path);
        if (op == u"J*S") {
            f.media.requested = path;
            runSubsystemWord(wb, op);
        }
        return true;
    }
    if (op == u"JFC") {
        if (!copyOverwriting(source, path))
            return false;
        f.Lbl[2].setText(source + QStringLiteral("     ") + path + QStringLiteral(" Copy  (OverWrite)"));
    } else if (op == u"JFN") {
        if (!renameFile(source, path))
            return false;
        f.Lbl[2].setText(QStringLiteral("FileName ") + path + QStringLiteral("   Convert"));
    } else if (op == u"JDN") {
        if (!renameDirectory(wb, source, path))
            return false;
        f.Lbl[2].setText(QStringLiteral("DirectoryName  ") + path + QStringLiteral("   Convert"));
    } else if (op == u"JFD") {
        if (!deleteMatching(wb, path))
            return false;
        f.Lbl[2].setText(path + QStringLiteral(" Delete"));
    } else if (op == u"JRD") {
        // rmdir() removes only an empty folder, so one with contents ends as the soft failure.
        const QFileInfo fi(path);
        if (path.isEmpty() || !fi.isDir() || fi.isSymLink() || holdsProtectedFolder(path, protectedFolders(wb)) ||
            !QDir().rmdir(path))
            return false;
        f.Lbl[2].setText(path + QStringLiteral(" Delete"));
    } else if (op == u"JMD") {
        if (path.isEmpty() || !QDir().mkdir(path))
            return false;
        f.Lbl[2].setText(path + QStringLiteral(" Make"));
    } else if (op == u"JFS") {
        return saveTo(wb, code, path);
    } else {
        return loadFrom(wb, code, path);
    }
    return true;
}
}  // namespace

void CntrlJ(Workbench& wb, const QString& word) {
    Module& m = wb.m;
    m.TmpD[0] = 1;
    m.PgCtl[150] = 2;
    const QString op = word.left(3);
    static const QStringList ops = {"JDN", "JFB", "JFC", "JFD", "JFL", "JFN", "JFS", "JMD", "JRD", "J**", "J*S"};
    if (!ops.contains(op)) {
        reportError(wb, kProc, QStringLiteral("%J_"));
        return;
    }
    QString body = word;
    QString code;
    if (op == u"JFL" || op == u"JFS") {
        if (word.size() < 6) {   // operation, at least one index digit, two code characters
            reportError(wb, kProc, QStringLiteral("%") + op + QStringLiteral("_"));
            return;
        }
        // For "JFS12T3" the code is "T3" and the body "JFS12", whose index part is "12".
        code = word.right(2);
        body.chop(2);
    }
    try {
        const int64_t n = jIndex(wb, op, QStringView(body).mid(3));
        if (n < 0)
            return;
        const QString path = trimCommandLine(m.MmryJ[size_t(n)]);
        wb.f.Lbl[2].setText(path);
        QString source;
        if (op == u"JDN" || op == u"JFC" || op == u"JFN") {
            // The word's index names the destination and MmryN[0] the source: with 4 in MmryN[0],
            // "JFC7" copies the file named in MmryJ[4] to the path in MmryJ[7]. Written as a
            // negated range test, the check also refuses NaN.
            const double v = m.MmryN[0];
            if (!(v > -0.5 && v < bounds::MaxJ + 0.5)) {
                reportError(wb, kProc, QStringLiteral("%"), QStringLiteral("JEr"));
                return;
            }
            source = trimCommandLine(m.MmryJ[size_t(std::nearbyint(v))]);
        }
        if (!runOperation(wb, op, code, path, source) && !m.StopSw)
            fileWordFailed(wb, op == u"JDN" || op == u"JRD" ? QStringLiteral("None Directory")
                                                             : QStringLiteral("None File"));
    } catch (const RuntimeFailure& e) {
        // These four failures, when thrown, count as a file that cannot be used. Others, and those
        // that arrive after the run was stopped, go to reportCurrentException.
        if (!m.StopSw && (e.number == rt::BadFileName || e.number == rt::FileNotFound ||
                          e.number == rt::PathFileAccess || e.number == rt::PathNotFound))
            fileWordFailed(wb);
        else
            reportCurrentException(wb, kProc);
    } catch (...) {
        reportCurrentException(wb, kProc);
    }
}
