// Fields and record views: the field list, opening a view in the grid or the data text box,
// navigation, long text and binary values, the position display and the column widths.
#include "core/workbench.h"
#include "db/db_menu_table.h"
#include "db/cell_paths.h"
#include "db/csv_columns.h"
#include "db/db_search.h"
#include "db/db_command.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/grid_model.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include <cmath>

namespace {
// Reads a table's fields, opens its records in the grid or the text box, and moves through them.
// DtBsOpnTr is the centre: it has FldVw refresh the table and field state, then follows DtBsOpnSw
// into the grid, text or search path. gridView and textView only set that mode and the visible
// controls; the records are opened by a later DtBsOpnTr. RcrdCnt, counted from 1, carries the
// position between the two views, and PtVwGT shows it.
const QString kCrLf = QStringLiteral("\r\n");
const QString kStar = QStringLiteral("*");

// An empty text still prints one empty line, as the split then gives one empty part.
void printLines(Workbench& wb, const QString& text) {
    for (const QString& line : text.split(kCrLf))
        wb.f.BxPctrF.print(line);
}

// A name made fit for a file name: "/", "..", NUL and control characters become "_".
QString fileNamePart(const QString& name) {
    QString s = name;
    // Dots go in pairs, so a single dot stays: "a/b..c.d" ends as "a_b_c.d".
    s.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (QChar& c : s)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return s;
}

// Returns the place in Flds of the first exact match, case included, or -1. "*" is not put into
// Flds by FldVw, so it normally gives -1, which callers take as "no single field".
int fieldIndex(const FDtBs& d, const QString& name) {
    for (int i = 0; i < int(d.Flds.size()); ++i)
        if (d.Flds[size_t(i)].name == name)
            return i;
    return -1;
}

// Binary values count their raw bytes, others the UTF-8 length of their shown text, so "é" counts
// 2. A null value counts 0.
qint64 valueBytes(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return valueText(v).toUtf8().size();
}

void reportKind(Workbench& wb, const QString& procedure, const QString& kind, int focus) {
    wb.m.ErrSN = procedure;
    ErTrDB(wb, kind, focus);
}

void searchLabelBack(FDtBs& d) {
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
}

// While the label says "TableAdd" the focus stays where it is; "ColumnAdd" sends it to the field
// combo, and other labels to the table combo.
void noRecordFocus(FDtBs& d) {
    if (d.LblSrch.text() == u"ColumnAdd")
        emit d.focusRequested(2);
    else if (d.LblSrch.text() != u"TableAdd")
        emit d.focusRequested(1);
}
}  // namespace

