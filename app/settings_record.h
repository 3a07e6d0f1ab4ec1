// Writing the settings: the settings text built from the current values (SetShw), its
// display in the picture box and in the data text box, "Current Set   INIFile Record" and
// the file write INIFSv. What the program does not write itself, the head before the
// "[Main]" line and the tail from the "[Comment]" line on, goes back exactly as read.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// Pieces 1..6 of the settings text ([Main], [Window], [Printer], the cursor sections,
// [ExctF], [File]), each line ending in `lineEnd`. `masked`: CmcBT shown as asterisks.
QStringList settingsPieces(const Workbench& wb, const QString& lineEnd, bool masked);

// SetShw(mode): 0 builds the text (returned, CR LF line ends, CmcBT masked); 1 and 2 also
// draw the current-settings display in the picture box.
QString SetShw(Workbench& wb, int mode);
// The settings text into the data text box, which is shown and focused.
void showSettingsInDataBox(Workbench& wb);

// The new file text for a file as read: head, pieces 1..6, tail (a "[Comment]" line is added
// when there is none). `text` is the file's text with its own line ends.
QString recordedSettingsText(const Workbench& wb, const QString& text, const QString& lineEnd);

// "Current Set   INIFile Record" after its guard and StrtINI: reads the file, draws the
// display and writes the file. A file that cannot be written back unchanged where the
// program does not write (bytes that do not decode) is refused like a failed write.
void recordSettings(Workbench& wb);

// INIFSv: writes the bytes as wb.iniPath through the atomic replace (links and the mode are
// kept; any failure leaves the old file). A failure is reported ("OnEr", "INIFSv"), Lbl2 shows
// "None QMX.INI" in the warning colour and StopSw is 53. True when written.
bool INIFSv(Workbench& wb, const QByteArray& bytes, const QString& failure = QString());

// A new settings file from the current values (all pieces, then "[Comment]"), UTF-8 with
// LF line ends; its folder is made when missing. True when written.
bool createSettingsFile(Workbench& wb);
