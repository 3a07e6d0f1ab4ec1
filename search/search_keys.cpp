// The key table of the search tool window.
#include "search/search_keys.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "search/search_commands.h"
#include "ui/text_box.h"

namespace {
using SF = SearchForm;
// The key tables compare modifiers for equality, so other bits must go first: Qt reports the
// keypad's Enter with KeypadModifier, which would otherwise not equal NoModifier.
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
const QString kKeyDown = QStringLiteral("FSrch_KeyDown");
const QString kCrLf = QStringLiteral("\r\n");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A command of the window under its own command start; BsySw as it was afterwards.
template <typename F>
auto asCommand(Workbench& wb, F&& f) {
    const int16_t before = FSrchStrtINI(wb);
    struct Restore {
        Workbench& wb;
        int16_t before;
        // Runs after f has given its result and also when f throws, so BsySw is back before
        // FSrchKeyDown's handler reports the error.
        ~Restore() { wb.m.BsySw = before; }
    } restore{wb, before};
    return f();
}

void searchAndHide(Workbench& wb, const QString& text) {
    asCommand(wb, [&] {
        // True means that the search ran, not that it found something: after a "None" message the
        // window is hidden too. With an empty text, or while FndON is set, the window stays.
        if (FndChPg(wb, text, SearchFrom::F3))
            hideSearchWindow(wb);
        return 0;
    });
}

void setMessage(Workbench& wb, const QString& text) { wb.f.FSrch.form.LMssg.setText(text); }

// The search text changed by a key: the sweep starts again.
void editFindText(Workbench& wb, const QString& text, const QString& message) {
    // Sets FndCnt to 0 even when the text stays the same, so the next search begins at the area
    // start instead of after the last hit.
    searchTextEdited(wb, text);
    setMessage(wb, message);
}

void runMenu(Workbench& wb, const char* id) {
    // Without a hook the key does nothing, yet windowKey still counts it as handled.
    if (wb.f.FSrch.runMenuItem)
        wb.f.FSrch.runMenuItem(wb, id);
}

// The clipboard's rows that end in CR LF (line ends of any style count), empty rows left out.
QStringList clipboardRows(Workbench& wb) {
    if (!wb.svc.clipboard)
        return {};
    // Of "A", line end, "B" only "A" is taken, since "B" has no line end. An empty clipboard text
    // still splits into one piece, so removeLast has something to take. Empty rows stay in the
    // result; addRows skips them.
    QStringList rows = toCrLf(wb.svc.clipboard->text()).split(kCrLf);
    rows.removeLast();   // the piece after the last line end has none
    return rows;
}

// The keys that act in a box (the search box or the replacement box).
bool boxKey(Workbench& wb, int key, Qt::KeyboardModifiers mods, SF::Box box) {
    // True ends the key here; false passes it on to windowKey.
    SearchState& s = wb.f.FSrch;
    SF& form = s.form;
    SearchHistory& list = form.list(box);
    if (mods == Qt::NoModifier && isEnter(key)) {
        // The search below offers the same text to the list again, but add then finds it among the
        // first ten and refuses it.
        if (list.add(form.boxText(box)))
            form.listsChanged();
        if (box == SF::ReplaceBox) {
            form.requestFocus(SF::Focus::FindBox);
        } else if (form.replaceForm()) {
            form.requestFocus(SF::Focus::ReplaceBox);
        } else {
            asCommand(wb, [&] { return searchNext(wb, SearchFrom::Window); });
            form.requestFocus(SF::Focus::NextButton);
        }
        return true;
    }
    if (mods == Qt::ControlModifier && isEnter(key)) {
        // Only the search text bears on the sweep, so its clearing goes through searchTextEdited,
        // which also resets FndCnt.
        box == SF::FindBox ? searchTextEdited(wb, QString()) : form.setReplaceText(QString());
        return true;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down) && box == SF::FindBox) {
        s.FndCnt = 0;
        return false;   // the box browses its list
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F4) {
        form.toggleList(box);
        return true;
    }
    if (mods != Qt::ShiftModifier)
        return false;
    switch (key) {
    case Qt::Key_Delete:
        // remove compares stored forms, so a box text of 200 characters removes the entry holding
        // its first 125. The box keeps its text.
        list.remove(form.boxText(box));
        form.listsChanged();
        setMessage(wb, form.boxText(box) + QStringLiteral("  Delete from List"));
        return true;
    case Qt::Key_F5: {
        const int added = list.addRows(clipboardRows(wb));
        form.listsChanged();
        setMessage(wb, QString::number(added) + QStringLiteral("Item Record    ( ItemNumber <= 150 )"));
        return true;
    }
    case Qt::Key_F6:
        if (wb.svc.clipboard) {
            QString all;
            // The last entry gets a line end as well; without it, clipboardRows would drop that
            // entry when the list is read back with Shift+F5.
            for (const QString& e : list.entries())
                all += e + kCrLf;
            wb.svc.clipboard->setText(all);
        }
        setMessage(wb, box == SF::FindBox ? QStringLiteral("Search List  Copy to  ClirpBoard Copy")
                                          : QStringLiteral("ReplaceList   Copy to Clipboard"));
        return true;
    case Qt::Key_F9:
        list.clear();
        form.listsChanged();
        setMessage(wb, box == SF::FindBox ? QStringLiteral("SearchList  Delete") : QStringLiteral("ReplaceList  Delete"));
        return true;
    default:
        return false;
    }
}