// Rebuilds the field state from the connection. TblVw runs first, and the rest needs its result:
// below 3 in DtBsFlOpnSw no tables are read and nothing here is changed.
void FldVw(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    TblVw(wb);
    if (d.DtBsFlOpnSw < 3)
        return;
    const QString table = d.CmbTblVw.text();
    d.TblName = table;
    d.FileTypTbl = table;
    // Taken before the combo is refilled, so that the user's choice can be found again in the new
    // list.
    const QString remembered = d.CmbFldVw.text();
    d.Flds.clear();
    d.NoFldSw = 0;
    d.FldVwShw.clear();
    QString error;
    std::vector<DbField> fields;
    qint64 all = 0;
    // The second call is skipped when the first fails. Flds is already empty by then, so a failure
    // leaves no fields of the former table behind.
    if (!d.DBCnnctn->fields(table, fields, error) || !d.DBCnnctn->count(table, QString(), all, error)) {
        d.CmbFldVw.clear();
        d.CmbFldVw.setText(kStar);
        dbFailure(wb, QStringLiteral("FldVw"), error, 2);
        return;
    }
    d.AllFldRcrdSm = all;
    d.FldSum = int(fields.size());
    if (fields.empty()) {
        d.CmbFldVw.clear();
        d.LMssg1Cptn += QStringLiteral("0F");
        d.LMssg1.setText(d.LMssg1Cptn);
        d.FldName.clear();
        // DtBsOpnTr looks at this switch after FldVw and stops before it tries to open records
        // without fields.
        d.NoFldSw = 1;
        d.AllFldRcrdSm = 0;
        d.FldBnryCnt = d.FldSmBnry = 0;
        return;
    }
    d.LMssg1Cptn += QString::number(d.FldSum) + QStringLiteral("Fld  ") + QString::number(all) + QStringLiteral("Rcr   ");
    d.LMssg1.setText(d.LMssg1Cptn);
    QStringList names;
    for (const DbField& f : fields) {
        names << f.name;
        d.FldVwShw += kCrLf + f.name + u'(' + QString::number(definedSize(f.type, f.size)) + QStringLiteral(")   ")
            + FldTypTr(f.type);
    }
    d.Flds = fields;
    // "*" goes last so that the other entries keep the same index as in Flds.
    names << kStar;
    d.CmbFldVw.setItems(names);
    int at = int(names.indexOf(remembered));
    if (at < 0)
        at = 0;
    d.CmbFldVw.setText(names[at]);
    // "*" has no entry in Flds, so it stands on field 0 here. With fields A and B the list is A,
    // B, "*"; a remembered "*" is found at 2, and using 2 as an index into Flds would run past its
    // end.
    d.FldCnt = names[at] == kStar ? 0 : at;
    d.FldName = d.Flds[size_t(d.FldCnt)].name;
    d.FldTyp = d.Flds[size_t(d.FldCnt)].type;
    d.FldBnryCnt = 0;
    for (const DbField& f : d.Flds)
        if (isBinaryType(f.type))
            ++d.FldBnryCnt;
    // Despite its name this is the number of fields that are not binary: 5 fields with 1 binary
    // give 4. The grid's column limits are taken from it.
    d.FldSmBnry = d.FldSum - d.FldBnryCnt;
    qint64 notNull = 0;
    // The count is asked for the chosen field, which is the first one when the combo shows "*".
    if (!d.DBCnnctn->count(table, d.FldName, notNull, error)) {
        dbFailure(wb, QStringLiteral("FldVw"), error, 2);
        return;
    }
    d.RcrdSmAll = notNull;
    wb.m.TxtM[0] = d.TblVwShw + kCrLf + d.FldVwShw;
    wb.m.TxtMF[0] = QStringLiteral("M0Fld.TXT");
}

void CmbTblVwRtrn(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // A repeated call while the latch is set is dropped; the latch is released at the single exit
    // below.
    if (d.CmbTblVw.takeListChoice() || d.BusyLatch)
        return;
    d.BusyLatch = 1;
    // ErrFlg is kept while PgON is set. The key hint at the end is shown only when the flag is 0,
    // so it does not cover an error message.
    if (wb.f.PgON == 0)
        d.ErrFlg = 0;
    statusReset(wb);
    if (d.CmbTblVw.text().isEmpty()) {
        TblVw(wb);
        emit d.focusRequested(1);
    } else {
        // FldVw calls TblVw itself, so only the branch for an empty name calls it directly.
        FldVw(wb);
        if (d.DtBsFlOpnSw >= 3)
            emit d.focusRequested(2);
    }
    wb.f.BxTxD->setVisible(false);
    wb.f.BxPctrF.cls();
    if (d.TblVwShw.isEmpty())
        wb.f.BxPctrF.print(QStringLiteral("None Table"));
    else
        printLines(wb, d.TblVwShw);
    if (d.ErrFlg == 0)
        d.LMssg2.setText(QStringLiteral("DtTxtBox [ F7 ]      Diagram [ F8 ]"));
    d.BusyLatch = 0;
}

void FldVwEntr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch)
        return;
    statusReset(wb);
    // This check comes before the latch is set, so its early return has no latch to release.
    if (d.DtBsFlOpnSw <= 2) {
        reportKind(wb, QStringLiteral("FldVwEntr"), QStringLiteral("DBNOpn"), -1);
        return;
    }
    d.BusyLatch = 1;
    d.RcrdCnt = 1;
    // Outside "Exct" mode this also refreshes FldVwShw, so the field list must be printed after
    // it.
    DtBsOpnTr(wb);
    wb.f.BxTxD->setVisible(false);
    wb.f.BxPctrF.cls();
    printLines(wb, d.FldVwShw);
    d.LMssg3.setText(d.DtSrcName);
    // Goes with the path just written to LMssg3: statusReset chooses between path and key text by
    // this switch.
    d.LMssg3Sw = 0;
    d.BusyLatch = 0;
}

