// Binary data to transfer text and back, in blocks (1,024 bytes one way, 1,024,000
// characters the other), with the window's events served at most every 20 ms so that Esc
// can stop a long conversion. An output is written beside its destination and moved there
// only when complete, so a stopped conversion leaves nothing behind.
#include "comm/transfer_files.h"
#include "comm/comm_state.h"
#include "comm/received_names.h"
#include "comm/serial_frame.h"
#include "comm/serial_receive.h"
#include "comm/transfer_codec.h"
#include "core/atomic_file.h"
#include "core/workbench.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>

namespace {
// One block becomes 2,048 characters of text. Esc is looked at once per block, so the size also
// bounds the work done between two looks.
constexpr qsizetype kByteBlock = 1024;
// A full block decodes to 512,000 bytes at most, as two characters make one byte.
constexpr qsizetype kTextBlock = 1024000;
constexpr qsizetype kTrailerWindow = 1024;   // the file information is sought in the last 1,024 bytes
constexpr qsizetype kWriteSize = 1 << 20;      // transfer text written a mebibyte at a time

// Serves the window's events when 20 ms have passed (and on the first call), and shows the
// seconds in Lbl1 every 5 s.
class Progress {
public:
    // Both times start equal, so Lbl1 first changes after more than 5,000 ms; a short conversion
    // never shows seconds there.
    Progress(Workbench& wb) : wb_(wb), start_(wb.clockMs()), shown_(start_) {}
    void step() {
        // The flag is tested first because the timer isn't started until the first call, and its
        // elapsed time means nothing before that.
        if (!yielded_ || timer_.elapsed() >= 20) {
            yielded_ = true;
            timer_.restart();
            if (wb_.clockMs() - shown_ > 5000) {
                // Set before the yield, so the events served there can already paint the new
                // seconds.
                shown_ = wb_.clockMs();
                wb_.f.Lbl[1].setText(secondsSince(wb_, start_) + QStringLiteral(" [Sec]"));
            }
            // Key presses are handled in here, which is why the conversion loops test EscSw
            // directly after step().
            wb_.yield();
        }
    }
    QString seconds() { return secondsSince(wb_, start_); }

private:
    Workbench& wb_;
    double start_, shown_;
    QElapsedTimer timer_;
    bool yielded_ = false;
};

void print(Workbench& wb, const QString& line) { wb.f.BxPctrF.print(line); }

void busy(Workbench& wb, bool on) {
    // Without a window there is no cursor to change, and the conversion still runs.
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(on);
}

// The declared byte count of file information "|name|_123B"; -1 without one.
qint64 declaredCount(const QString& info) {
    // The search starts at 1 so that the opening bar can't match when the name itself begins with
    // "_": in "|_a|_5B" the separator found is at 3, not 0.
    const qsizetype bar = info.indexOf(QStringLiteral("|_"), 1);
    if (bar < 0)
        return -1;
    // In "|a.bin|_123B" the separator is at 6 and the "B" at 11, so three characters from 8 are
    // taken: "123". Without a "B" the rest of the text is taken and must be all digits to pass.
    const qsizetype b = info.indexOf(u'B', bar + 2, Qt::CaseInsensitive);
    const QString digits = info.mid(bar + 2, b < 0 ? -1 : b - bar - 2);
    // Eighteen digits always fit a qint64, so a longer number is refused before conversion.
    if (digits.isEmpty() || digits.size() > 18)
        return -1;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// Decodes with the encoding named by the setting CmCod; a name Qt doesn't know falls back to UTF-8
// rather than losing the file information.
QString decodeName(Workbench& wb, const QByteArray& bytes) {
    QStringDecoder d(wb.settings.cur.CmCod.toUtf8().constData());
    if (!d.isValid())
        d = QStringDecoder(QStringDecoder::Utf8);
    return d.decode(bytes);
}

// The file information of a transfer text: from the last "Z|*|" of its last 1,024 bytes,
// the text from the first "|" after it; *at: where "Z|*|" stands in the file.
QByteArray trailerOf(QFile& file, qint64* at) {
    const qint64 size = file.size();
    // A file shorter than the window is read from its start.
    const qint64 from = std::max<qint64>(0, size - kTrailerWindow);
    file.seek(from);
    const QByteArray tail = file.read(size - from);
    // Only this copy has "z" raised, to find the mark in either case; the information returned
    // comes from the untouched bytes, so the file name keeps its letters.
    QByteArray upper = tail;
    for (char& ch : upper)
        if (ch == 'z')
            ch = 'Z';
    const qsizetype z = upper.lastIndexOf("Z|*|");
    *at = -1;
    // Asks for at least four bytes after the four of the mark. On this and the next refusal *at
    // stays -1, which no end mark found by the decoder can equal.
    if (z < 0 || tail.size() - z < 8)
        return {};
    // Starts behind the mark, whose own two bars would otherwise be found first.
    const qsizetype bar = tail.indexOf('|', z + 4);
    if (bar < 0)
        return {};
    *at = from + z;
    return tail.mid(bar);
}

// Mode 1, a receive, writes to the receive folder. Other modes use TempDrTr, or the setting TmpDr
// when that is empty.
QString outputFolder(Workbench& wb, int mode) {
    if (mode == 1)
        return receiveFolder(wb);
    const QString dir = wb.f.dirs.TempDrTr.isEmpty() ? wb.settings.cur.TmpDr : wb.f.dirs.TempDrTr;
    return QDir(dir).absolutePath();
}
}  // namespace

bool isConvertibleKind(const QString& kind) { return !kindOutputName(kind).isEmpty(); }

// This table decides both which kinds convert and their fallback output names, since
// isConvertibleKind only asks whether a name comes back. The comparison is case-sensitive, and an
// unknown kind gives a null string.
QString kindOutputName(const QString& kind) {
    static const struct {
        const char* kind;
        const char* name;
    } names[] = {{"BM", "BMTmp.Bnr"}, {"PM", "PMTmp.Bnr"}, {"QM", "QMTmp.Bnr"}, {"BF", "BFTmp.Bnr"},
                 {"PF", "PFTmp.Bnr"}, {"SF", "SFTmp.WAV"}, {"VF", "VFTmp.AVI"}, {"QF", "QFTmp.Bnr"}};
    for (const auto& n : names)
        if (kind == QLatin1String(n.kind))
            return QString::fromLatin1(n.name);
    return QString();
}

// Gives the name as it travels in the file information: without its folder and in the encoding
// CmCod. A name that can't travel becomes a single blank, so the conversion goes on without it.
QByteArray sentFileName(Workbench& wb, const QString& name) {
    const QString base = QFileInfo(name).fileName();
    // A bar inside the name would be taken for a separator when the receiver splits "|name|_123B".
    bool bad = base.isEmpty() || base.size() > 100 || base.contains(u'|');
    for (QChar ch : base)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch.category() == QChar::Other_Control)
            bad = true;
    if (bad)
        return " ";
    QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData(), QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return " ";
    const QByteArray bytes = enc.encode(base);
    // If the encoding can't express some character, the whole name is dropped instead of sending
    // an altered one.
    return enc.hasError() ? QByteArray(" ") : bytes;
}

