// The row comparison, the CSV column move, the fixed row length and the file-path list.
#include "text/text_tools.h"
#include "core/cursor_display.h"
#include "core/errors.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "interp/output.h"
#include "text/cursor_moves.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "text/text_files.h"
#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
// Provides four text tools: a row-by-row comparison of the program text with the data text, a CSV
// column move, a re-breaking of rows to a fixed length, and a listing of file paths. The
// comparison keeps its place in EditorState, so it can stop at a difference and go on with the
// next command. The other three open a prompt whose registered handler parses the input, calls a
// function that builds the result without touching the boxes, and then puts that result into the
// program box. The handlers catch exceptions around this work and report them.
QString N(int64_t n) { return QString::number(n); }

// ---- Row comparison -------------------------------------------------------------------

// One row from `at`: up to its CR, the CR and a following LF skipped.
QStringView readRow(const QString& text, qsizetype& at) {
    // For "ab\r\ncd" the first call returns "ab" and moves at from 0 to 4. The next finds no CR,
    // returns "cd" and leaves at one past the size, which is why atEnd tests with >=. A lone LF
    // stays inside its row. The result is a view into text, which must stay alive and unchanged
    // while it is used.
    const qsizetype start = at;
    qsizetype cr = text.indexOf(u'\r', start);
    if (cr < 0)
        cr = text.size();
    at = cr + 1;
    if (at < text.size() && text[at] == u'\n')
        ++at;
    return QStringView(text).mid(start, cr - start);
}

// A text is at its end once only the appended "E" is left to read.
bool atEnd(const QString& text, qsizetype at) { return at >= text.size() - 1; }

// Printed at the print position of the picture box, in columns of 1000 units.
void printLine(Workbench& wb, const QString& line) {
    FMain& f = wb.f;
    // PrntC has to run with PrntPtX at 1; the column count in force before is put back afterwards.
    const int16_t columns = f.PrntPtX;
    f.PrntPtX = 1;
    PrntC(wb);
    f.BxPctrF.print(line);
    f.PrntPtX = columns;
}

// Rows that would be invisible in print are shown as a word: a single tab, one to three spaces, or
// nothing at all. Four or more spaces are printed as they stand.
QString shownRow(QStringView row) {
    if (row == u"\t")
        return QStringLiteral("Tab");
    if (!row.isEmpty() && row.size() <= 3 && std::all_of(row.begin(), row.end(), [](QChar c) { return c == u' '; }))
        return QStringLiteral("Space");
    if (row.isEmpty())
        return QStringLiteral("None Character");
    return row.toString();
}

// Runs until the next difference or the end of either text. Positions, row number and header flag
// live in EditorState, so a further call continues behind the row last shown. Rows are paired
// purely by number, so one inserted row makes the rows after it be compared with shifted partners.
void compareRows(Workbench& wb) {
    FMain& f = wb.f;
    EditorState& e = f.editor;
    while (!atEnd(e.cmpText, e.cmpTextAt) && !atEnd(e.cmpData, e.cmpDataAt)) {
        const QStringView a = readRow(e.cmpText, e.cmpTextAt);
        const QStringView b = readRow(e.cmpData, e.cmpDataAt);
        if (a == b) {
            ++e.cmpRow;
            continue;
        }
        moveToRow(wb, e.cmpRow);
        f.Lbl[3].clear();
        f.BxTxD->setVisible(false);
        if (!e.cmpHeaderShown)
            printLine(wb, QStringLiteral("DataTextBox"));
        // Besides preventing a second heading, this flag records that a difference was found; the
        // closing message depends on it.
        e.cmpHeaderShown = true;
        printLine(wb, QString());
        printLine(wb, N(e.cmpRow) + QStringLiteral("Row"));
        printLine(wb, shownRow(b));
        // The row is counted before leaving, because both read positions already stand behind it.
        // CmprsnSw = 1 then tells NextCmprsn_Click that there is a comparison to continue.
        ++e.cmpRow;
        e.CmprsnSw = 1;
        return;
    }
    // cmpRow is the number of the next row, counted from 1, so after three compared rows it is 4
    // and the message says 3.
    const int64_t rows = e.cmpRow - 1;
    if (!e.cmpHeaderShown) {
        printLine(wb, QStringLiteral("Compare End ") + N(rows) + QStringLiteral("Row  Same"));
    } else {
        printLine(wb, QString());
        printLine(wb, QStringLiteral("Compare End [") + N(rows) + QStringLiteral("Row]"));
    }
    // With the switch at 0 the next command starts a new comparison, so the two text copies can be
    // released.
    e.CmprsnSw = 0;
    e.cmpText.clear();
    e.cmpData.clear();
}