// Opens the records for OpnFld and brings RcrdCnt into range. "*" is handed to DtBsOpn0 as an
// empty field name and put back afterwards, since later checks compare OpnFld with the combo's
// text.
void DtBsOpnSlct(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const QString field = d.OpnFld == kStar ? QString() : d.OpnFld;
    if (!DtBsOpn0(wb, d.TblName, field))
        return;
    d.OpnFld = field.isEmpty() ? kStar : field;
    // RcrdCnt may come from a longer record set: 15 becomes 10 when there are 10 records. An empty
    // set keeps 1, so RcrdSum has to be tested before RcrdCnt is used to read.
    if (d.RcrdSum == 0)
        d.RcrdCnt = 1;
    else if (d.RcrdCnt > d.RcrdSum)
        d.RcrdCnt = d.RcrdSum;
    else if (d.RcrdCnt < 1)
        d.RcrdCnt = 1;
    // The field is shown counted from 1: 120 records with FldCnt 2 add "120R(F3)".
    d.LMssg1Cptn += QString::number(d.RcrdSum) + QStringLiteral("R(F") + QString::number(d.FldCnt + 1) + QStringLiteral(")  ");
    d.LMssg1.setText(d.LMssg1Cptn);
}

// Opens the records in the way DtBsOpnSw asks for. "Exct" skips the field read and matches none of
// the branches, so it changes nothing here.
void DtBsOpnTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DtBsFlOpnSw <= 2) {
        reportKind(wb, QStringLiteral("DtBsOpnTr"), QStringLiteral("DBNOpn"), -1);
        return;
    }
    const bool gridMode = d.DtBsOpnSw == u"SlctG" || d.DtBsOpnSw == u"SrchG";
    if (d.DtBsOpnSw != u"Exct") {
        FldVw(wb);
        // FldVw can lower the open state, so it is tested again after the call.
        if (d.DtBsFlOpnSw < 3)
            return;
        if (d.NoFldSw == 1) {
            if (gridMode)
                d.DBGrd.clearFrame(2);
            else
                DTxt32Rc(wb, QString());
            d.LMssg2.setText(QStringLiteral("None Field"));
            return;
        }
    }
    if (d.DtBsOpnSw == u"SrchG" || d.DtBsOpnSw == u"SrchT") {
        DtBsOpnSrchView(wb);
        return;
    }
    if (d.DtBsOpnSw == u"SlctG") {
        d.OpnFld = d.CmbFldVw.text();
        // The grid is taken off the record set before that set is replaced, and it stays unbound
        // if the open fails or finds no records.
        d.DBGrd.bind(nullptr);
        d.DBGrdCnctSw = 0;
        DtBsOpnSlct(wb);
        if (d.DBRcrdOpnSw != 1)
            return;
        if (d.RcrdSum > 0) {
            // The first page is read here, so that a value over the read limit is reported.
            QString error;
            // RcrdCnt counts from 1 and the record set from 0, so record 1 is read at 0. An
            // invalid value alone is no failure; only one with an error text is.
            if (!d.DBRcrdSet.value(std::clamp<qint64>(d.RcrdCnt, 1, d.RcrdSum) - 1, 0, &error).isValid() && !error.isEmpty()) {
                dbFailure(wb, QStringLiteral("DtBsOpnTr"), error, 2);
                return;
            }
            d.DBGrd.bind(&d.DBRcrdSet);
            d.DBGrdCnctSw = 1;
            // The grid's row is an int while RcrdCnt has 64 bits, so a larger position is capped.
            d.DBGrd.row = int(std::min<qint64>(d.RcrdCnt, INT_MAX));
            d.DBGrd.col = 1;
            d.DtBsFlOpnSw = 4;
            // PtVwGT takes its position from the grid only when DBGrdCnctSw is set, so the switch,
            // row and column come first.
            PtVwGT(wb);
            if (d.GrdVsbl)
                emit d.focusRequested(4);
        } else {
            // Leaves an empty frame with one column more than the fields that are not binary, and
            // at least 2: 4 such fields give 5.
            d.DBGrd.clearFrame(std::max(2, d.FldSmBnry + 1));
            d.LMssg2.setText(QStringLiteral("None Record"));
            noRecordFocus(d);
        }
        return;
    }
    if (d.DtBsOpnSw == u"SlctT") {
        // The text box shows one field at a time, so "*" is replaced by the first field, and the
        // three members describing the field must follow it.
        if (d.CmbFldVw.text() == kStar && !d.Flds.empty()) {
            d.CmbFldVw.setText(d.Flds.front().name);
            d.FldCnt = 0;
            d.FldName = d.Flds.front().name;
            d.FldTyp = d.Flds.front().type;
        }
        d.OpnFld = d.CmbFldVw.text();
        d.DBTxtCnctSw = 0;
        DtBsOpnSlct(wb);
        if (d.DBRcrdOpnSw != 1)
            return;
        // Empties the text box first, so that no text of an earlier record stays when there are no
        // records or the value is binary.
        DTxt32Rc(wb, QString());
        if (d.RcrdSum > 0) {
            d.DBTxtCnctSw = 1;
            DtBsOpnTxt(wb);
            d.DtBsFlOpnSw = 4;
            PtVwGT(wb);
            emit d.focusRequested(5);
        } else {
            d.LMssg2.setText(QStringLiteral("None Record"));
            noRecordFocus(d);
        }
    }
}

