// Tools of the Edit and File menus on the program box's whole text: the row comparison with
// the data text, the CSV column move, the fixed row length, and the file-path list. The pure
// text functions are separate from the commands that show their results.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

class Workbench;

// Row comparison: Ctrl+L starts it; Alt+N continues after a shown difference (or starts).
void CmprsnTr_Click(Workbench& wb);
void NextCmprsn_Click(Workbench& wb);

// The CSV column move of field a to place b (1-based) on every record of text. Quotes follow
// RFC 4180: a comma or a line end inside double quotes ends nothing. A record without a comma
// stays as it is; every record ends in CR LF.
struct CsvMove {
    enum class Outcome { Moved, TooFewFields, OpenQuote } outcome = Outcome::Moved;
    QString text;
    qsizetype at = 0;   // TooFewFields: character number where that record ends; OpenQuote: of the quote
};
CsvMove moveCsvColumn(QStringView text, int a, int b);
// "CVSFile ColumnMove": the prompt with the last input (CVSFldMvVS).
void CVSFldMv_Click(Workbench& wb);

// Every CR and LF removed, then rows of n characters joined with CR LF (a surrogate pair is
// never split); the text as it is when n is below 1 or above its length.
QString fixedRowLength(QStringView text, int n);
// "FixedChrctrNmbr Per NewLine": the prompt "CRLFPt".
void InptCRLFPt_Click(Workbench& wb);

// The regular files (and links to them) that match a path pattern: the folder part is taken
// literally, the wildcard pattern applies to the last component; dot files only for a
// pattern that starts with "."; case-insensitive name order; each as folder + name.
// *folderFound is false when the folder does not exist.
QStringList filePathList(const QString& pattern, bool* folderFound = nullptr);
// Shift+Ctrl+L: the prompt "FPthLst" from "$HOME/*".
void FPthLst_Click(Workbench& wb);
// Registers the prompt modes "CVSFldMv", "CRLFPt" and "FPthLst".
void registerTextToolPrompts(Workbench& wb);