// ---- CSV ------------------------------------------------------------------------------

struct Record {
    // Positions are indexes into the whole text, not into the record. The row is the range from
    // start up to but not including end, and a blank line has both equal.
    qsizetype start = 0;
    qsizetype end = 0;            // the CR (or the text end)
    qsizetype next = 0;           // after its line end
    std::vector<qsizetype> commas;  // commas outside quotes
};

// The next record from `at`; false for an open quote (*quote: its index).
bool readRecord(QStringView t, qsizetype at, Record& r, qsizetype* quote) {
    // In "a,b",c followed by CR LF, with the quotes part of the text, the comma at 2 is inside
    // quotes and skipped, the one at 5 is recorded, end is 7 and next is 9. A CR inside quotes
    // does not end the record, so a quoted field may span lines.
    r = Record{};
    r.start = at;
    bool inQuote = false;
    qsizetype opened = -1;
    qsizetype i = at;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"') {
            if (!inQuote)
                opened = i;
            inQuote = !inQuote;   // a doubled quote inside a field toggles twice
        } else if (!inQuote && c == u',') {
            r.commas.push_back(i);
        } else if (!inQuote && c == u'\r') {
            break;
        }
    }
    if (inQuote) {
        *quote = opened;
        return false;
    }
    r.end = i;
    // At the end of the text next equals the text size, which ends the caller's loop. After a CR,
    // one directly following LF is skipped as well.
    r.next = i < t.size() ? i + 1 : i;
    if (r.next < t.size() && r.next == i + 1 && t[r.next] == u'\n')
        ++r.next;
    return true;
}

// ---- Prompts --------------------------------------------------------------------------

// Replaces the whole text by a tool's result, keeping the page shown; a changed text is an edit.
void replaceWholeText(Workbench& wb, const QString& text) {
    FMain& f = wb.f;
    // Page number and comparison are taken before setWholeProgramText, while the old text is still
    // there to compare with.
    const int32_t page = f.T32PgNo;
    const bool changed = text != wholeProgramText(wb);
    setWholeProgramText(wb, text);
    if (page > 1)
        showPage(wb, page);
    if (changed) {
        f.TFX->setModified(true);
        f.TFX->setEdited(true);
    }
    updateCursorDisplay(wb);
}

void enterCsvMove(Workbench& wb, const QString& input) {
    FMain& f = wb.f;
    EditorState& e = f.editor;
    // Kept even if the input is refused below, so the next prompt opens with it for correction.
    e.CVSFldMvVS = input;
    const std::vector<double> n = promptNumbers(wb, input, 2);
    // The limit is applied before the cast because a larger double would not fit an int.
    const int a = int(std::min(std::nearbyint(n[0]), 1.0e9));
    const int b = int(std::min(std::nearbyint(n[1]), 1.0e9));
    // Columns count from 1, and moveCsvColumn subtracts 1 to get an index, so 0 must not reach it.
    if (a == 0 || b == 0) {
        f.Lbl[2].setText(QStringLiteral("0 < Column順位 "));
        return;
    }
    // CVSFMvSw is set while a move is running; an entry arriving in that time is dropped.
    if (a == b || e.CVSFMvSw)
        return;
    e.CVSFMvSw = 1;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    // The exception is caught here so that the busy cursor and CVSFMvSw are reset below after a
    // failure too.
    try {
        const CsvMove r = moveCsvColumn(wholeProgramText(wb), a, b);
        switch (r.outcome) {
        case CsvMove::Outcome::Moved: {
            replaceWholeText(wb, r.text);
            f.Lbl[2].setText(QStringLiteral("Column Move End"));
            break;
        }
        // In this case and the next the program text is left alone; the cursor goes to the place
        // that stopped the move.
        case CsvMove::Outcome::TooFewFields:
            moveToCharacter(wb, r.at);
            f.Lbl[2].setText(QStringLiteral("Movement     ColumnNumber Over") + N(r.at));
            break;
        case CsvMove::Outcome::OpenQuote:
            moveToCharacter(wb, r.at);
            f.Lbl[2].setText(QStringLiteral("CSV  Quote  Incorrect") + N(r.at));
            break;
        }
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("CVSFldMvTr"));
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    e.CVSFMvSw = 0;
}