// Joins the open records into one text, a line for each record: one field when OpnFld names it,
// otherwise the fields that are not binary, parted by tabs. A single binary field gives only line
// ends. A cancel returns the records gathered so far, while reaching the size limit returns an
// empty text.
QString DtBsDtTxtRc(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    QString text;
    const int single = d.OpnFld == kStar ? -1 : fieldIndex(d, d.OpnFld);
    // Cleared before the loop, so that an old cancel does not stop this run.
    d.DtBsCnclSw = 0;
    for (qint64 r = 0; r < d.DBRcrdSet.size(); ++r) {
        if (single >= 0) {
            if (!isBinaryType(d.Flds[size_t(single)].type))
                text += valueText(d.DBRcrdSet.value(r, single));
        } else {
            QStringList values;
            for (int i = 0; i < int(d.Flds.size()); ++i)
                if (!isBinaryType(d.Flds[size_t(i)].type))
                    values << valueText(d.DBRcrdSet.value(r, i));
            text += values.join(u'\t');
        }
        text += kCrLf;
        // The limit is 134217728 characters. It is tested after each record, so the text can pass
        // it by at most the last record added.
        if (text.size() >= (1 << 27)) {
            wb.m.ErrSN = QStringLiteral("DtBsDtTxtRc");
            wb.m.ErrSX = QStringLiteral("Out of memory");
            ErTrDB(wb, QStringLiteral("ErMsg"), 0);
            return QString();
        }
        // Gives way after each 256 records, at r = 255, 511 and so on, which lets a cancel arrive
        // during a long run.
        if ((r & 255) == 255)
            wb.yield();
        if (d.DtBsCnclSw)
            break;
    }
    return text;
}

// Shows record RcrdCnt of the field OpnFld, by kind: binary values go to BnryMRcTr, long text to
// LngTxtTr, the rest straight into the text box. With "*" open or RcrdCnt outside 1 to RcrdSum
// nothing changes.
void DtBsOpnTxt(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const int field = fieldIndex(d, d.OpnFld);
    if (field < 0 || d.RcrdCnt < 1 || d.RcrdCnt > d.RcrdSum)
        return;
    QString error;
    const QVariant v = d.DBRcrdSet.value(d.RcrdCnt - 1, field, &error);
    // A read error has to be told apart from a missing value, which goes on and is shown as empty.
    if (!v.isValid() && !error.isEmpty()) {
        dbFailure(wb, QStringLiteral("DtBsOpnTxt"), error, 2);
        return;
    }
    const int type = d.Flds[size_t(field)].type;
    if (isBinaryType(type)) {
        BnryMRcTr(wb, v, true);
        return;
    }
    if (isLongTextType(type)) {
        LngTxtTr(wb, v);
        return;
    }
    DTxt32Rc(wb, valueText(v));
    // Field "Name" at record 3 gives "DB_Name3.TXT". The label below keeps the field name
    // unaltered, as it is no file name.
    wb.f.DtFNm = QStringLiteral("DB_") + fileNamePart(d.OpnFld) + QString::number(d.RcrdCnt) + QStringLiteral(".TXT");
    wb.f.Lbl[2].setText(d.OpnFld + u' ' + QString::number(d.RcrdCnt));
    if (type == fieldtype::Boolean)
        d.LMssg2.setText(QStringLiteral("Logic Type Data  ( 0 Data    No Count )"));
}

