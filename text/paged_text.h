// The paged program text: TFX shows one page of the whole text T32All at a time. The page
// cut, the page display (Txt32K01Rc, Txt32KRc), the whole text as the interpreters run it,
// and the caret as a character number of the whole text.
#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class Workbench;

// The page boundaries of a text for the page length L: 0, the end of page 1, .., the text
// length (N + 1 entries for N pages). N is the length / L rounded up (one page for an empty
// text or an L below 1). The boundary after page k goes back from L·k to just after the last
// CR among the characters L·k .. L·k-200 (and its LF); without one it stays at L·k, or one
// before it when L·k would split a surrogate pair. The boundaries depend on the text alone.
std::vector<qsizetype> pageCuts(QStringView text, int pageLength);
// The page (1-based) whose range holds the character at 0-based index i; the text end
// belongs to the last page.
int pageOfIndex(const std::vector<qsizetype>& cuts, qsizetype index);

// Rebuilds T32All from T32Bfr, the page in TFX and T32Aft when the page was edited.
void rebuildWholeText(Workbench& wb);
// The whole program text (all pages, line ends CR LF), rebuilt first when the page was edited.
QString wholeProgramText(Workbench& wb);
// A new whole text (line ends become CR LF), shown from page 1 (keepPage: the page shown
// stays where the new text has it). A text too long to hold is reported ("  (TxtEx を少なく
// する)") and changes nothing: false.
bool setWholeProgramText(Workbench& wb, const QString& text, bool keepPage = false);

// Txt32K01Rc: page 1 of T32All into TFX, the rest into T32Aft.
void Txt32K01Rc(Workbench& wb);
// Txt32KRc: shows page T32PgNo (kept in 1..page count); mode 0 first rebuilds T32All from
// the edited page, mode 1 takes T32All as it is. The text-changed mark is kept.
void Txt32KRc(Workbench& wb, int mode = 0);
// Txt32KRc(0), then the cursor display follows the caret.
void Txt32KRcCrsr(Workbench& wb);
// After a change of the page length: the text cut again, the caret on the same character.
void repage(Workbench& wb);
// Shows page k (kept in 1..page count) with the caret at its start.
void showPage(Workbench& wb, int page);

// The caret as a 1-based character number of the whole text.
int32_t cursorCharacter(Workbench& wb);
// Shows the page that holds character n (1-based, kept inside the text) and puts the caret
// before it.
void placeCursor(Workbench& wb, int64_t n);
