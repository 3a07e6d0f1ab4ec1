// The control words of "%": the reader and dispatcher CntrlTr (declared in commands.h), the
// file family CntrlJ, the program start APLVTr, and the word groups each file carries out.
#pragma once
#include <QString>
#include <QStringView>

class Workbench;

// The J file and directory family: the whole word, beginning with "J".
void CntrlJ(Workbench& wb, const QString& word);
// Starts entry n (0..1000) of the execute-file list as a program of its own.
void APLVTr(Workbench& wb, int n);

// Word groups. Each returns false when the word is not one of its own (nothing done).
bool memoryWord(Workbench& wb, const QString& word);    // memory clears, text and binary memories,
                                                          // data text box, clipboard, boxes
bool startWord(Workbench& wb, const QString& word);     // A, SK, V0, V1, E
bool sessionWord(Workbench& wb, const QString& word);   // WLO, WSD, WRB, WPO, WPE
bool cursorWord(Workbench& wb, const QString& word);    // CP, CJ, CG, CJ0..CJ9, CG0..CG9
bool reshowWord(Workbench& wb, const QString& word);    // V0, V1

// A command line or path as the user keeps it: blanks and quote characters around it and a
// trailing window-size mark (a digit 0..5 and "#") removed. The mark goes to *mark (-1: none).
QString trimCommandLine(const QString& text, int* mark = nullptr);

// Keeps the program box's text as a recovery file in the user's data folder before a word
// replaces it or ends the application. Returns the file written (empty: nothing to keep or
// the folder cannot be written).
QString keepRecoveryText(Workbench& wb);

// A file failure of a control word: tmp = 0 and the message in Lbl2; the run goes on.
void fileWordFailed(Workbench& wb, const QString& message = QStringLiteral("None File"));
