// Reading [File] File0..File9 of QMX.INI into the recent-file list, entries up to [Comment]
// (to the end of the file when it has none).
#include "app/recent_files_load.h"
#include "app/settings_file.h"
#include "core/errors.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "text/recent_files.h"

namespace {
void fault(Workbench& wb, const QString& message) {
    wb.f.Lbl[2].setText(message);
    wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
}

// "i path  K": the index digit, a blank, a path, two blanks and a kind letter.
bool wellFormed(const QString& value, QChar digit) {
    // Six is the shortest possible entry: "0 a  T" has the digit, a blank, a path of one
    // character, two blanks and the letter. The length test comes first, so the indexing and the
    // tail of three below stay inside the text.
    if (value.size() < 6 || value[0] != digit || value[1] != u' ')
        return false;
    const QStringView tail = QStringView(value).right(3);
    return tail.startsWith(u"  ") && (tail[2] == u'T' || tail[2] == u'P' || tail[2] == u'p');
}
}  // namespace

void PrvsFile(Workbench& wb) {
    try {
        const TextFileContent read = readTextFile(wb.iniPath);
        const QString& text = read.text;
        // An unreadable file is treated like one without the section. Both return before the list
        // is touched, so the earlier entries stay.
        const qsizetype section = read.status == TextRead::Read ? findOwnLine(text, u"[File]") : -1;
        if (section < 0) {
            fault(wb, QStringLiteral("[File]   None Section"));
            return;
        }
        // Emptied before the checks, so every later fault return leaves an empty list.
        setRecentEntries(wb, {});
        if (text.indexOf(QStringLiteral("File0"), section + 6, Qt::CaseInsensitive) < 0) {
            fault(wb, QStringLiteral("[File] Section None Data"));
            return;
        }
        const qsizetype comment = findOwnLine(text, u"[Comment]", section);
        // The slice begins at the heading itself; INIPrRd drops that line because it has no "=". A
        // length of -1 takes all the rest.
        const QStringView entries = QStringView(text).mid(section, comment < 0 ? -1 : comment - section);
        QStringList captions;
        qsizetype pos = 0;
        for (;;) {
            const SettingsPair p = INIPrRd(entries, pos);
            if (p.state == 1)
                break;
            if (p.key.size() == 5 && p.key.startsWith(u"File", Qt::CaseInsensitive) && p.key[4].isDigit()) {
                if (!wellFormed(p.value, p.key[4])) {
                    fault(wb, QStringLiteral("[File] Section  書式  Incorrect"));
                    return;
                }
                // The number of entries so far is the digit expected next. After File0 and File1
                // it must be 2, so a gap (File3) and a repeat (File1) both fail.
                if (p.key[4].digitValue() != captions.size()) {
                    fault(wb, QStringLiteral("[File] Section  順序  Incorrect"));
                    return;
                }
                captions << p.value;
            }
            if (p.state == 2)
                break;
        }
        // The list is handed over in one piece after the whole section has passed.
        setRecentEntries(wb, captions);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("PrvsFile"));
    }
}
