// QMX.INI: lookup, reading, the pair reader and the load into the initial values.
#include "app/settings_file.h"
#include "app/settings_record.h"
#include "core/errors.h"
#include "core/private_folder.h"
#include "core/settings_apply.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString kFileName = QStringLiteral("QMX.INI");
constexpr int kShownKeyLength = 64;
// A settings file larger than this is refused rather than read into memory.
constexpr qint64 kMaxSettingsBytes = qint64(64) << 20;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// An unknown key as it is shown: control characters as "?", cut after 64 characters.
QString shownKey(const QString& key) {
    QString s = key.left(kShownKeyLength);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return s;
}

// Accepts exactly File0 to File9, case included, so the last character minus '0' is a valid index
// from 0 to 9 into FileLines.
bool isRecentFileKey(QStringView key) {
    return key.size() == 5 && key.startsWith(u"File") && key[4] >= u'0' && key[4] <= u'9';
}

struct LoadReport {
    QStringList refused;   // messages of values that failed their check
    QString unknown;       // the last unknown key
};

// Feeds the pairs to the settings one after another. Problems are collected in the report instead
// of being shown at once, so one bad value does not end the load.
void readPairs(Workbench& wb, QStringView text, LoadReport& report) {
    Settings& s = wb.settings;
    qsizetype pos = 0;
    for (;;) {
        const SettingsPair p = INIPrRd(text, pos);
        if (p.state == 1)
            return;
        // All keys that begin with "File" take this branch, so one such as "FileX" is neither
        // loaded nor reported as unknown.
        if (p.key.startsWith(u"File")) {
            // The recent-file list: kept as read until the File menu takes it over.
            if (isRecentFileKey(p.key) && !p.value.isEmpty())
                wb.f.FileLines[p.key[4].unicode() - u'0'] = p.value;
        } else {
            const SetResult r = loadSetting(s, p.key, p.value);
            // An unknown key with an empty value passes without a report.
            if (r.outcome == SetOutcome::Unknown && !p.value.isEmpty()) {
                wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
                report.unknown = p.key;
            } else if (r.outcome == SetOutcome::Refused) {
                // The key keeps its default and reading goes on.
                report.refused << QStringLiteral(" ") + r.message;
            } else if (r.ok() && p.key == u"CrsMv") {
                // Taken from the initial values, because the apply steps have not run yet at this
                // point.
                wb.f.LCrMv.setText(cursorMoveCaption(s.ini.CrsMv));
            }
        }
        // Tested after the pair is handled, since state 2 still delivers a valid last pair.
        if (p.state == 2)
            return;
    }
}

void reportLoad(Workbench& wb, const LoadReport& report) {
    const QString proc = QStringLiteral("INILoad");
    const QString kind = QStringLiteral("ErMsgNPg");
    for (const QString& message : report.refused)
        reportError(wb, proc, message, kind);
    // A null string means that no unknown key was met.
    if (!report.unknown.isNull())
        reportError(wb, proc, QStringLiteral("QMX.INI  ") + shownKey(report.unknown), kind);
}
}  // namespace

// The first source that applies wins: option, environment, program folder, configuration folder.
// The first two are made absolute and returned without a test for existence, so a mistyped path
// does not fall through to the next source.
SettingsLocation locateSettingsFile(const QString& option, const QString& environment,
                                    const QString& programDir, const QString& configDir) {
    if (!option.isEmpty())
        return {QFileInfo(option).absoluteFilePath(), false};
    if (!environment.isEmpty())
        return {QFileInfo(environment).absoluteFilePath(), false};
    const QString beside = QDir(programDir).filePath(kFileName);
    const QFileInfo info(beside);
    // Both conditions are needed: with QMX.INI in a program folder that cannot be written, the
    // configuration folder is used instead.
    if (info.isFile() && QFileInfo(programDir).isWritable())
        return {beside, true};
    return {QDir(configDir).filePath(kFileName), false};
}

// Failures leave by exception, so a caller needs a handler, as INILoad has. The text is both
// returned, with its encoding details, and left in wb.m.WkTxt.
SettingsText INIFOpn(Workbench& wb) {
    const QFileInfo info(wb.iniPath);
    // Tested ahead of the read so that a missing file gets its own error number, apart from one
    // that exists but cannot be read.
    if (wb.iniPath.isEmpty() || !info.exists())
        throwFailure(rt::FileNotFound);
    QByteArray bytes;
    bool tooLarge = false;
    if (!readWholeFile(wb.iniPath, kMaxSettingsBytes, bytes, &tooLarge))
        throwFailure(tooLarge ? rt::OutOfMemory : rt::PathFileAccess);
    SettingsText t;
    const DecodedText d = decodeTextAsIs(bytes);
    t.encoding = d.encoding;
    t.roundTrips = d.roundTrips;
    t.text = d.text;
    t.lineEnd = lineEndStyle(t.text);
    if (bytes.isEmpty()) {
        t.wasEmpty = true;
        // Neither line holds a "=", so the pair reader finds nothing in this text and the defaults
        // remain.
        t.text = QStringLiteral("\r\n[Main]\r\n[Comment]");
        PictureCanvas& pic = wb.f.BxPctrF;
        pic.cls();
        pic.setForeColor(standardColour(14));
        pic.print(QStringLiteral("[None QMX.INI]  or  [None InitializeData ]"));
        pic.print(QStringLiteral("Dflt Initialize"));
        // Puts the drawing colour back after the warning lines.
        pic.setForeColor(wb.settings.cur.PFClr);
    }
    wb.m.WkTxt = t.text;
    return t;
}

