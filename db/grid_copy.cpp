// The grid's selection as text, and the commands that copy it to the clipboard, to TxtM1 and
// to a CSV file, with TxtM1's two forms.
#include "db/grid_copy.h"
#include "core/atomic_file.h"
#include "core/file_names.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "db/db_command.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {
// Turns the selected rectangle into one text and hands it to the clipboard, to TxtM1 or to a file.
// selectionText() does the reading; the copies to clipboard and memory take its mode from
// copyLineMode(), while the CSV file always uses mode 2. Each command that reads the grid builds
// the whole text before it changes its target, so a cell that throws leaves the target as it was.
// The two form changes work on TxtM1 alone and never look at the grid.
const QString kCrLf = QStringLiteral("\r\n");

// CR made CR LF, and a CR LF that was there already (now CR LF LF) made CR LF again.
QString crLfLineEnds(QString t) {
    // The order matters: the first step turns an existing CR LF into CR LF LF, which the second
    // folds back. A lone LF passes through unchanged.
    t.replace(u'\r', kCrLf);
    t.replace(QStringLiteral("\r\n\n"), kCrLf);
    return t;
}

void busy(Workbench& wb, bool on) {
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(on);
}
}  // namespace

// Any setting other than "L" or "CSV" counts as 0, so an unknown or empty text falls back to the
// plain grid form.
int copyLineMode(const FDtBs& d) {
    if (d.GrdCpyPrcs == u"L")
        return 1;
    if (d.GrdCpyPrcs == u"CSV")
        return 2;
    return 0;
}

// Modes other than 1 and 2 are stored as "0". The settings line is built after the field is set,
// so that it is made from the new mode.
void setCopyLineMode(Workbench& wb, int mode) {
    FDtBs& d = dtbsOf(wb);
    d.GrdCpyPrcs = mode == 1 ? QStringLiteral("L") : mode == 2 ? QStringLiteral("CSV") : QStringLiteral("0");
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
}

void setCopyConfirmation(Workbench& wb, bool ask) {
    FDtBs& d = dtbsOf(wb);
    d.GrdCpyCnfrm = ask ? 1 : 0;
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
}

QString csvField(const QString& cell) {
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\r') && !cell.contains(u'\n'))
        return cell;
    QString q = cell;
    // The inner quotes are doubled before the outer pair is added, else the outer pair would be
    // doubled too: a"b becomes "a""b".
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString selectionText(const FDtBs& d, int mode) {
    const DbGridModel::CellRange s = d.DBGrd.selection();
    if (s.empty())
        return QString();
    QString out;
    for (int r = s.top; r <= s.bottom; ++r) {
        // The separator goes before every row but the first, so the text has no line end after its
        // last row.
        if (r > s.top)
            out += mode == 0 ? QStringLiteral("\r") : kCrLf;
        for (int c = s.left; c <= s.right; ++c) {
            QString error;
            // The limit -1 takes the whole value, where the view shows at most kCellChars
            // characters. A cell with an override gives the override's text, not its record's
            // value.
            QString cell = d.DBGrd.cellText(r, c, -1, &error);
            if (!error.isEmpty())
                throw std::runtime_error(error.toLocal8Bit().toStdString());   // reported by the command frame
            if (mode == 2) {
                if (c > s.left)
                    out += u',';
                // Line ends are made CR LF inside the field first; csvField() then quotes the cell
                // because it holds a CR or LF.
                out += csvField(crLfLineEnds(cell));
            } else {
                if (c > s.left)
                    out += u'\t';
                out += mode == 1 ? crLfLineEnds(cell) : cell;
            }
        }
    }
    return out;
}

QString CpyDBGrd(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // The current cell and the selection stay as they were: the text is read, not navigated.
    return selectionText(d, copyLineMode(d));
}

void CpyGrdClpBrd(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdClpBrd_Click"), [](Workbench& w) {
        FDtBs& d = dtbsOf(w);
        if (!w.svc.clipboard)
            return;
        busy(w, true);
        // Read first: a cell that cannot be read leaves the clipboard as it was.
        const QString text = CpyDBGrd(w);
        w.svc.clipboard->clear();
        w.svc.clipboard->setText(text);
        busy(w, false);
        d.LMssg2.setText(QStringLiteral("Diagram Data  Copy to Clipboard") + (text.isEmpty() ? QStringLiteral(" ( None Data )") : QString()));
    });
}

