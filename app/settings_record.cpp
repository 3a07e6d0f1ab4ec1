// The settings text, its displays, the record command and the file write.
#include "app/settings_record.h"
#include "app/settings_file.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text_decode.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <QDir>
#include <QFileInfo>

namespace {
// The current settings become "key=value" lines, section by section, and feed two kinds of output:
// masked text or columns for the screen, and unmasked text for the file. The same pieces serve the
// data text box, a new file and a record, where they go between the head and tail of the file as
// just read. A record must start from that read, because the line ends, the encoding and the kept
// text come from it. Writes and refusals both end in INIFSv, which reports a failure and sets
// StopSw.
const QString kCrLf = QStringLiteral("\r\n");

QString valueOf(const Workbench& wb, const char* key, bool masked) {
    const QString k = QString::fromLatin1(key);
    const QString v = settingText(wb.settings.cur, k);
    // The mask keeps the length: "abcd" in CmcBT comes out as "****". Other keys ignore the flag.
    if (masked && k == u"CmcBT")
        return QString(v.size(), u'*');
    return v;
}

QString line(const Workbench& wb, const char* key, bool masked) {
    return QString::fromLatin1(key) + u'=' + valueOf(wb, key, masked);
}

// The "key=value" lines of one section of the key table, in table order.
QStringList sectionLines(const Workbench& wb, const char* section, bool masked) {
    QStringList lines;
    for (const SettingKey& k : settingKeys())
        if (qstrcmp(k.section, section) == 0)
            lines << line(wb, k.name, masked);
    return lines;
}

// Empty slots are skipped but the numbers stay those of the slots: with only 0 and 3 filled, the
// lines are ExctF0= and ExctF3=.
QStringList execLines(const Workbench& wb) {
    QStringList lines;
    const auto& a = wb.settings.cur.MmryA;
    for (int n = 0; n <= SettingValues::ExctFMax; ++n)
        if (!a[size_t(n)].isEmpty())
            lines << QStringLiteral("ExctF%1=").arg(n) + a[size_t(n)];
    return lines;
}

// The serial port devices CmDv1..CmDv16 that are set; written after the [Main] keys.
QStringList deviceLines(const Workbench& wb) {
    QStringList lines;
    const auto& d = wb.settings.cur.CmDv;
    for (int n = 1; n <= SettingValues::CmDvMax; ++n)
        if (!d[size_t(n)].isEmpty())
            lines << QStringLiteral("CmDv%1=").arg(n) + d[size_t(n)];
    return lines;
}

// Null, not empty, decides here: an entry that is empty but not null is still written, as "File2="
// with nothing after the sign.
QStringList fileLines(const Workbench& wb) {
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        if (!wb.f.FileLines[size_t(i)].isNull())
            lines << QStringLiteral("File%1=").arg(i) + wb.f.FileLines[size_t(i)];
    return lines;
}

// The last line gets its line end too, so pieces can be strung together; an empty list adds
// nothing below its heading.
QString joined(const QStringList& lines, const QString& le) {
    QString s;
    for (const QString& l : lines)
        s += l + le;
    return s;
}

// The [Main] column of the display: one key per line but for the combined lines.
QStringList mainDisplayLines(const Workbench& wb) {
    auto v = [&](const char* key) { return line(wb, key, true); };
    const QString b2(2, u' '), b3(3, u' '), b5(5, u' '), b7(7, u' ');
    QStringList l;
    l << QStringLiteral("[Main]");
    // These keys are listed by hand, not taken from the key table, so a key added to [Main] there
    // shows up in this column only when it is added here too.
    for (const char* key : {"TxFDr", "PrgDr", "DtFDr", "DtBDr", "TmpDr", "HlpBP", "MdPyP", "EdtrP", "INIEP",
                            "DBSet", "MDtRc", "CmSet", "CmCnt", "CmTxE", "CmHOf", "CmcBT"})
        l << v(key);
    l << v("ATMCM") + b7 + v("ATMDM");
    l << v("TxtEx");
    l << v("INIEd") + b5 + v("TbStp");
    l << v("OtCnt");
    l << v("PgStP") + b5 + v("HltCr") + b5 + v("EndCr");
    l << v("CrsMv") + b5 + v("QmxRc");
    l << v("SndKy");
    l << v("TmDfT") + b3 + v("TdDfT") + b2 + v("TwDfT");
    l << v("PctrR") + b5 + v("ScrGX") + b5 + v("ScrGY");
    l << v("XYPtM") + b5 + v("XYPtC");
    l << v("SsnCm");
    l << v("CmRDr");
    l << v("CmMdL") + b5 + v("CmPly") + b5 + v("CmCod");
    l << v("ATGrd") + b3 + v("ATRpl");
    l << deviceLines(wb);
    return l;
}

// X is set again for each line, while Y is set once and then moves with the printing; drawDisplay
// reads it afterwards to place what comes below.
void printColumn(PictureCanvas& pic, double x, double y, const QStringList& lines) {
    pic.setCurrentY(y);
    for (const QString& l : lines) {
        pic.setCurrentX(x);
        pic.print(l);
    }
}

void drawDisplay(Workbench& wb) {
    PictureCanvas& pic = wb.f.BxPctrF;
    pic.setScale(0, 0, 4000, 2000);
    QStringList window = sectionLines(wb, "Window", true);
    window.prepend(QStringLiteral("[Window]"));
    printColumn(pic, 0, 0, window);
    QStringList printer = sectionLines(wb, "Printer", true);
    printer.prepend(QStringLiteral("[Printer]"));
    printColumn(pic, 800, 0, printer);
    QStringList j = sectionLines(wb, "CrPtJ", true);
    j.prepend(QStringLiteral("[CrPtJ]"));
    j << QString();
    printColumn(pic, 1350, 0, j);
    // Taken before [CrPtG] is printed, since that moves the position; [CrPtG] and [CrPtR] then
    // start at the same height, under the blank row that ends [CrPtJ].
    const double gY = pic.currentY();
    QStringList g = sectionLines(wb, "CrPtG", true);
    g.prepend(QStringLiteral("[CrPtG]"));
    printColumn(pic, 1350, gY, g);
    QStringList r = sectionLines(wb, "CrPtR", true);
    r.prepend(QStringLiteral("[CrPtR]"));
    printColumn(pic, 1850, gY, r);
    printColumn(pic, 2300, 0, mainDisplayLines(wb));
    QStringList tail;
    tail << QString() << QStringLiteral("[ExctF]") << execLines(wb);
    tail << QString() << QStringLiteral("[File]") << fileLines(wb);
    // The position is still where the [Main] column ended, so this block starts below that column,
    // back at the left edge.
    printColumn(pic, 0, pic.currentY(), tail);
    // The print position and scale go back to their reset state.
    pic.setScale(0, 0, 4000, 2000);
    pic.setCurrentX(0);
    pic.setCurrentY(0);
    if (wb.f.BxTxD->isVisible())
        wb.f.BxTxD->setVisible(false);
}

bool onlyBlankLines(QStringView s) {
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// The reason must not be empty: it is what makes INIFSv skip the write, and without it the empty
// bytes would replace the file.
void refuseRecord(Workbench& wb, const QString& why) {
    INIFSv(wb, QByteArray(), why);
}
}  // namespace

// Text meant for the file needs masked false, or the asterisks would be stored as the value of
// CmcBT.
QStringList settingsPieces(const Workbench& wb, const QString& le, bool masked) {
    QStringList p;
    p << QStringLiteral("[Main]") + le + joined(sectionLines(wb, "Main", masked) + deviceLines(wb), le) + le;
    p << QStringLiteral("[Window]") + le + joined(sectionLines(wb, "Window", masked), le);
    p << le + QStringLiteral("[Printer]") + le + joined(sectionLines(wb, "Printer", masked), le);
    QString cursors;
    for (const char* s : {"CrPtJ", "CrPtG", "CrPtR"})
        cursors += le + u'[' + QLatin1String(s) + u']' + le + joined(sectionLines(wb, s, masked), le);
    p << cursors;
    p << le + QStringLiteral("[ExctF]") + le + joined(execLines(wb), le);
    p << le + QStringLiteral("[File]") + le + joined(fileLines(wb), le);
    return p;
}

QString SetShw(Workbench& wb, int mode) {
    wb.f.Lbl[2].setText(QStringLiteral("Current CurrentSet  None Display"));
    const QString text = settingsPieces(wb, kCrLf, true).join(QString());
    if (mode == 1 || mode == 2)
        drawDisplay(wb);
    return text;
}

void showSettingsInDataBox(Workbench& wb) {
    // Mode 0 matters: the drawing modes hide the data text box that is filled here.
    const QString text = SetShw(wb, 0);
    wb.f.DtAft.clear();
    wb.f.BxTxD->setText(text);
    wb.f.BxTxD->setVisible(true);
    wb.f.BxTxD->setFocus();
}

QString recordedSettingsText(const Workbench& wb, const QString& text, const QString& le) {
    const qsizetype commentAt = findOwnLine(text, u"[Comment]");
    // The search for [Main] stops at [Comment], so a "[Main]" line inside the comment text is not
    // taken for the section.
    const QStringView settings = QStringView(text).left(commentAt < 0 ? text.size() : commentAt);
    qsizetype mainAt = -1;
    // The last [Main] wins. With such lines at 0 and 400, the first 400 characters are kept as
    // head and the text from there to [Comment] is replaced.
    for (qsizetype at = findOwnLine(settings, u"[Main]"); at >= 0; at = findOwnLine(settings, u"[Main]", at + 1))
        mainAt = at;
    QString head = mainAt < 0 ? QString() : text.left(mainAt);
    if (onlyBlankLines(head))
        head.clear();
    const QString tail = commentAt < 0 ? QStringLiteral("[Comment]") + le : text.mid(commentAt);
    // The blank line before the tail lies outside both kept parts, so repeated records do not pile
    // up blank lines.
    return head + settingsPieces(wb, le, false).join(QString()) + le + tail;
}

void recordSettings(Workbench& wb) {
    wb.f.BxPctrF.cls();
    const SettingsText read = INIFOpn(wb);
    wb.m.WkTxt.clear();
    // Checked before anything is built, as the head and tail could not go back byte for byte.
    if (!read.roundTrips) {
        refuseRecord(wb, QStringLiteral("QMX.INI holds bytes that cannot be written back unchanged"));
        return;
    }
    SetShw(wb, 2);
    bool ok = false;
    // Built anew instead of using the text SetShw returns, which is masked and has CR LF ends
    // whatever the file uses.
    const QByteArray bytes = encodeText(recordedSettingsText(wb, read.text, read.lineEnd), read.encoding, &ok);
    if (!ok) {
        refuseRecord(wb, QStringLiteral("A setting holds characters the encoding of QMX.INI cannot write"));
        return;
    }
    if (INIFSv(wb, bytes))
        wb.f.Lbl[2].setText(QStringLiteral("CurrentSet   INIFile Record"));
}

bool INIFSv(Workbench& wb, const QByteArray& bytes, const QString& failure) {
    QString error = failure;
    // A reason given by the caller goes straight to the report and leaves the file untouched.
    if (error.isEmpty()) {
        const ReplaceResult r = atomicReplace(wb.iniPath, bytes);
        if (r)
            return true;
        error = r.error.isEmpty() ? runtimeDescription(rt::PathFileAccess) : r.error;
    }
    reportFailure(wb, QStringLiteral("INIFSv"), rt::PathFileAccess, error);
    wb.f.Lbl[2].setText(QStringLiteral("None QMX.INI"));
    wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
    wb.m.StopSw = rt::FileNotFound;
    return false;
}

// The folder comes first because the write needs it; mkpath also succeeds when it already exists.
bool createSettingsFile(Workbench& wb) {
    const QString le = QStringLiteral("\n");
    if (!QDir().mkpath(QFileInfo(wb.iniPath).absolutePath())) {
        INIFSv(wb, QByteArray(), QStringLiteral("The folder of QMX.INI cannot be made"));
        return false;
    }
    const QString text = settingsPieces(wb, le, false).join(QString()) + le + QStringLiteral("[Comment]") + le;
    return INIFSv(wb, encodeText(text, TextEncoding::Utf8));
}