// Shows a long text and also keeps it in TxtM[0]. For field "Memo" at record 7 the label reads
// "Memo7" and both file names become "DB_Memo7.TXT".
void LngTxtTr(Workbench& wb, const QVariant& v) {
    FDtBs& d = dtbsOf(wb);
    const QString name = fileNamePart(d.OpnFld) + QString::number(d.RcrdCnt);
    wb.m.TxtMF[0] = name;
    if (v.isValid() && !v.isNull()) {
        wb.m.TxtM[0] = valueText(v);
        DTxt32Rc(wb, wb.m.TxtM[0]);
    } else {
        // A null value must clear the memory too, or the previous record's text would remain under
        // the new name.
        wb.m.TxtM[0].clear();
        DTxt32Rc(wb, QString());
    }
    d.LMssg2.setText(QStringLiteral("TxtM0 ") + name + QStringLiteral(" Record"));
    wb.f.Lbl[2].setText(name);
    wb.f.DtFNm = QStringLiteral("DB_") + name + QStringLiteral(".TXT");
    wb.m.TxtMF[0] = wb.f.DtFNm;
}

// Keeps a binary value in BnryM[0] for BnryM0DtVw. With shown false a message appears only for an
// empty value, and the name gets no ending.
void BnryMRcTr(Workbench& wb, const QVariant& v, bool shown) {
    FDtBs& d = dtbsOf(wb);
    auto& b = wb.m.BnryM[0];
    b.BnryMDt = (v.isValid() && !v.isNull()) ? v.toByteArray() : QByteArray();
    b.BnryMLn = double(b.BnryMDt.size());
    b.BnryMF = fileNamePart(d.OpnFld) + QString::number(d.RcrdCnt);
    // Set even for an empty value, so readers must test the data's size as well, as BnryM0DtVw
    // does.
    b.BnryMSw = 1;
    QString msg = b.BnryMDt.isEmpty() ? QStringLiteral("  ( None Data )") : QString();
    if (shown) {
        msg += QStringLiteral("BnryM0    ") + b.BnryMF + QStringLiteral("   Record");
        // Added after the message is built, so the message shows the name without its ending.
        b.BnryMF += QStringLiteral(".B");
    }
    if (!msg.isEmpty())
        d.LMssg2.setText(msg);
    wb.f.Lbl[2].setText(d.OpnFld + u' ' + QString::number(d.RcrdCnt));
}

// Shows the kept binary value as the given type. The type becomes the ending of the name:
// "Photo3.B" with "JPG" turns into "Photo3.JPG".
void BnryM0DtVw(Workbench& wb, const QString& type, bool outer) {
    FDtBs& d = dtbsOf(wb);
    auto& b = wb.m.BnryM[0];
    if (b.BnryMSw != 1 || b.BnryMDt.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None BnryM0   Data"));
        return;
    }
    // The name is cut at its first dot, which also removes the ending of an earlier call, so
    // endings do not pile up.
    const qsizetype dot = b.BnryMF.indexOf(u'.');
    if (dot > 0)
        b.BnryMF.truncate(dot);
    b.BnryMF += u'.' + type;
    // The switch is changed for this one call only and then put back.
    const int16_t before = wb.f.BnryOtSw;
    wb.f.BnryOtSw = outer ? 1 : 0;
    BnryMmryShw(wb, 0);
    wb.f.BnryOtSw = before;
}