void CpyGrdMmry(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdMmry_Click"), [](Workbench& w) {
        FDtBs& d = dtbsOf(w);
        const QString text = CpyDBGrd(w);
        // The text replaces what TxtM1 held, so its file name and format are reset with it and no
        // longer describe the former text.
        w.m.TxtM[1] = text;
        w.m.TxtMF[1] = QStringLiteral("M1DB.TXT");
        w.m.TxtMFmt[1] = TextFormat{};
        d.LMssg2.setText(QStringLiteral("DiagramのData  TxtM1  Copy  ( M1DB.TXT )")
                         + (text.isEmpty() ? QStringLiteral("   ( None Data )") : QString()));
    });
}

void CpyGrdMmryAdd(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdMmryAdd_Click"), [](Workbench& w) {
        FDtBs& d = dtbsOf(w);
        // The line end is put in front of the added text, even when TxtM1 is empty. A cell that
        // cannot be read throws before the append, so TxtM1 keeps its content.
        w.m.TxtM[1] += kCrLf + CpyDBGrd(w);
        d.LMssg2.setText(QStringLiteral("TxtM1   DiagramData  Add"));
    });
}

void MmryGrdCSVTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    QString& t = wb.m.TxtM[1];
    // Changes characters in place: "a", Tab, "b", CR, "c" becomes "a,b", CR LF, "c".
    t.replace(u'\t', u',');
    t = crLfLineEnds(t);
    d.LMssg2.setText(QStringLiteral("TxtM1 Data    CSVType Change"));
}

void MmryCSVGrdTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    QString& t = wb.m.TxtM[1];
    t.replace(u',', u'\t');
    // Rows are parted by a single CR in the grid form, so each CR LF shrinks to CR; a lone LF
    // stays.
    t.replace(kCrLf, QStringLiteral("\r"));
    d.LMssg2.setText(QStringLiteral("TxtM1 Data    Diagram Type Change"));
}

void CpyGrdCSVF(Workbench& wb) {
    runDbCommand(wb, QStringLiteral("CpyGrdCSVF_Click"), [](Workbench& w) {
        FDtBs& d = dtbsOf(w);
        const QString rows = selectionText(d, 2);
        // Tests the text, not the selection: a single selected cell with an empty value also ends
        // here, while two empty cells in a row give "," and go on.
        if (rows.isEmpty()) {
            d.LMssg2.setText(QStringLiteral("None Data"));
            return;
        }
        // The header names the columns the selection holds, in the grid's order.
        const DbGridModel::CellRange s = d.DBGrd.selection();
        QStringList names;
        for (int c = s.left; c <= s.right; ++c) {
            // Grid columns skip binary fields, so the column number cannot index Flds directly. A
            // column without a field gets an empty name, which keeps the header as wide as the
            // rows.
            const int field = d.DBGrd.gridColumnField(c);
            names << csvField(field >= 0 && field < int(d.Flds.size()) ? d.Flds[size_t(field)].name : QString());
        }
        const QString text = names.join(u',') + kCrLf + rows;
        if (!w.svc.dialogs)
            return;
        auto& dirs = w.f.dirs;
        const QString dir = dirs.DBFOpnDr.isEmpty() ? dbFolder(w) : dirs.DBFOpnDr;
        // The dialog starts at the last file name used, in the last folder or else in dbFolder();
        // without a name it starts at the folder itself.
        const QString start = dirs.DBFOpnNm.isEmpty() ? dir : QDir(dir).filePath(dirs.DBFOpnNm);
        const QString path = w.svc.dialogs->saveFile(QStringLiteral("Diagram Select Data  Save to CSVFile"), start,
                                                      dialogFilter(DialogFilter::DB));
        // An empty path means no file was chosen: the remembered folder and name stay as they were
        // and nothing is written.
        if (path.isEmpty()) {
            d.LMssg2.setText(QString());
            w.m.StopSw = 32755;
            return;
        }
        const QFileInfo fi(path);
        // The choice is remembered before the write, so after a failed save the next dialog still
        // starts at this folder and name.
        dirs.DBFPth = path;
        if (!fi.absolutePath().isEmpty())
            dirs.DBFOpnDr = QDir(fi.absolutePath()).path() + u'/';
        dirs.DBFOpnNm = fi.fileName();
        busy(w, true);
        // The header and rows go out together as UTF-8 in one replacement. On failure the reason
        // goes to dbFailure() and the "Save" message is not shown.
        const ReplaceResult written = atomicReplace(path, text.toUtf8());
        busy(w, false);
        if (!written) {
            dbFailure(w, QStringLiteral("CpyGrdCSVF_Click"), written.error);
            return;
        }
        d.LMssg2.setText(QStringLiteral("Diagram Data   Select ") + path + QStringLiteral(" Save"));
    });
}