void enterFixedLength(Workbench& wb, const QString& input) {
    const double v = promptNumbers(wb, input, 1).front();
    // Fractions are cut off, so 10.7 means rows of 10, and 0.5 becomes 0 and is ignored.
    const int n = int(std::min(std::trunc(v), 2.0e9));
    if (n < 1)
        return;
    try {
        const QString whole = wholeProgramText(wb);
        const QString cut = fixedRowLength(whole, n);
        // An unchanged result is not written back, which spares the box a reload.
        if (cut != whole)
            replaceWholeText(wb, cut);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("InptCRLFPtPg"));
    }
}

void enterPathList(Workbench& wb, const QString& input) {
    FMain& f = wb.f;
    try {
        bool found = false;
        const QStringList files = filePathList(input.trimmed(), &found);
        const QString folder = QFileInfo(input.trimmed()).path();
        if (!found) {
            f.Lbl[2].setText(folder + QStringLiteral(" None Directory"));
            return;
        }
        // The question about replacing the text comes only once there is a list to show, so an
        // empty result leaves the program box alone without asking.
        if (files.isEmpty() || !mayReplaceProgramText(wb))
            return;
        setWholeProgramText(wb, files.join(QStringLiteral("\r\n")));
        f.TFXFNm = QStringLiteral("FilePathList.TXT");
        f.TFXFmt = TextFormat{};
        f.editor.LstFlPth = f.TFXFNm;
        // The flags are cleared after the text is set, so the generated list does not count as
        // unsaved work.
        f.TFX->setEdited(false);
        f.TFX->setModified(false);
        updateCursorDisplay(wb);
        f.Lbl[2].setText(folder);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FlPthList"));
    }
}
}  // namespace

void CmprsnTr_Click(Workbench& wb) {
    FMain& f = wb.f;
    EditorState& e = f.editor;
    try {
        const QString text = wholeProgramText(wb);
        if (text.isEmpty()) {
            reportError(wb, QStringLiteral("CmprsnTr_Click"), QStringLiteral("TextBox  None Data"));
            return;
        }
        const QString data = dataText(wb);
        if (data.isEmpty()) {
            reportError(wb, QStringLiteral("CmprsnTr_Click"), QStringLiteral("DataTextBox None Data"));
            return;
        }
        // The added line end closes the last row, and the "E" marks the end without being read:
        // "a" becomes "a\r\nE", and after its row the position is 3, which is size - 1. The
        // comparison works on these copies, so edits made between two steps do not reach them.
        e.cmpText = text + QStringLiteral("\r\nE");
        e.cmpData = data + QStringLiteral("\r\nE");
        e.cmpTextAt = e.cmpDataAt = 0;
        e.cmpRow = 1;
        e.cmpHeaderShown = false;
        e.CmprsnSw = 0;
        f.BxPctrF.cls();
        f.PrntPt = 0;
        compareRows(wb);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("Cmprsn"));
    }
}

void NextCmprsn_Click(Workbench& wb) {
    // Without a paused comparison, as at first use or after "Compare End", the command starts from
    // the first row.
    if (wb.f.editor.CmprsnSw != 1) {
        CmprsnTr_Click(wb);
        return;
    }
    try {
        compareRows(wb);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("Cmprsn"));
    }
}

// Moves column a to position b, both counted from 1 and at least 1, with the columns between
// closing up. The text is handled as a whole: one bad record ends the move with an outcome and a
// position, and no partial text is returned.
CsvMove moveCsvColumn(QStringView t, int a, int b) {
    CsvMove out;
    const int need = std::max(a, b);
    QString result;
    result.reserve(t.size() + t.size() / 32 + 2);
    qsizetype at = 0;
    Record r;
    std::vector<QStringView> fields;
    while (at < t.size()) {
        qsizetype quote = -1;
        if (!readRecord(t, at, r, &quote)) {
            out.outcome = CsvMove::Outcome::OpenQuote;
            // Positions are handed back counted from 1, as a character number for the message and
            // the cursor.
            out.at = quote + 1;
            return out;
        }
        const QStringView row = t.mid(r.start, r.end - r.start);
        // A record without commas is copied unchanged, so blank lines and single titles do not
        // fail the column count.
        if (r.commas.empty()) {
            result += row;
        } else {
            // Fields number one more than commas: two commas make three fields, too few when a or
            // b is 4. The position given is the record's end.
            if (int(r.commas.size()) + 1 < need) {
                out.outcome = CsvMove::Outcome::TooFewFields;
                out.at = r.end + 1;
                return out;
            }
            fields.clear();
            qsizetype from = r.start;
            for (qsizetype c : r.commas) {
                fields.push_back(t.mid(from, c - from));
                from = c + 1;
            }
            fields.push_back(t.mid(from, r.end - from));
            const size_t ia = size_t(a - 1), ib = size_t(b - 1);
            // With fields A,B,C,D, moving 1 to 3 rotates the first three left by one and gives
            // B,C,A,D. Moving 3 to 1 rotates the same range the other way and gives C,A,B,D.
            // Fields outside the range keep their places.
            if (a < b)
                std::rotate(fields.begin() + ia, fields.begin() + ia + 1, fields.begin() + ib + 1);
            else
                std::rotate(fields.begin() + ib, fields.begin() + ia, fields.begin() + ia + 1);
            for (size_t i = 0; i < fields.size(); ++i) {
                if (i)
                    result += u',';
                result += fields[i];
            }
        }
        // Written after the last record too, so a text that had no final line end gains one.
        result += QStringLiteral("\r\n");
        at = r.next;
    }
    out.text = std::move(result);
    return out;
}