// Shows field, row and value size behind the caption. The grid gives the position when it is
// visible and bound; otherwise OpnFld and RcrdCnt do.
void PtVwGT(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    int col = 0;
    qint64 row = 0;
    int field = -1;
    if (d.GrdVsbl && d.DBGrdCnctSw) {
        col = d.DBGrd.col;
        row = d.DBGrd.row;
        field = d.DBGrd.gridColumnField(col);
    } else {
        field = fieldIndex(d, d.OpnFld);
        col = field + 1;
        row = d.RcrdCnt;
    }
    qint64 bytes = 0;
    // A grid row shows the record the view order puts there; the text view counts positions.
    const qint64 pos = d.GrdVsbl && d.DBGrdCnctSw ? d.DBGrd.recordOfRow(row) : row - 1;
    // Without a field, or on a row with no record behind it, the size stays 0 and nothing is read.
    if (field >= 0 && pos >= 0 && pos < d.DBRcrdSet.size())
        bytes = valueBytes(d.DBRcrdSet.value(pos, field));
    // The position goes only into the label, not into LMssg1Cptn, so repeated moves replace it
    // instead of adding to it. Column 3, row 12 and 40 bytes add "F3  R12  40B".
    d.LMssg1.setText(d.LMssg1Cptn + QStringLiteral("  F") + QString::number(col) + QStringLiteral("  R") + QString::number(row)
                     + QStringLiteral("  ") + QString::number(bytes) + u'B');
}

// Moves the text view: "N" next, "P" previous, "S" first, "E" last; another letter reads the
// current record again. The checks before the move make sure that the combos still name the table
// and field that are open.
void TxtBxDBVw(Workbench& wb, QChar move) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch)
        return;
    const QString proc = QStringLiteral("TxtBxDBVw");
    if (d.DtBsFlOpnSw <= 2)
        return reportKind(wb, proc, QStringLiteral("DBNOpn"), -1);
    if (d.CmbTblVw.text() != d.OpnTbl)
        return reportKind(wb, proc, QStringLiteral("TblNOpn"), -1);
    if (d.CmbFldVw.text() == kStar)
        return reportKind(wb, proc, QStringLiteral("FldNSlct"), -2);
    if (d.CmbFldVw.text() != d.OpnFld)
        return reportKind(wb, proc, QStringLiteral("FldNOpn"), -2);
    if (d.DBRcrdOpnSw != 1)
        return reportKind(wb, proc, QStringLiteral("DBNOpn"), -1);
    if (d.RcrdSum == 0)
        return reportKind(wb, proc, QStringLiteral("NRcrd"), 0);
    const int field = fieldIndex(d, d.OpnFld);
    // If the text box was hidden, the first "N" or "P" only brings it back at the same record,
    // while "S" and "E" go on and move.
    if (field >= 0 && !isBinaryType(d.Flds[size_t(field)].type) && !wb.f.BxTxD->isVisible()) {
        wb.f.BxTxD->setVisible(true);
        if (move == u'N' || move == u'P')
            return;
    }
    // Moves stop at the ends: "N" on record 10 of 10 stays at 10, "P" on record 1 stays at 1.
    if (move == u'N')
        d.RcrdCnt = std::min(d.RcrdCnt + 1, d.RcrdSum);
    else if (move == u'P')
        d.RcrdCnt = std::max<qint64>(d.RcrdCnt - 1, 1);
    else if (move == u'S')
        d.RcrdCnt = 1;
    else if (move == u'E')
        d.RcrdCnt = d.RcrdSum;
    DtBsOpnTxt(wb);
    PtVwGT(wb);
}