// A scanner that keeps its place in pos, so the caller must pass the same variable again. For "A =
// 1 ", a line end and "B=2", the first call gives key "A", value "1 " and state 0; the second
// gives "B", "2" and state 2. Blanks around the key and before the value go, while those after the
// value stay.
SettingsPair INIPrRd(QStringView text, qsizetype& pos) {
    const qsizetype n = text.size();
    SettingsPair r;
    for (;;) {
        while (pos < n && isBlank(text[pos]))
            ++pos;
        // Skips blank lines, the second half of a CR LF pair and a "=" with no key before it.
        if (pos < n && (text[pos] == u'=' || isLineEnd(text[pos]))) {
            ++pos;
            continue;
        }
        if (pos < n && text[pos] == u';') {
            while (pos < n && !isLineEnd(text[pos]))
                ++pos;
            // The comment ended the text, so r still has its initial state 1: no pair.
            if (pos >= n)
                return r;
            continue;
        }
        if (pos >= n - 1)
            return r;   // the end, or a key of one character that ends the text
        const qsizetype start = pos;
        qsizetype keyEnd = pos;   // end of the key without its trailing blanks
        bool dropped = false;
        while (pos < n) {
            const QChar c = text[pos];
            if (c == u'=')
                break;
            if (isLineEnd(c)) {
                // A line without "=" is no pair. Section headings such as "[Main]" are passed over
                // this way, and the next round skips the line end.
                dropped = true;
                break;
            }
            ++pos;
            // Moves on non-blank characters alone, so "A B  =" gives the key "A B": inner blanks
            // are kept and trailing ones dropped.
            if (!isBlank(c))
                keyEnd = pos;
        }
        if (pos >= n)
            return r;
        if (dropped)
            continue;
        r.key = text.mid(start, keyEnd - start).toString();
        ++pos;   // over "="
        while (pos < n && isBlank(text[pos]))
            ++pos;
        const qsizetype valueStart = pos;
        while (pos < n && !isLineEnd(text[pos]))
            ++pos;
        r.value = text.mid(valueStart, pos - valueStart).toString();
        // State 2 needs the value to touch the end of the text. If a line end follows the last
        // value, this call gives 0 and the next one finds nothing and gives 1.
        r.state = pos >= n ? 2 : 0;
        return r;
    }
}

// `from` should itself be a line start, because scanning begins there as if a line did. The result
// is the start of the line, before any leading blanks, so cutting the text there removes the whole
// line.
qsizetype findOwnLine(QStringView text, QStringView name, qsizetype from) {
    const qsizetype n = text.size();
    qsizetype lineStart = from;
    while (lineStart <= n) {
        qsizetype end = lineStart;
        while (end < n && !isLineEnd(text[end]))
            ++end;
        QStringView line = text.mid(lineStart, end - lineStart);
        while (!line.isEmpty() && isBlank(line.front()))
            line = line.mid(1);
        while (!line.isEmpty() && isBlank(line.back()))
            line.chop(1);
        if (line.compare(name, Qt::CaseInsensitive) == 0)
            return lineStart;
        if (end >= n)
            return -1;
        // Steps over one character, so CR LF shows up as an extra empty line between two real
        // ones. That is harmless as long as the name is not empty.
        lineStart = end + 1;
    }
    return -1;
}

// INILoad and the start-up path without a file both call this before setSettingDefaults. It clears
// what an earlier load or run may have left: prompts, the text memories, the recent-file lines,
// timers and the busy state.
void resetForLoad(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    for (int i = 1; i <= 3; ++i) {
        f.TXYZ[i].setVisible(false);
        f.TXYZ[i].setText(QStringLiteral("1"));
    }
    closePrompt(wb);
    f.TInput.box->setVisible(false);
    wb.settings.ini.MmryA.fill(QString());
    wb.settings.cur.MmryA.fill(QString());
    // Without this, a slot that the new file does not mention would keep the line from the
    // previous load.
    f.FileLines.fill(QString());
    PictureCanvas& pic = f.BxPctrF;
    pic.setScale(0, 0, 4000, 2000);
    pic.setCurrentX(0);
    pic.setCurrentY(0);
    f.PgStCntrl = -1;
    f.TmrStLbl = {-1, -1, -1};
    f.Tmr2Sw = 0;
    f.CrsrPtLine = 1;
    // The look is read, changed in its foreground colour and written back, so its other properties
    // stay as they are.
    TextBoxLook look = f.TFX->look();
    look.foreColour = wb.settings.cur.TFClr;
    f.TFX->setLook(look);
    pic.setAutoRedraw(true);
    m.BsySw = 0;
    f.DLLSt = -1;
    // The window service can be null, in which case there is no cursor to restore.
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    wb.settings.ini.SndKy.clear();
}

