// Help: the manual opened in the outer browser at its contents or at the topic of a key
// word (F1), the version line and the terms of use.
#pragma once
#include <QString>

class Workbench;

// The manual: TovexManual.html beside the program, else the installed one; empty when
// neither exists.
QString manualPath(const Workbench& wb);
// F1 with the key word already taken from the text box: the browser opens the manual at
// the key word's topic ("None  Browser Path " without a browser setting).
void helpOnKeyWord(Workbench& wb, const QString& keyWord);
// The same at a topic of the manual by its anchor (the print window's F1: "Print").
void helpAtTopic(Workbench& wb, const QString& anchor);
// "Table of Contents  (&C)" (Shift+F1): the browser opens the manual at its contents.
void HlpHtml_Click(Workbench& wb);
// "File Information  (&F)": the system and program versions in Lbl2.
void HlpFlInf_Click(Workbench& wb);
// "Conditional Use Permission  (&U)": the licence in a message box "[ License ]".
void HlpLcns_Click(Workbench& wb);
// The licence text of the program (the repository's LICENSE file, compiled in).
QString licenseText();
