// The command-line file: reading the arguments, cleaning the line, and its two phases.
#include "app/command_line.h"
#include "core/file_names.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "db/fdtbs.h"
#include "db/dtbs.h"
#include "graph/pictures_install.h"
#include "media/outer_player.h"
#include "text/program_file.h"
#include <QFileInfo>

namespace {
// A run mark, a preset mark or both as arguments of their own ("*", "5#", "*5#", "* 5#").
bool readMarks(const QString& argument, CommandLineFile& file) {
    const CleanedName marks = FlNmTr(QStringLiteral("x ") + argument);
    if (marks.text != u"x")
        return false;
    if (marks.FlFrmSz != -10)
        file.FlFrmSz = marks.FlFrmSz;
    if (marks.LdDlPgSt)
        file.LdDlPgSt = 1;
    return true;
}

bool isTextType(int t) { return t == ftype::Txt || t == ftype::Rtf || t == ftype::Other || t == ftype::Ini; }

// The cleaning of the line: leading control characters, blanks, "!", double quotes and
// apostrophes; trailing blanks and quotes.
QString stripLine(QString s) {
    // Codes up to 34 cover control characters, the blank (32), "!" (33) and the double quote (34).
    // Both loops stop at one character, so a line of blanks ends as a single blank, not as an
    // empty string.
    while (s.size() > 1 && (s.front().unicode() <= 34 || s.front() == u'\''))
        s.remove(0, 1);
    while (s.size() >= 2 && (s.back().isSpace() || s.back() == u'"' || s.back() == u'\''))
        s.chop(1);
    return s;
}

// The preset a type asks for when none was given.
void presetWhenNone(Workbench& wb, int preset) {
    // Any negative WndSt counts as no preset, so a given one is kept.
    if (wb.settings.cur.WndSt < 0)
        wb.settings.cur.WndSt = preset;
}
}  // namespace

// The arguments after the file are read first and those before it second, so a preset in front
// wins: "5# a.txt 3#" gives 5. Words that are no marks go to ignored from both sides. When no
// argument exists as a file, marks stay in line for CmdLnTr to read.
CommandLineFile readCommandLine(const QStringList& arguments, bool run, int preset) {
    CommandLineFile file;
    file.line = arguments.join(u' ');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.isEmpty() || !QFileInfo::exists(a))
            continue;
        file.path = a;
        for (qsizetype j = i + 1; j < arguments.size(); ++j)
            if (!readMarks(arguments[j], file))
                file.ignored << arguments[j];
        for (qsizetype j = 0; j < i; ++j)
            if (!readMarks(arguments[j], file))
                file.ignored << arguments[j];
        break;
    }
    if (run)
        file.LdDlPgSt = 1;
    // The option overrides a preset mark; a value outside 0 to 5, such as 7, becomes 0.
    if (preset != -10)
        file.FlFrmSz = preset >= 0 && preset <= 5 ? preset : 0;
    return file;
}