bool windowKey(Workbench& wb, int key, Qt::KeyboardModifiers mods) {
    SearchState& s = wb.f.FSrch;
    SF& form = s.form;
    const QString find = form.findText();
    // Modifiers must match exactly: Ctrl+Shift+F3 is neither F3 nor Ctrl+F3 and falls to the
    // default.
    switch (mods.toInt()) {
    case Qt::NoModifier:
        switch (key) {
        case Qt::Key_Escape: cancelSearchWindow(wb); return true;
        case Qt::Key_F1: runMenu(wb, "HlpCntnts"); return true;
        case Qt::Key_F2: hideSearchWindow(wb); return true;
        case Qt::Key_F3: searchAndHide(wb, find); return true;
        case Qt::Key_F5: asCommand(wb, [&] { return countInArea(wb); }); return true;
        default: return false;
        }
    case Qt::ShiftModifier:
        switch (key) {
        case Qt::Key_F1: runMenu(wb, "HlpCntnts"); return true;
        case Qt::Key_F3: toggleSearchCase(wb); return true;
        default: return false;
        }
    case Qt::ControlModifier:
        switch (key) {
        case Qt::Key_F3: nextSearchArea(wb); return true;
        case Qt::Key_R: toggleReplaceMode(wb); return true;
        case Qt::Key_S: switchSearchForm(wb); return true;
        case Qt::Key_U:
            // The search box keeps its own text. A later F3 with a different box text starts a new
            // sweep, because ChrTrShw compares it with the text searched last. Without a clipboard
            // the empty text makes FndChPg return false.
            searchAndHide(wb, wb.svc.clipboard ? toCrLf(wb.svc.clipboard->text()) : QString());
            return true;
        case Qt::Key_F9:
            hideSearchWindow(wb);
            FrmSz(wb, 1);
            return true;
        case Qt::Key_I: runMenu(wb, "INIFEd"); return true;
        case Qt::Key_N: runMenu(wb, "INIFNew"); return true;
        default: return false;
        }
    case Qt::AltModifier:
        // C, L, T and R append to the search text, F puts CR LF in front, and K, V and W replace
        // it whole. With "ab" in the box, Alt+R gives "ab" CR LF and Alt+K just CR LF.
        switch (key) {
        case Qt::Key_C: editFindText(wb, find + u'\r', QStringLiteral("CarriageReturn Code  (CR)  Add")); break;
        case Qt::Key_L: editFindText(wb, find + u'\n', QStringLiteral("LF Code  (LF)   Add")); break;
        case Qt::Key_T: editFindText(wb, find + u'\t', QStringLiteral("Tab  Add")); break;
        case Qt::Key_R: editFindText(wb, find + kCrLf, QStringLiteral("CRLF(CR+LF)  Add")); break;
        case Qt::Key_F: editFindText(wb, kCrLf + find, QStringLiteral("CRLF(CR+LF)\uFF0BCharacter")); break;
        case Qt::Key_K: editFindText(wb, kCrLf, QStringLiteral("CRLF(CR+LF)")); break;
        case Qt::Key_V: editFindText(wb, QStringLiteral("\r\r"), QStringLiteral("CR\uFF0BCR")); break;
        case Qt::Key_W: editFindText(wb, QStringLiteral("\n\n"), QStringLiteral("LF\uFF0BLF")); break;
        case Qt::Key_X:
            if (form.replaceForm()) {
                // Copied before setReplaceText overwrites it; find is likewise a copy, so the two
                // texts can change places.
                const QString with = form.replaceText();
                form.setReplaceText(find);
                searchTextEdited(wb, with);
            }
            break;
        default:
            // The other Alt letters do nothing (and type nothing); the rest go on.
            return key >= Qt::Key_A && key <= Qt::Key_Z;
        }
        return true;
    case (Qt::ShiftModifier | Qt::AltModifier).toInt():
        if (form.replaceForm()) {
            if (key == Qt::Key_A) {
                // Not wrapped in asCommand, which would set BsySw to 1: RplcAllTr returns at once
                // unless BsySw is 0, and sets and clears it itself.
                RplcAllTr(wb);
            } else if (key == Qt::Key_E) {
                // In a literal search this adds the replacement at line ends: with "X", each CR in
                // the area becomes "X" CR, so "ab" CR LF turns into "abX" CR LF. Both texts must
                // be set first, as RplcAllTr reads them from the form.
                searchTextEdited(wb, QStringLiteral("\r"));
                form.setReplaceText(form.replaceText() + u'\r');
                RplcAllTr(wb);
            } else if (key == Qt::Key_S) {
                // The counterpart for line starts: with "X", each LF becomes LF "X". The first
                // line of the text has no LF before it and gets nothing.
                searchTextEdited(wb, QStringLiteral("\n"));
                form.setReplaceText(u'\n' + form.replaceText());
                RplcAllTr(wb);
            }
        }
        return key >= Qt::Key_A && key <= Qt::Key_Z;
    case (Qt::ControlModifier | Qt::AltModifier).toInt():
        if (key == Qt::Key_End) {
            FSrchEmergencyStop(wb);
            return true;
        }
        return false;
    default:
        return false;
    }
}
}  // namespace

bool FSrchKeyDown(Workbench& wb, int key, Qt::KeyboardModifiers modifiers, SearchKeyPlace place) {
    const Qt::KeyboardModifiers mods = modifiers & kCounted;
    try {
        // The box goes first and windowKey sees only what it declines. With the focus elsewhere,
        // plain Enter finds no entry and stays unhandled.
        if (place != SearchKeyPlace::Other &&
            boxKey(wb, key, mods, place == SearchKeyPlace::FindBox ? SF::FindBox : SF::ReplaceBox))
            return true;
        return windowKey(wb, key, mods);
    } catch (...) {
        reportCurrentException(wb, kKeyDown);
        // FndChPg refuses to start while FndON is set, so a flag left over from an exception would
        // block later searches.
        wb.f.FSrch.FndON = 0;
        return true;
    }
}

void FSrchEmergencyStop(Workbench& wb) {
    if (wb.f.PgON != 0)
        PgOfTr(wb);
    // Lets RplcAllTr start again, since it refuses to run while BsySw is set.
    wb.m.BsySw = 0;
    // No division takes place; the error code is passed directly to report the stop.
    reportFailure(wb, kKeyDown, rt::DivisionByZero);
}