void setSettingDefaults(Workbench& wb) {
    Settings& s = wb.settings;
    // Replaces all the initial values at once, so the folders must be set after it or they would
    // be lost.
    s.ini = SettingValues{};
    // The program folder serves when no default folder has been chosen; loadSettingsAtStartup
    // fills in defaultDir beforehand.
    setProgramDirectory(s.ini, wb.defaultDir.isEmpty() ? wb.programDir : wb.defaultDir);
    const QString temp = defaultTempFolder();
    // An empty result keeps the TmpDr that SettingValues starts with.
    if (!temp.isEmpty())
        s.ini.TmpDr = temp;
    // Single values have one copy only: their defaults stand in the current values too.
    copyGroupToCurrent(s, SettingGroup::Single);
    // These values are copied to the current set one by one, in addition to the Single group
    // above.
    s.cur.PthMcr = s.ini.PthMcr;
    s.cur.MmryA = s.ini.MmryA;
    s.cur.CmDv = s.ini.CmDv;
    s.cur.PrXWdthRt = s.ini.PrXWdthRt;
    s.cur.PrYHghtRt = s.ini.PrYHghtRt;
}

// Defaults go in first and the file's pairs over them, so a key that is absent or refused keeps
// its default. Problems in single values are reported after the apply steps; a failure to open the
// file goes to the handlers instead.
void INILoad(Workbench& wb) {
    Module& m = wb.m;
    resetForLoad(wb);
    setSettingDefaults(wb);
    LoadReport report;
    try {
        INIFOpn(wb);
        QStringView text = m.WkTxt;
        // The text is cut at "[Comment]", so lines with a "=" below it are not taken for settings.
        const qsizetype comment = findOwnLine(text, u"[Comment]");
        if (comment >= 0)
            text = text.left(comment);
        // The view points into m.WkTxt, which must therefore stay unchanged until this call
        // returns. The pairs hold their own copies of key and value.
        readPairs(wb, text, report);
    } catch (const RuntimeFailure& e) {
        m.WkTxt.clear();
        runApplySteps(wb);   // the defaults go into effect
        const bool fileError = e.number == rt::BadFileName || e.number == rt::FileNotFound ||
                               e.number == rt::PathFileAccess || e.number == rt::PathNotFound;
        // Errors about the file or its path share one message. Others keep their number and
        // description, such as the memory error raised for a file above the size limit.
        if (fileError)
            reportError(wb, QStringLiteral("INILoad"), QStringLiteral("Path Incorrect"), QStringLiteral("ErMsgNPg"));
        else
            reportFailure(wb, QStringLiteral("INILoad"), e.number, e.description);
        return;
    } catch (...) {
        m.WkTxt.clear();
        reportCurrentException(wb, QStringLiteral("INILoad"));
        return;
    }
    runApplySteps(wb);
    reportLoad(wb, report);
    m.WkTxt.clear();
}

void loadSettingsAtStartup(Workbench& wb, const QString& iniOption, bool createMissing) {
    const SettingsLocation where = locateSettingsFile(iniOption, qEnvironmentVariable("TOVEXE_INI"),
                                                      wb.programDir, wb.settingsDir);
    wb.iniPath = where.path;
    // Must be set before the branches below, since both reach setSettingDefaults, which reads it.
    wb.defaultDir = where.portable ? wb.programDir : QDir::homePath();
    FMain& f = wb.f;
    const int16_t loadState = f.INILoadSt;
    // Stays at 1 while the settings are loaded or defaulted; the previous value is put back at the
    // end.
    f.INILoadSt = 1;
    // A missing file is handled here and not by INILoad, so a first start applies the defaults
    // without a "Path Incorrect" report.
    if (!QFileInfo::exists(where.path)) {
        resetForLoad(wb);
        setSettingDefaults(wb);
        runApplySteps(wb);
        // Comes after the apply steps, so the defaults are already in effect when the file is
        // created.
        if (createMissing)
            createSettingsFile(wb);
    } else {
        INILoad(wb);
    }
    f.INILoadSt = loadState;
    wb.m.BsySw = 0;
}