// Writes an 8-character header, two characters a byte, then "Z|*|" and the file information.
// Returns 0 when done, 1 when stopped by Esc, 2 for no data and 3 for a file error; *textLength is
// set only on 0.
int CmmcBDtBFTF(Workbench& wb, const BinarySource& src, const QString& textPath, qint64* textLength) {
    if (src.length <= 0 || !src.data)
        return 2;
    busy(wb, true);
    Progress progress(wb);
    print(wb, QStringLiteral("Binary --> Text  ( Stop --> EscKey )"));
    const ScrambleKey key = isScrambledKind(src.kind) ? scrambleKey(wb.settings.cur.CmcBT) : ScrambleKey{};
    const QByteArray info = fileInformation(sentFileName(wb, src.name), src.length);
    bool stopped = false;
    bool readFailed = false;
    // Returning false from the writer abandons the output. The result alone doesn't tell why, so
    // the two flags carry the reason out.
    const ReplaceResult r = atomicReplace(
        textPath,
        [&](QIODevice& out) {
            if (out.write(typedHeader(src.kind, 2 * src.length)) != 8)
                return false;
            // The text of many blocks goes out in one write: the output is unbuffered.
            QByteArray text;
            // A block is added only while the text is below kWriteSize, so it can pass that size
            // by less than one block's 2,048 characters.
            text.reserve(kWriteSize + 2 * kByteBlock);
            qint64 left = src.length;
            while (left > 0) {
                progress.step();
                if (wb.m.EscSw == 1) {
                    print(wb, QStringLiteral("ProcessStop"));
                    stopped = true;
                    return false;
                }
                // Never reads past src.length, even if the device holds more, because the header
                // and the file information have already fixed that count.
                const QByteArray block = src.data->read(std::min<qint64>(kByteBlock, left));
                // No data while some is still due means the source is shorter than announced; the
                // output is given up.
                if (block.isEmpty()) {
                    readFailed = true;
                    return false;
                }
                left -= block.size();
                encodeBody(block.constData(), block.size(), key, text);
                // The second condition writes the remainder, which is usually below a mebibyte and
                // would otherwise be lost.
                if (text.size() >= kWriteSize || left == 0) {
                    if (out.write(text) != text.size())
                        return false;
                    text.clear();
                }
            }
            return out.write("Z|*|" + info) == 4 + info.size();
        },
        FileKind::Work);
    busy(wb, false);
    // Tested before the result, since a stop makes the replacement fail too and would be shown as
    // a file error.
    if (stopped) {
        wb.f.Lbl[1].setText(QStringLiteral("Transaction Stop"));
        return 1;
    }
    if (!r || readFailed) {
        wb.f.Lbl[2].setText(QStringLiteral("File Error"));
        return 3;
    }
    const qint64 length = QFileInfo(textPath).size();
    if (textLength)
        *textLength = length;
    print(wb, progress.seconds() + QStringLiteral("[Sec]  ") + QString::number(src.length) + QStringLiteral("[B]  ") +
                  QString::number(length) + QStringLiteral("[B]"));
    print(wb, src.shown);
    print(wb, QStringLiteral("Text File Convert"));
    return 0;
}