void CmdLnTr(Workbench& wb, const CommandLineFile& file) {
    FMain& f = wb.f;
    f.LdCmmndStrng = file.line;
    if (!f.LdCmmndStrng.isEmpty())
        f.Lbl[3].setText(f.LdCmmndStrng);
    CleanedName cleaned;
    if (!file.path.isEmpty()) {
        // An existing path skips stripLine and FlNmTr, so quotes, blanks or mark characters in its
        // name survive.
        cleaned.text = file.path;
    } else {
        const QString line = stripLine(file.line);
        if (line.isEmpty() && file.FlFrmSz == -10 && !file.LdDlPgSt)
            return;
        cleaned = FlNmTr(line);
    }
    if (file.FlFrmSz != -10)
        cleaned.FlFrmSz = file.FlFrmSz;
    if (file.LdDlPgSt)
        cleaned.LdDlPgSt = 1;
    f.FlFrmSz = cleaned.FlFrmSz;
    f.LdDlPgSt = int16_t(cleaned.LdDlPgSt);
    // Set before the file check, so a preset mark without a file still takes effect.
    if (cleaned.FlFrmSz != -10)
        wb.settings.cur.WndSt = cleaned.FlFrmSz;
    // A line that names no readable file (marks alone, a folder, a missing or unreadable
    // file) loads nothing: nothing waits for a run that cannot come.
    const QFileInfo info(cleaned.text);
    if (cleaned.text.isEmpty() || !info.isFile() || !info.isReadable()) {
        f.LdDlPgSt = 0;
        if (!cleaned.text.isEmpty() || cleaned.LdDlPgSt)
            f.Lbl[2].setText(QStringLiteral("None File"));
        return;
    }
    f.QMXFLoadSt = 1;
    // Here -10 is stored too, replacing a preset from the settings, so that phase 0 can choose by
    // type: a TXT without marks gets 4, with a run mark 0.
    wb.settings.cur.WndSt = cleaned.FlFrmSz;
    const QString path = info.absoluteFilePath();
    // The absolute path replaces the shown line, because both phases of LoadCmmndTr read the file
    // name from LdCmmndStrng.
    f.LdCmmndStrng = path;
    f.LdFlTyp = FlExtTyp(path);
    const PathParts parts = FlPthSprt(path);
    auto& d = f.dirs;
    if (isPictureType(f.LdFlTyp)) {
        // LoadAddPctr is set once the picture is open (the first maximise centres it).
        d.PcFOpnDr = parts.dir;
        d.PcFOpnNm = parts.name;
    } else if (isMediaType(f.LdFlTyp)) {
        d.PcFOpnDr = parts.dir;
        d.PcFOpnNm = parts.name;
    } else if (isDatabaseType(f.LdFlTyp)) {
        d.DBFOpnDr = parts.dir;
        d.DBFOpnNm = parts.name;
        d.DBFPth = path;
        // Activation of the main window tests DBFTyp to find a database file still to be opened.
        f.DBFTyp = f.LdFlTyp;
    } else {
        d.TxFOpnDr = parts.dir;
        d.TxFOpnNm = parts.name;
    }
    LoadCmmndTr(wb, 0);
}

void LoadCmmndTr(Workbench& wb, int phase) {
    FMain& f = wb.f;
    const int type = f.LdFlTyp;
    const QString& path = f.LdCmmndStrng;
    if (phase == 0) {
        if (type == ftype::None)
            return;
        // Only a TXT leaves phase 0 with its run mark; the line after this branch clears it for
        // the other types.
        if (type == ftype::Txt) {
            presetWhenNone(wb, f.LdDlPgSt ? 0 : 4);
            return;
        }
        f.LdDlPgSt = 0;
        if (isTextType(type))
            presetWhenNone(wb, 4);
        else if (isDatabaseType(type))
            presetWhenNone(wb, 0);
        else if (isPictureType(type))
            presetWhenNone(wb, 3);
        else if (isMediaType(type)) {
            // Unlike the types above, video and sound override a given preset: a sound file with
            // "5#" still gets 0.
            if (isVideoType(type))
                wb.settings.cur.WndSt = 1;
            else if (isSoundType(type))
                wb.settings.cur.WndSt = 0;
            startOuterPlayer(wb, path);
        }
        return;
    }
    if (isTextType(type)) {
        // If the file does not open, QMXFLoadSt stays 1 and commandLineRunOnFocus never starts a
        // run for it.
        if (openProgramFile(wb, path)) {
            f.FlTyp = type;
            f.dirs.TxtBoxFDr = FlPthSprt(path).dir;
            if (type == ftype::Txt)
                f.QMXFLoadSt = 2;
        }
    } else if (isPictureType(type)) {
        openCommandLinePicture(wb, path);
    } else if (isDatabaseType(type)) {
        f.QMXFLoadSt = 0;
        f.LstFrm = QStringLiteral("FDtBs");
    }
}

bool commandLineRunOnFocus(Workbench& wb) {
    FMain& f = wb.f;
    if (f.QMXFLoadSt != 2 || f.LdDlPgSt != 1)
        return false;
    // Both marks are cleared before the start, so a later focus event cannot run the program a
    // second time, even when the engine is absent.
    f.QMXFLoadSt = 0;
    f.LdDlPgSt = 0;
    if (!wb.QmxStDll) {
        f.Lbl[2].setText(QStringLiteral("Calculation Start [DLL]   not available in this build"));
        return false;
    }
    wb.QmxStDll(wb);
    return true;
}
