// The search as pure functions over a text: the prepared search string and its display
// form (literal or by character code), the initial search text at the caret, the search
// areas, the next hit, the count and the replacement of every hit.
#pragma once
#include <QString>
#include <QStringView>
#include <Qt>

// ChrTrShw: what a typed search text stands for.
struct PreparedSearch {
    QString find;      // FndChr: the string searched for; empty: no search
    QString shown;     // FndChShw: the display form (with the code suffix in a code search)
};
// Literal search: the text as typed. Code search: hexadecimal digits, 1-3 padded to 4,
// 5-7 cut to 4, more than 8 cut to 8; four digits give one windows-31j character, eight
// two (the second only when its code is not 0). Other digits, a code of 0 or a code that
// windows-31j does not define give an empty `find`.
PreparedSearch prepareSearch(const QString& typed, bool codeSearch);
// The display form: "Sp(Space)", "SJ(Space JapanChrctr)", "LF(Code)",
// "CR(CarriageReturn Code)", "CRLF" for those texts alone; otherwise each blank "[Sp]",
// full-width space "[SJ]", "&" "[＆]", CR "[CR]", LF "[LF]", Tab "[Tb]".
QString displayForm(const QString& text);

// The search text a window opens with, from the text around the caret (the help key
// takes its key word the same way): the selection; else the word from the caret on (at
// most 100 characters) up to the first separator; a separator at the caret alone when it
// is a symbol; none on a blank, Tab, line end, full-width space or "。".
QString initialSearchText(QStringView text, qsizetype caret, qsizetype selectionLength);

// Case option StrCmpSw: 0 distinct, 1 the same (simple case folding; lengths never change).
inline Qt::CaseSensitivity caseOf(int strCmpSw) {
    return strCmpSw == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// A search area as a range of 0-based indexes [start, end) and its caption. ChNZPM 0: the
// whole text; -1: the first `base` characters; 1: characters base .. max(limit, base).
// Base and limit are kept inside 1 .. length.
struct SearchArea {
    qsizetype start = 0;
    qsizetype end = 0;
    QString caption;   // "AllArea ( 1--n )", "FrontArea ( 1--b )", "RearArea ( b--l )"
};
SearchArea searchArea(int chNZPM, qsizetype base, qsizetype limit, qsizetype length);

// The first occurrence at or after the 0-based index `from`; -1 when there is none.
qsizetype findFrom(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs);
// Occurrences taken left to right without overlap.
qsizetype countHits(QStringView text, QStringView what, Qt::CaseSensitivity cs);
// Every occurrence in `text` (left to right, without overlap, the inserted text never
// searched again) replaced; *count gets how many.
QString replaceHits(QStringView text, QStringView what, QStringView with, Qt::CaseSensitivity cs,
                    qsizetype* count = nullptr);