// Decodes into a temporary file and gives it the final name only if end mark, trailer, byte count
// and header all agree. EscSw in the result is 1 for a stop, 2 for text of no known kind or a
// refused scrambled one, 3 for an error and 4 for scrambled text kept undecoded.
BinaryResult CmmcBDtTFBF(Workbench& wb, int mode, const QString& textPath, const QString& kindIn, const QString& infoIn) {
    BinaryResult res;
    FMain& f = wb.f;
    CommState& c = commState(wb);
    auto notTransferText = [&](const QString& extra = QString()) {
        print(wb, QStringLiteral("BinaryDataTextでない"));
        if (!extra.isEmpty())
            print(wb, extra);
        f.Lbl[1].setText(QStringLiteral("Process Stop"));
        wb.m.EscSw = 2;
        res.EscSw = 2;
        return res;
    };
    QFile in(textPath);
    if (!in.open(QIODevice::ReadOnly)) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        res.EscSw = 3;
        return res;
    }
    Progress progress(wb);
    qint64 trailerAt = -1;
    const QByteArray trailer = trailerOf(in, &trailerAt);
    // trailerOf leaves the file at its end, so the header needs this step back.
    in.seek(0);
    const QByteArray header = in.read(8);
    // A receive hands in the kind and information it already has; otherwise both come from the
    // file, the kind being the second and third characters of the header.
    if (mode == 1) {
        res.kind = kindIn;
        res.info = infoIn;
    } else {
        res.kind = QString::fromLatin1(header.mid(1, 2));
        res.info = decodeName(wb, trailer);
    }
    if (!isConvertibleKind(res.kind))
        return notTransferText();
    // The name of the file information, by the rule for names a peer gives.
    QString name;
    const qsizetype bar = res.info.indexOf(QStringLiteral("|_"), 1);
    if (res.info.startsWith(u'|') && bar >= 1)
        name = sanitisedBaseName(res.info.mid(1, bar - 1));
    // Reached when the information has no usable name, for example the single blank a sender puts
    // in for one it couldn't send, if nothing is left of it after cleaning.
    if (name.isEmpty())
        name = kindOutputName(res.kind);
    const QString folder = outputFolder(wb, mode);
    if (folder.isEmpty()) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        res.EscSw = 3;
        return res;
    }
    // Scrambled kinds turn back only through the Alt+Q prompt or a receive under QON.
    if (isScrambledKind(res.kind) && !(mode == 10 || (mode == 1 && c.CmcRcvQSw == 1))) {
        // Outside a receive the text is already a file, so refusing loses nothing. A receive
        // instead stores the text, still scrambled, so it can be converted later.
        if (mode != 1)
            return notTransferText(QStringLiteral("Scrambled Kind : Alt+Q  [ , QTF"));
        QFile kept;
        // Back to the start, because the header was read above and the kept copy must include it.
        in.seek(0);
        if (!createNewFile(folder, name + QStringLiteral(".txt"), kept)) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            res.EscSw = 3;
            return res;
        }
        while (!in.atEnd())
            kept.write(in.read(1 << 20));
        kept.close();
        res.output = kept.fileName();
        res.EscSw = 4;
        print(wb, QStringLiteral("Scrambled Data Kept  ") + res.output);
        return res;
    }
    print(wb, QStringLiteral("Text --> Binary  ( Stop --> EscKey )"));
    // Catches an Esc from before the loop, while there is no temporary file yet.
    if (wb.m.EscSw == 1) {
        print(wb, QStringLiteral("ProcessStop"));
        res.EscSw = 1;
        return res;
    }
    busy(wb, true);
    // Made in the destination folder, so the final step is a rename there and not a copy from
    // elsewhere. Until auto-removal is switched off below, every early return deletes it.
    QTemporaryFile out(QDir(folder).filePath(QStringLiteral(".convert-XXXXXX")));
    if (!out.open()) {
        busy(wb, false);
        f.Lbl[2].setText(QStringLiteral("None File"));
        res.EscSw = 3;
        return res;
    }
    const ScrambleKey key = isScrambledKind(res.kind) ? scrambleKey(wb.settings.cur.CmcBT) : ScrambleKey{};
    // Lives outside the loop because a block may end between the two characters of a byte; the
    // decoder keeps the first half for the next block.
    BodyDecoder decoder(key);
    QByteArray bytes;
    qint64 position = 8;      // characters read, the header included
    qint64 endAt = -1;        // where the end mark "Z" stands
    bool writeFailed = false;
    in.seek(8);
    while (!in.atEnd()) {
        progress.step();
        if (wb.m.EscSw == 1) {
            busy(wb, false);
            print(wb, QStringLiteral("ProcessStop"));
            f.Lbl[1].setText(QStringLiteral("Process Stop"));
            res.EscSw = 1;
            return res;
        }
        const QByteArray block = in.read(kTextBlock);
        if (block.isEmpty())
            break;
        bytes.clear();
        qsizetype used = 0;
        const BodyStatus s = decoder.decode(block.constData(), block.size(), bytes, &used);
        // Written before the status is looked at, so bytes decoded ahead of a bad character or the
        // end mark still reach the file.
        if (out.write(bytes) != bytes.size()) {
            writeFailed = true;
            break;
        }
        res.bytes += bytes.size();
        // Must come before position moves on, as used counts within this block. A 3-byte body in
        // one block gives 8 + 6 = 14, the file offset of the "Z".
        if (s == BodyStatus::End)
            endAt = position + used;
        position += block.size();
        if (s != BodyStatus::UsedUp && s != BodyStatus::HalfByte)
            break;
    }
    busy(wb, false);
    // The file is buffered, so a full disk may show only at this flush; it has to be known before
    // the file gets its final name.
    if (writeFailed || !out.flush()) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        res.EscSw = 3;
        return res;
    }
    // With no body at all the loop never decodes and the status is still UsedUp, which is reported
    // below as a missing end mark.
    const BodyStatus status = decoder.status();
    if (!decoder.statusText().isEmpty())
        print(wb, decoder.statusText());
    if (status == BodyStatus::UsedUp)
        print(wb, QStringLiteral("Data MostRear  End"));
    // What makes the output the file the sender had.
    QString reason;
    // The first check that fails gives the reason. For 5 bytes the "Z" must stand at 18, the same
    // place trailerOf found, the information must say 5, and the header must be the one for 10
    // characters. A "Z" earlier in the body therefore fails as an incorrect trailer.
    const qint64 declared = declaredCount(res.info);
    if (status != BodyStatus::End)
        reason = status == BodyStatus::UsedUp || status == BodyStatus::HalfByte ? QStringLiteral("None ZEnd")
                                                                                 : QStringLiteral("Data Error");
    else if (endAt != trailerAt)
        reason = QStringLiteral("Trailer Incorrect");
    else if (declared < 0)
        reason = QStringLiteral("None ByteNumber");
    else if (declared != res.bytes)
        reason = QStringLiteral("ByteNumber Incorrect");
    else if (header != typedHeader(res.kind, 2 * res.bytes))
        reason = QStringLiteral("Header Incorrect");
    const QString result = progress.seconds() + QStringLiteral("[Sec]  ");
    // From here the file is moved, not removed with the temporary object.
    out.setAutoRemove(false);
    // The path is noted before the rename: with auto-removal off, a failed rename would leave the
    // temporary file behind unless it is deleted by this name.
    const QString written = out.fileName();
    if (!reason.isEmpty()) {
        // What was decoded is kept, but under a name that can't be mistaken for the complete file.
        res.output = renameToNewName(out, folder, name + QStringLiteral(".incomplete"));
        if (res.output.isEmpty())
            QFile::remove(written);
        print(wb, res.info);
        if (!res.output.isEmpty())
            print(wb, res.output);
        print(wb, QStringLiteral("BinaryFile Convert  Error  ( ") + reason + QStringLiteral(" )"));
        // Set in the workbench as well as in the result, so code that looks only at wb.m sees the
        // failure too.
        wb.m.EscSw = 3;
        res.EscSw = 3;
        return res;
    }
    res.output = renameToNewName(out, folder, name);
    if (res.output.isEmpty()) {
        QFile::remove(written);
        f.Lbl[2].setText(QStringLiteral("None File"));
        res.EscSw = 3;
        return res;
    }
    print(wb, res.info);
    print(wb, QString::number(res.bytes) + QStringLiteral("B  0"));
    // For QM the output path is printed only in mode 10; res.output holds it in either case.
    print(wb, result + (res.kind == u"QM" && mode != 10 ? QString() : res.output));
    print(wb, QStringLiteral("BinaryFile Convert"));
    // Clears a value left by an earlier stop or error, so success reads as 0.
    wb.m.EscSw = 0;
    return res;
}
