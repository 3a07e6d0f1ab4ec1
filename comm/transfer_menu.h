// The conversion commands of "Cmmunicate(&R)" (a binary file to transfer text and back),
// the binary send (Alt+B), the language's CBS, CBF and CTF, and the Alt+Q prompt of the
// scrambled kinds with its commands and help text.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

void CmmBBFTF_Click(Workbench& wb);   // "Convert   TextFile(DBCS)    &T)    BTxtTmp.TXT"
void CmmBTFBF_Click(Workbench& wb);   // "Convert   BinaryFile(DBCS) (&B)"
void CmmSndB_Click(Workbench& wb);    // Alt+B: the binary send of CmCnt item 6

// CBF: the transfer text file named in J memory tmp back to bytes; CTF: the file named there
// to BTxtTmp.TXT of the temporary folder. A failure stops the run.
void CBFTr(Workbench& wb);
void CTFTr(Workbench& wb);

// Alt+Q: the prompt "BnryQ"; its Enter.
void BnryQTr(Workbench& wb);
void BnryQShw(Workbench& wb, const QString& text);
// The help text "[" prints, line by line.
QStringList scrambleHelpLines();
