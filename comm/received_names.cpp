// Sanitising peer-named files and creating them new in the receive folder.
#include "comm/received_names.h"
#include "core/private_folder.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString sanitisedBaseName(const QString& peerName) {
    QString name = peerName;
    // Both separators count, since the peer's system may use either: "a/b\c.txt" gives "c.txt".
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    // Characters are filtered before the leading dots go, so a control character in front of a dot
    // cannot shield it: 0x01 then ".x" becomes "x".
    QString clean;
    for (QChar ch : name)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F && ch.category() != QChar::Other_Control &&
            ch.category() != QChar::Other_Format)
            clean += ch;
    while (!clean.isEmpty() && (clean.front() == u'.' || clean.front() == u' '))
        clean.remove(0, 1);
    while (!clean.isEmpty() && clean.back() == u' ')
        clean.chop(1);
    // The limit also applies to the name as the peer sent it, so a short base name behind a long
    // folder part is refused too.
    if (clean.isEmpty() || clean.size() > 100 || peerName.size() > 100)
        return QString();
    static const QStringList own = {"QMX.INI", "libqmx.so", "TovexManual.html", "RcvTmp.TXT", "CmSndTmp.Bnr",
                                    "CmSndTmpQ.TXT", "BTxtTmp.TXT", "tovexe"};
    // Compared last, on the cleaned name, so blanks or control characters around "qmx.ini" do not
    // hide the match.
    for (const QString& o : own)
        if (clean.compare(o, Qt::CaseInsensitive) == 0)
            return QString();
    return clean;
}

QString receiveFolder(Workbench& wb) {
    const QString fallback = QDir(wb.settings.cur.TmpDr).filePath(QStringLiteral("received"));
    QString dir = wb.settings.cur.CmRDr.trimmed();
    if (dir.isEmpty())
        dir = fallback;
    // Both sides are made absolute and cleaned, so a relative path or one with ".." still matches
    // a forbidden folder.
    const QString canon = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    for (const QString& forbidden : {wb.programDir, wb.settingsDir})
        if (!forbidden.isEmpty() && canon == QDir::cleanPath(QFileInfo(forbidden).absoluteFilePath()))
            dir = fallback;
    if (dir == fallback)
        return madePrivateFolder(dir);
    if (!QDir().mkpath(dir))
        return QString();
    return QDir(dir).absolutePath();
}

QString numberedName(const QString& name, int n) {
    if (n == 0)
        return name;
    const QFileInfo info(name);
    // Only the last suffix moves behind the number: "a.tar.gz" with n = 1 gives "a.tar (1).gz". A
    // name with nothing before its only dot is numbered whole.
    const QString base = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString ext = info.completeBaseName().isEmpty() || info.suffix().isEmpty() ? QString()
                                                                                     : QStringLiteral(".") + info.suffix();
    return base + QStringLiteral(" (%1)").arg(n) + ext;
}

QString renameToNewName(QFile& finished, const QString& folder, const QString& name) {
    finished.close();
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = QDir(folder).filePath(numberedName(name, n));
        // rename() never replaces an existing file.
        if (finished.rename(candidate))
            return candidate;
        // Nothing at the candidate means the rename failed for another reason than a taken name,
        // so higher numbers are not tried. The link test is needed because exists() is false for a
        // dangling link.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return QString();
    }
    return QString();
}

bool createNewFile(const QString& folder, const QString& name, QFile& file) {
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = numberedName(name, n);
        file.setFileName(QDir(folder).filePath(candidate));
        // NewOnly makes the check and the creation one step, so a file that appears meanwhile is
        // not overwritten; the next number is tried.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
            return false;
    }
    return false;
}