void gridView(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // Has to be read before GrdVsbl is set below.
    const bool fromText = !d.GrdVsbl;
    wb.f.BxPctrF.setForeColor(wb.settings.cur.PFClr);
    d.LMssg2.setColour(0xFF0000);
    d.NavVsbl = false;
    d.EndCnclVsbl = true;
    wb.f.BxTxD->setVisible(false);
    d.GrdVsbl = true;
    d.Maximised = true;
    d.LMssg1.setToolTip(QStringLiteral(" Diagram Focus    Ctrl + F8 "));
    d.CmbFldVw.setText(kStar);
    if (fromText) {
        d.LMssg1.setText(d.LMssg1Cptn);
        // Coming from the text view, the record set counts as closed and must be opened anew for
        // the grid. When the grid was already shown, the open state is kept.
        d.DBRcrdOpnSw = 0;
    }
    d.DtBsOpnSw = QStringLiteral("SlctG");
    // Sent last, so that the window's handlers find the complete new state.
    emit d.viewChanged();
}

void textView(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch)
        return;
    const bool fromGrid = d.GrdVsbl;
    d.GrdVsbl = false;
    d.Maximised = false;
    if (d.TInputDtBs.isVisible()) {
        d.TInputDtBs.setVisible(false);
        // No column has this number, so no heading stays highlighted.
        d.DBGrd.highlightCol = -10;
    }
    d.NavVsbl = true;
    d.EndCnclVsbl = false;
    d.LMssg1.setToolTip(QString());
    // "*" is of no use in the text view, so the first field is chosen.
    if (!d.Flds.empty())
        d.CmbFldVw.setText(d.Flds.front().name);
    if (fromGrid) {
        d.LMssg1.setText(d.LMssg1Cptn);
        d.DBRcrdOpnSw = 0;
    }
    d.DtBsOpnSw = QStringLiteral("SlctT");
    emit d.viewChanged();
}

namespace {
// One width factor: |x| rounded to 4 decimals, 0.1..10000, times the unit, 10..100000 twips.
int widthFor(double x, int unit) {
    double f = std::round(std::fabs(x) * 10000.0) / 10000.0;
    f = std::clamp(f, 0.1, 10000.0);
    // With a unit of 500, -1.5 gives 750 and 0 is raised to 0.1 and gives 50. With a unit of 50, 0
    // would give 5 and is raised to 10.
    return int(std::clamp(f * unit, 10.0, 100000.0));
}

// An empty item is accepted as 0, which widthFor turns into its smallest factor. Qt's conversion
// also accepts "inf", hence the test for a finite number; "1,5" is refused, as the decimal sign is
// a point.
bool readNumber(const QString& t, double& out) {
    const QString s = t.trimmed();
    if (s.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}
}  // namespace

void GrdColL(Workbench& wb, const QString& input) {
    FDtBs& d = dtbsOf(wb);
    // All items are read before a width is set, so one wrong item leaves the columns as they were.
    const QStringList items = input.split(u'/');
    std::vector<double> numbers;
    for (const QString& item : items) {
        double x = 0;
        if (!readNumber(item, x)) {
            wb.m.ErrSX = QStringLiteral("Column Width  Incorrect Number  [") + item + u']';
            wb.m.ErrSN = QStringLiteral("GrdColL");
            ErTrDB(wb, QStringLiteral("NTr"), 4);
            return;
        }
        numbers.push_back(x);
    }
    if (items.size() == 1) {
        // A single number applies to the current column, or to column 1 when none is chosen.
        d.DBGrd.setColumnWidth(std::max(1, d.DBGrd.col), widthFor(numbers[0], d.GrdColWdth));
        return;
    }
    // A list applies from column 1 on: "1/2/0.5" with a unit of 500 gives 500, 1000 and 250. Items
    // beyond the last column are ignored, and columns without an item keep their width.
    for (int c = 1; c <= int(numbers.size()) && c <= d.FldSmBnry; ++c)
        d.DBGrd.setColumnWidth(c, widthFor(numbers[size_t(c - 1)], d.GrdColWdth));
}

void columnWidthEach(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!d.GrdVsbl) {
        d.LMssg2.setText(QStringLiteral("Diagram  None Display"));
        return;
    }
    // Must be saved before the prompt replaces it; BCnclClick puts it back.
    d.LMssg2Saved = d.LMssg2.text();
    d.LMssg2.setText(QStringLiteral("Column幅＋EnterKey"));
    // With 10, TInputRtrn passes the entered text to GrdColL.
    wb.f.TInputDBSw = 10;
    d.TInputDtBs.setText(QString());
    d.TInputDtBs.setVisible(true);
    d.DBGrd.highlightCol = d.DBGrd.col;
    emit d.DBGrd.headerDataChanged(Qt::Horizontal, 0, std::max(0, d.DBGrd.columnCount() - 1));
    emit d.focusRequested(7);
}

