// The settings file QMX.INI: where it is, reading it (INIFOpn, the pair reader INIPrRd),
// loading it into the initial values and putting them into effect (INILoad), and the
// start-up step that finds, creates (window start) and loads it.
//
// Lookup: --ini FILE, else $TOVEXE_INI, else QMX.INI beside the executable when it exists
// there in a writable folder (a portable install), else ~/.config/tovexe/QMX.INI. The text is
// kept as decoded (line ends untouched, encoding remembered) so that what the program does
// not write itself goes back byte for byte (app/settings_record.h).
#pragma once
#include "core/text_decode.h"
#include <QString>
#include <QStringView>

class Workbench;

struct SettingsLocation {
    QString path;
    bool portable = false;   // QMX.INI ships beside the program: folder defaults are its folder
};
// `option` is the --ini value (empty: none), `environment` the value of TOVEXE_INI.
SettingsLocation locateSettingsFile(const QString& option, const QString& environment,
                                    const QString& programDir, const QString& configDir);

// The file as read.
struct SettingsText {
    QString text;                       // decoded, line ends as in the file
    TextEncoding encoding = TextEncoding::Utf8;
    bool roundTrips = true;             // encoding `text` again gives the bytes read
    QString lineEnd = QStringLiteral("\r\n");   // the file's line-end style (first line end)
    bool wasEmpty = false;
};

// INIFOpn: reads wb.iniPath whole into WkTxt. An empty file gives CR LF "[Main]" CR LF
// "[Comment]" and the two warning lines in the picture box. A missing, unreadable or
// non-regular file throws the run-time failure of a file error (53, 75); one above 64 MB
// that of memory (7).
SettingsText INIFOpn(Workbench& wb);

// INIPrRd: the next key and value from `pos` (0-based; 0 before the first call).
// state 0: a pair was read and text follows; 2: a pair was read and it ended the text;
// 1: no further pair.
struct SettingsPair {
    QString key;
    QString value;
    int state = 1;
};
SettingsPair INIPrRd(QStringView text, qsizetype& pos);

// The start of the first line from `from` on that holds `name` alone (blanks around it
// allowed, any case), or -1. "[Main]" and "[Comment]" count only as lines of their own.
qsizetype findOwnLine(QStringView text, QStringView name, qsizetype from = 0);

// The load: step 1 resets the state that a load starts from, step 2 the defaults, then the
// file's pairs are read into the initial values, the apply steps run (core/settings_apply.h)
// and the unknown keys and refused values are reported (kind "ErMsgNPg", "INILoad").
// A file error reports "Path Incorrect" and leaves the defaults applied.
void INILoad(Workbench& wb);
// Steps 1 and 2 alone: the reset and the defaults (initial values; single keys in both copies).
void resetForLoad(Workbench& wb);
void setSettingDefaults(Workbench& wb);

// Start-up: finds the file (keeps it in wb.iniPath), sets the folder defaults (program folder
// when portable, else home; TmpDr the private cache folder), creates a missing file when
// `createMissing` (a window start) and loads it. Without a file the defaults are applied.
// Nothing here ends the start-up; the temporary folder is tested by the caller (TmpDrtest).
void loadSettingsAtStartup(Workbench& wb, const QString& iniOption, bool createMissing);
