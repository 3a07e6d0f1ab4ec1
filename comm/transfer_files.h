// The two converters of binary transfers: binary data to a transfer text file (header, body,
// "Z|*|" and the file information) and a transfer text file back to the binary file it
// describes, in blocks, with progress in Lbl1, Esc, and the printed lines of each step.
#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;
class Workbench;

// The eight kinds a transfer text can be converted back from, and their output names.
bool isConvertibleKind(const QString& kind);
QString kindOutputName(const QString& kind);   // "BFTmp.Bnr", "SFTmp.WAV", ...

// The name a sender puts into the file information: the base name in CmCod, or a single
// blank for none or a name with "|", control characters, over 100 characters or outside CmCod.
QByteArray sentFileName(Workbench& wb, const QString& name);

// What CmmcBDtBFTF was given and made.
struct BinarySource {
    QIODevice* data = nullptr;   // read from its current position
    qint64 length = 0;           // bytes to convert
    QString kind;                // BF PF SF VF QF BM PM QM
    QString name;                // the name sent in the file information (folder dropped)
    QString shown;               // the source as printed
};

// Binary data to the transfer text file `textPath` (replaced only when complete). Returns 0
// done, 1 stopped by Esc (EscSw stays 1, Lbl1 "Transaction Stop"), 2 an empty source ("Send
// Data  None Record" is the caller's), 3 a file error (Lbl2 "File Error"). *textLength:
// the length of the text file.
int CmmcBDtBFTF(Workbench& wb, const BinarySource& source, const QString& textPath, qint64* textLength = nullptr);

// What CmmcBDtTFBF made of a transfer text file.
struct BinaryResult {
    int EscSw = 0;          // 0 done, 1 stopped by Esc, 2 not transfer text, 3 bad data (kept as .incomplete)
    QString kind;
    QString output;         // the output file (or the .incomplete file, or the kept scrambled text)
    qint64 bytes = 0;
    QString info;           // the file information
};

// The transfer text file `textPath` back to bytes. Mode 0 a file the user or the language
// chose, 10 a scrambled file of the Alt+Q prompt: the kind and file information come from the
// file, the output goes into the temporary folder. Mode 1 a received file: `kind` and `info`
// are the receiver's, the output goes into the receive folder. The output never replaces a
// file: a taken name becomes "name (1).ext". Success needs the end mark "Z", the trailer,
// the declared count equal to the bytes and the header's size; else the bytes decoded are
// kept as name + ".incomplete" and "BinaryFile Convert  Error  ( reason )" is printed.
// `scrambledKept`: QF/QM outside mode 10 without QON are kept as received (mode 1) or
// refused (mode 0).
BinaryResult CmmcBDtTFBF(Workbench& wb, int mode, const QString& textPath, const QString& kind = QString(),
                         const QString& info = QString());