// Takes the widths from the grid's last row: the first cell with a "/" in it is used as the list.
void columnWidthLastRow(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!d.GrdVsbl) {
        d.LMssg2.setText(QStringLiteral("Diagram None Display"));
        return;
    }
    const int last = d.DBGrd.gridRows() - 1;
    // If no cell holds a list, GrdColL gets this as a single number, and only the current column
    // changes.
    QString list = QStringLiteral("0");
    for (int c = 1; c < d.DBGrd.gridCols(); ++c) {
        const QString t = d.DBGrd.cellText(last, c);
        if (t.contains(u'/')) {
            list = t;
            break;
        }
    }
    GrdColL(wb, list);
    // The position is reset after GrdColL, which may still need the current column.
    d.DBGrd.row = 1;
    d.DBGrd.col = 1;
    d.TInputDtBs.setText(QString());
}

// Sends the entered text to the command that opened the input box, as told by TInputDBSw. Codes 1
// to 4 ignore an empty text, while 10 takes it as 0 and makes the column narrow.
void TInputRtrn(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (wb.f.TInputDBSw == 10)
        GrdColL(wb, d.TInputDtBs.text());
    else if (wb.f.TInputDBSw >= 1 && wb.f.TInputDBSw <= 4 && !d.TInputDtBs.text().isEmpty())
        csvColumnInput(wb, wb.f.TInputDBSw, d.TInputDtBs.text());
    else if (wb.f.TInputDBSw == 15)
        EqRcrdSum(wb, d.TInputDtBs.text());
    else if (wb.f.TInputDBSw == 14)
        EachRcrdPs(wb, d.TInputDtBs.text());
    else if (wb.f.TInputDBSw == 12)
        DBFPyrCntnShw(wb, 0);
}

void gridCellChanged(Workbench& wb, int row, int col) {
    FDtBs& d = dtbsOf(wb);
    // While the grid is unbound its cell changes are not moves between records, so RcrdCnt must
    // not follow them.
    if (!d.DBGrdCnctSw)
        return;
    d.GrdSetFcs = 1;
    // Setting both ends to the same cell reduces the selection to that cell.
    d.DBGrd.row = d.DBGrd.rowSel = row;
    d.DBGrd.col = d.DBGrd.colSel = col;
    d.RcrdCnt = row;
    PtVwGT(wb);
}

void gridF4(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // A grid column and a place in Flds can differ, so the grid translates one into the other; a
    // column without a field ends the command.
    const int field = d.DBGrd.gridColumnField(d.DBGrd.col);
    if (field < 0 || field >= int(d.Flds.size()))
        return;
    // FldVw, called through DtBsOpnTr, reads the combo as the remembered choice, so the name has
    // to be set before the call.
    d.CmbFldVw.setText(d.Flds[size_t(field)].name);
    d.RcrdCnt = 1;
    DtBsOpnTr(wb);
}

// Undoes one thing at a time: a running request first, then an open input box, and only without
// either the search text and messages.
void BCnclClick(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (dbCancelRequest(wb))
        return;   // a request was running: it is stopped, and the window stays as it is
    if (d.TInputDtBs.isVisible()) {
        d.TInputDtBs.setVisible(false);
        emit d.focusRequested(4);
        d.DBGrd.highlightCol = -10;
        emit d.DBGrd.headerDataChanged(Qt::Horizontal, 0, std::max(0, d.DBGrd.columnCount() - 1));
        d.DBGrd.row = 1;
        d.LMssg2.setText(d.LMssg2Saved);
    } else {
        d.CmbSrch.clear();
        emit d.focusRequested(3);
        if (d.GrdVsbl)
            emit d.viewChanged();
        statusReset(wb);
        // Takes the position off the label again; statusReset leaves LMssg1 alone.
        d.LMssg1.setText(d.LMssg1Cptn);
    }
    searchLabelBack(d);
}