// Existing line ends are removed first, so rows are cut from one continuous text: "abcde\r\nfg"
// with n = 3 becomes "abc", "def" and "g". The length counts UTF-16 units.
QString fixedRowLength(QStringView text, int n) {
    QString flat;
    flat.reserve(text.size());
    for (QChar c : text)
        if (c != u'\r' && c != u'\n')
            flat += c;
    // A length beyond the whole text returns the original with its line ends, not the flattened
    // copy.
    if (n < 1 || n > flat.size())
        return text.toString();
    QString out;
    out.reserve(flat.size() + flat.size() / n * 2 + 2);
    for (qsizetype i = 0; i < flat.size();) {
        qsizetype len = std::min<qsizetype>(n, flat.size() - i);
        // Half a pair on each row would be no character at all: the pair stays together.
        if (i + len < flat.size() && flat[i + len - 1].isHighSurrogate() && flat[i + len].isLowSurrogate())
            ++len;
        // Line ends go between rows only, so the result does not end with one.
        if (i)
            out += QStringLiteral("\r\n");
        out += QStringView(flat).mid(i, len);
        i += len;
    }
    return out;
}

QStringList filePathList(const QString& pattern, bool* folderFound) {
    const qsizetype slash = pattern.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : pattern.left(slash);
    const QString name = slash < 0 ? pattern : pattern.mid(slash + 1);
    const QFileInfo folderInfo(folder);
    // Set before the early return, so the caller can tell a missing folder from one without
    // matches.
    if (folderFound)
        *folderFound = folderInfo.isDir();
    if (!folderInfo.isDir() || name.isEmpty())
        return {};
    QDir::Filters filters = QDir::Files | QDir::Readable | QDir::CaseSensitive;
    // Hidden files are listed only when the pattern itself begins with a dot.
    if (name.startsWith(u'.'))
        filters |= QDir::Hidden;
    QDirIterator it(folder, QStringList{name}, filters);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& x, const QString& y) {
        const int c = order.compare(x, y);
        // Names the collator holds equal, such as two differing only in case, are ordered by plain
        // comparison, which keeps the result the same whatever order the folder delivers.
        return c != 0 ? c < 0 : x < y;
    });
    // The root folder already ends in a slash; adding another would give "//name".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (QString& n : names)
        n.prepend(prefix);
    return names;
}

void registerTextToolPrompts(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    p.registerMode(QStringLiteral("CVSFldMv"), PromptMode{QString(), enterCsvMove, nullptr});
    p.registerMode(QStringLiteral("CRLFPt"), PromptMode{QString(), enterFixedLength, nullptr});
    p.registerMode(QStringLiteral("FPthLst"), PromptMode{QString(), enterPathList, nullptr});
}

void CVSFldMv_Click(Workbench& wb) {
    registerTextToolPrompts(wb);
    // The prompt starts with the columns entered last, which enterCsvMove stored.
    openPrompt(wb, QStringLiteral("CVSFldMv"), wb.f.editor.CVSFldMvVS,
               QStringLiteral("Before Column  , Destination Column   EnterKey ( OFF --> EscKey )"), 1410,
               PromptPlace::AboveLbl1);
}

void InptCRLFPt_Click(Workbench& wb) {
    registerTextToolPrompts(wb);
    openPrompt(wb, QStringLiteral("CRLFPt"), QString(), QStringLiteral("Every FixedChrctrNmbr NewLine  -->  1~X, Enter Key"),
               1150, PromptPlace::PictureTop);
}

void FPthLst_Click(Workbench& wb) {
    registerTextToolPrompts(wb);
    // Half as wide as the program box: the window places it by this width in twips.
    openPrompt(wb, QStringLiteral("FPthLst"), QDir::homePath() + QStringLiteral("/*"),
               QStringLiteral("FilePath  EnterKey"), 4800, PromptPlace::AboveLbl1);
}
