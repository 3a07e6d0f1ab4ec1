// Running an edit (Enter in the search combo): record values, rows added and deleted, binary
// values, columns, tables, views and keys, N numbered rows, and the views shown afterwards.
#include "core/number_syntax.h"
#include "core/workbench.h"
#include "db/db_numbers.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/record_writer.h"
#include "db/table_ddl.h"
#include "db/table_edit.h"
#include "text/paged_text.h"
#include <cfenv>
#include <cmath>

namespace {
// The procedure name given in the reports of this file, except for those of NRcrdAddTr, which has
// its own.
const QString kRun = QStringLiteral("DtBsVrRc");


// DtBsVrRc chooses by this label, so putting a search kind back ends the edit. Any SrchKnd but the
// two named falls back to "Character Search".
void searchKindBack(FDtBs& d) {
    d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
}

// The table the edit is about: the one the combo names.
QString editTable(const FDtBs& d) { return d.TblName.isEmpty() ? d.CmbTblVw.text() : d.TblName; }

// Splits at the first comma; false when there is none.
bool splitComma(const QString& text, QString& head, QString& rest) {
    // Later commas stay in `rest`: "Price , DECIMAL(10,2)" gives "Price" and "DECIMAL(10,2)".
    // Three-part inputs are split by a second call on `rest`. Without a comma both outputs keep
    // their old contents.
    const qsizetype at = text.indexOf(u',');
    if (at < 0)
        return false;
    head = text.left(at).trimmed();
    rest = text.mid(at + 1).trimmed();
    return true;
}

// After a record value changed: the same rows with their new values.
bool valuesChanged(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    QString error;
    // Used after a change that adds or removes no record, so the rows can be read again in place
    // and the view need not be reopened.
    if (!d.DBRcrdSet.refresh(error)) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    d.RcrdSum = d.DBRcrdSet.size();
    // The grid stays bound and only takes the new values; the text view has to be built again from
    // the record set.
    if (d.GrdVsbl) {
        d.DBGrd.refreshValues();
        emit d.focusRequested(4);
    } else {
        DtBsOpnTxt(wb);
    }
    return true;
}

// The view opened again (grid at `row` and `col`, text view at record 1).
void reopen(Workbench& wb, qint64 row, int col) {
    // The mode is derived from the view now visible, because binaryChange and the structure
    // changes have replaced or closed the record set it showed. A grid row below 1 is raised to 1.
    FDtBs& d = dtbsOf(wb);
    d.DtBsOpnSw = d.GrdVsbl ? QStringLiteral("SlctG") : QStringLiteral("SlctT");
    d.RcrdCnt = d.GrdVsbl ? std::max<qint64>(1, row) : 1;
    DtBsOpnTr(wb);
    if (d.GrdVsbl && d.DBGrdCnctSw) {
        // Column 0 is kept out, and the last valid column is gridCols() - 1: with 6 columns a
        // wanted 9 becomes 5. The inner max keeps the upper bound at 1 or more, since std::clamp
        // is undefined when the bounds are reversed.
        d.DBGrd.col = std::clamp(col, 1, std::max(1, d.DBGrd.gridCols() - 1));
        emit d.focusRequested(4);
    }
}

// The common end of a successful edit, called after the view is shown again so that the result
// message comes last. An empty result leaves LMssg3 as it is.
void finish(Workbench& wb, const QString& result) {
    FDtBs& d = dtbsOf(wb);
    d.CmbSrch.setText(QString());
    if (!result.isEmpty())
        d.LMssg3.setText(result);
    searchKindBack(d);
}

// A record value: the number syntax for numeric fields, the text itself otherwise.
bool typedValue(Workbench& wb, const QString& text, int type, QVariant& out) {
    // Currency is read as a Double. dbNumber is given the procedure and the focus for its report,
    // so callers only return on false.
    if (isDbNumericType(type) || type == fieldtype::Currency)
        return dbNumber(wb, kRun, text, type == fieldtype::Currency ? fieldtype::Double : type, out, 3);
    out = text;
    return true;
}

// Writes one field of the record that DtBsVrExm stored, then refreshes the values in place. On any
// refusal or failure before finish the label keeps the edit's name, so Enter runs it again.
bool recordChange(Workbench& wb, const QString& text, bool longText) {
    FDtBs& d = dtbsOf(wb);
    const DbEditState& e = d.Edt;
    const int type = e.ChngFldTyp.toInt();
    // The identity is empty when no record was in range at preparation, and without it there is
    // nothing for the writer to address.
    if (!d.DBCnnctn || !d.DBRcrdSet.isOpen() || e.ChngIdentity.isEmpty())
        return editReport(wb, kRun, QString(), QStringLiteral("DBNOpn"), -1);
    QVariant value;
    if (longText) {
        value = wholeProgramText(wb);
    } else if (isLongTextType(type) && text.isEmpty()) {
        // An empty entry would wipe a long text, which may be empty in the combo only because it
        // was too long to show there, so it is confirmed first. Without a dialog service the
        // change goes on unasked.
        if (wb.svc.dialogs
            && wb.svc.dialogs->message(QString(), QStringLiteral(" None Character "), IDialogs::Buttons::OkCancel)
                   == IDialogs::Answer::Cancel)
            return false;
        value = text;
    } else if (!typedValue(wb, text, type, value)) {
        return false;
    }
    RecordWriter w = dbRecordWriter(d);
    QString error;
    if (!w.update({{e.ChngIdentity, e.ChngFldNm, value}}, error)) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    // The write has succeeded by now; false here means only that the new values could not be read
    // back.
    if (!valuesChanged(wb))
        return false;
    finish(wb, QString());
    return true;
}

// Inserts a record with a value for one field only; the remaining columns are left to the
// database.
bool rowAdd(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    const DbEditState& e = d.Edt;
    if (!d.DBCnnctn || !d.DBRcrdSet.isOpen())
        return editReport(wb, kRun, QString(), QStringLiteral("DBNOpn"), -1);
    // A new row with a value outside the primary key would come without its key value, so it is
    // refused while the table has such a key. The test applies only if the known key belongs to
    // this record set's table.
    if (d.KyTbl == d.DBRcrdSet.table() && !d.PKyFld.isEmpty() && !d.PKyFld.contains(e.ChngFldNm))
        return editReport(wb, kRun, QStringLiteral("MainKeyColumn except    RowAdd  Need( MainKeyCancel ) "), QStringLiteral("DBTr"), 3);
    QVariant value;
    if (!typedValue(wb, text, e.ChngFldTyp.toInt(), value))
        return false;
    // The size is taken before the insert, as the grid is then placed one past the old end: with
    // 10 records, on row 11.
    const qint64 before = d.DBRcrdSet.size();
    RecordWriter w = dbRecordWriter(d);
    QString error;
    if (!w.insert({e.ChngFldNm}, {{value}}, error)) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    reopen(wb, before + 1, e.PrevCol);
    finish(wb, QString());
    return true;
}

// FRAdd2 and FRAdd3 hold the 1-based first and last row from the preparation. Each row is turned
// into an identity, and the whole list goes to the writer in one call, so a failure is reported
// once for all of them.
bool rowDelete(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const DbEditState& e = d.Edt;
    if (!d.DBCnnctn || !d.DBRcrdSet.isOpen())
        return editReport(wb, kRun, QString(), QStringLiteral("DBNOpn"), -1);
    const qint64 first = e.FRAdd2.toLongLong(), last = e.FRAdd3.toLongLong();
    // The identities first, then the records last to first, in one transaction.
    std::vector<QVariantList> ids;
    for (qint64 r = last; r >= first; --r) {
        // Grid rows go through the grid's own mapping to records, while in the text view record 1
        // is simply position 0. Rows 3 to 5 are gathered as 5, 4, 3.
        const qint64 pos = d.GrdVsbl ? d.DBGrd.recordOfRow(r) : r - 1;
        const QVariantList id = d.DBRcrdSet.rowIdentity(pos);
        // A row without an identity is passed over; the deletion is refused only if none of the
        // rows has one.
        if (!id.isEmpty())
            ids.push_back(id);
    }
    if (ids.empty())
        return editReport(wb, kRun, QString(), QStringLiteral("NRcrd"), 1);
    RecordWriter w = dbRecordWriter(d);
    QString error;
    if (!w.remove(ids, error)) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    const QString result = d.GrdVsbl ? u' ' + e.FRAdd2 + QStringLiteral("Row -> ") + e.FRAdd3 + QStringLiteral("Row Delete")
                                     : u' ' + e.FRAdd2 + QStringLiteral("Row Delete");
    // The view returns to the first deleted row, where the records after the block have moved up.
    reopen(wb, first, e.PrevCol);
    finish(wb, result);
    return true;
}

// The text has three parts, such as "Photo , 3 , 0": field, row and memory number. The row counts
// through the whole table, not through the records now shown, so the table is opened in full
// before the row is judged.
bool binaryChange(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    QString field, rest, rowText, memText;
    if (!splitComma(text, field, rest) || !splitComma(rest, rowText, memText))
        return editReport(wb, kRun, QStringLiteral("None [ , ]"), QStringLiteral("NTr"), 3);
    if (field.isEmpty())
        return editReport(wb, kRun, QStringLiteral("None ColumnName"), QStringLiteral("NTr"), 3);
    if (rowText.isEmpty())
        return editReport(wb, kRun, QStringLiteral("None Row"), QStringLiteral("NTr"), 3);
    if (memText.isEmpty())
        return editReport(wb, kRun, QStringLiteral("None Memory No."), QStringLiteral("NTr"), 3);
    __int128 mem = -1, row = 0;
    // Reading into 128 bits lets a very large number reach the range test without wrapping into 0
    // to 3. The value must be in range before it indexes BnryM.
    if (!readExactInteger(memText, mem) || mem < 0 || mem > 3)
        return editReport(wb, kRun, QStringLiteral("BnryM0--3"), QStringLiteral("NTr"), 3);
    const auto& b = wb.m.BnryM[size_t(mem)];
    // A memory counts as empty only if its switch is 0 and it holds no bytes; with the switch set,
    // a value of zero length can be written.
    if (b.BnryMSw == 0 && b.BnryMDt.isEmpty())
        return editReport(wb, kRun, QStringLiteral("BnryM") + QString::number(int(mem)) + QStringLiteral("  None Data"), QStringLiteral("NTr"), 3);
    d.Edt.BnrySN = field;
    // The whole table, every record, in its stable order.
    if (!DtBsOpn0(wb, editTable(d), QString()))
        return false;
    int at = -1;
    const auto& fs = d.DBRcrdSet.fields();
    for (int i = 0; i < int(fs.size()); ++i)
        if (fs[size_t(i)].name == field)
            at = i;
    // The field is looked up in the newly opened record set, so a misspelt name (at is -1) and a
    // field of another type end in the same report.
    if (at < 0 || !isBinaryType(fs[size_t(at)].type))
        return editReport(wb, kRun, QStringLiteral("Field   Non BinaryType"), QStringLiteral("DBTr"), 3);
    if (d.DBRcrdSet.size() < 1)
        return editReport(wb, kRun, QString(), QStringLiteral("NRcrd"), 1);
    // This can be tested only now, because the upper limit is the record count of the full table.
    if (!readExactInteger(rowText, row) || row < 1 || row > d.DBRcrdSet.size())
        return editReport(wb, kRun, QStringLiteral("not real Row"), QStringLiteral("NTr"), 3);
    RecordWriter w = dbRecordWriter(d);
    QString error;
    if (!w.update({{d.DBRcrdSet.rowIdentity(qint64(row) - 1), field, b.BnryMDt}}, error)) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    const QString result = u' ' + QString::number(qint64(row)) + QStringLiteral("Row(AllRow Position)  Data   BnryM")
        + QString::number(int(mem)) + QStringLiteral("  Change");
    // The full table replaced the user's record set, so the view is opened again at the grid
    // position saved by the preparation.
    reopen(wb, d.Edt.PrevRow, d.Edt.PrevCol);
    emit d.focusRequested(2);
    finish(wb, result);
    return true;
}

// The table name a CREATE TABLE definition starts with (up to a blank or "("), or empty.
QString definitionName(const QString& text) {
    // For a quoted name a doubled quote stands for one: "My ""T""" followed by "(" gives My "T".
    // An unquoted T1 (a INTEGER) gives T1.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (!t.isEmpty() && t[0] == u'"') {
        for (i = 1; i < t.size(); ++i)
            if (t[i] == u'"' && !(i + 1 < t.size() && t[i + 1] == u'"'))
                break;
            else if (t[i] == u'"')
                ++i;
        // The loop ran to the end without a closing quote, so there is no complete name.
        if (i >= t.size())
            return QString();
        ++i;
        // After the closing quote only a blank, "(" or the end may follow; other text would mean
        // the name goes on.
        if (i < t.size() && !(t[i].isSpace() || t[i] == u'('))
            return QString();
        // i now stands just after the closing quote: in "ab" it is 4, and mid(1, 2) cuts out ab
        // without its quotes.
        return t.mid(1, i - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    while (i < t.size() && !(t[i].isSpace() || t[i] == u'('))
        ++i;
    // An unquoted name must have something after it, so a bare T1 is refused, as is a text that
    // starts with "(".
    if (i == 0 || i >= t.size())
        return QString();
    return t.left(i);
}

// Runs one structure change and opens the view again. DtBsVrRc must have made the connection and
// closed the record set beforehand. Each branch checks its own input, returning before any change
// on a refusal, and otherwise leaves ok, error and result for the common end.
bool structureChange(Workbench& wb, const QString& op, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    DbConnection& c = *d.DBCnnctn;
    const QString table = editTable(d);
    // A copy, so that the field name and grid position stay fixed whatever happens to d.Edt during
    // the change.
    const DbEditState e = d.Edt;
    QString error, result;
    bool ok = false;
    qint64 row = 1;
    int col = 1;
    if (op == u"ColumnAdd") {
        if (table.isEmpty())
            return editReport(wb, kRun, QStringLiteral("TableName  Select"), QStringLiteral("NTr"), 1);
        QString name, type;
        // Without a comma the whole text is the name and the type stays empty, so the report is
        // about the missing data type.
        if (!splitComma(text, name, type))
            name = text.trimmed();
        if (name.isEmpty())
            return editReport(wb, kRun, QStringLiteral("not real ColumnName"), QStringLiteral("NTr"), 3);
        if (type.isEmpty())
            return editReport(wb, kRun, QStringLiteral("Non DataType"), QStringLiteral("NTr"), 3);
        // The type is the user's own SQL and cannot be quoted like a name, so it is examined for
        // the connection's dialect before it goes into a statement.
        const QString refusal = ddl::dataTypeRefusal(type, c.dialect());
        if (!refusal.isEmpty())
            return editReport(wb, kRun, refusal, QStringLiteral("NTr"), 3);
        ok = ddl::addColumn(c, table, name, type, error);
        result = QStringLiteral(" Field ") + name + QStringLiteral(" をAdd");
    } else if (op == u"ColumnDelete") {
        const QString name = text.trimmed();
        // The combo must not go on naming a column that is about to disappear when the view is
        // opened again.
        d.CmbFldVw.setText(QStringLiteral("*"));
        qint64 rows = 0;
        std::vector<DbField> fields;
        // The first step that fails stops the chain and leaves its text in error. Rows are deleted
        // only if the table has this single column and is not empty: one column with 5 rows passes
        // true, two columns pass false.
        ok = c.fields(table, fields, error) && c.count(table, QString(), rows, error)
            && ddl::dropColumn(c, table, name, fields.size() == 1 && rows > 0, error);
        result = u' ' + name + QStringLiteral(" Delete");
        // The cursor moves to the column left of the dropped one: from 4 to 3, and from 1 it stays
        // at 1.
        col = std::max(1, e.PrevCol - 1);
    } else if (op == u"TableDelete") {
        const QString name = text.trimmed();
        qint64 rows = 0;
        // The count decides whether rows have to go first. If it fails, as for an unknown table,
        // nothing is dropped.
        ok = c.count(name, QString(), rows, error) && ddl::dropTable(c, name, rows > 0, error);
        result = u' ' + name + QStringLiteral(" Delete");
    } else if (op == u"VIEW Delete") {
        const QString name = text.trimmed();
        ok = ddl::dropView(c, name, error);
        result = u' ' + name + QStringLiteral("  Delete");
    } else if (op == u"TableAdd") {
        const QString name = definitionName(text);
        // The name is needed apart from the definition to show the new table afterwards, so a text
        // it cannot be read from is refused before anything is created.
        if (name.isEmpty())
            return editReport(wb, kRun, QStringLiteral("Space or ( None Character"), QStringLiteral("NTr"), 3);
        ok = ddl::createTable(c, text.trimmed(), error);
        result = QStringLiteral(" Table ") + text + QStringLiteral(" をAdd");
        // Only a created table is selected; after a failure the combo still names the old one.
        if (ok)
            d.CmbTblVw.setText(name);
    } else if (op == u"MainKeySet") {
        // The typed text as a whole is the key's name; the column is the one stored when the
        // command was chosen.
        ok = ddl::addPrimaryKey(c, table, text.trimmed(), e.ChngFldNm, error);
        result = u' ' + e.ChngFldNm + QStringLiteral(" MainKey  Set");
    } else if (op == u"OuterKeySet") {
        QString key, rest, outerTable, outerField;
        // Two commas are needed, as in "FK1 , Customers , Id": key name, outer table, outer field.
        // The inner column again comes from the stored edit.
        if (!splitComma(text, key, rest) || !splitComma(rest, outerTable, outerField))
            return editReport(wb, kRun, QStringLiteral("None [ , ]"), QStringLiteral("NTr"), 3);
        if (key.isEmpty())
            return editReport(wb, kRun, QStringLiteral("not real OuterKeyName"), QStringLiteral("NTr"), 3);
        if (outerTable.isEmpty())
            return editReport(wb, kRun, QStringLiteral("not real OuterTableName"), QStringLiteral("NTr"), 3);
        if (outerField.isEmpty())
            return editReport(wb, kRun, QStringLiteral("not real OuterColumnName"), QStringLiteral("NTr"), 3);
        ok = ddl::addForeignKey(c, table, key, e.ChngFldNm, outerTable, outerField, error);
        result = u' ' + e.ChngFldNm + QStringLiteral(" OuterKey  Set");
    } else {   // the releases
        const QString name = text.trimmed();
        if (name.isEmpty())
            return editReport(wb, kRun, QStringLiteral("None ConditionName"), QStringLiteral("NTr"), 3);
        ok = ddl::dropConstraint(c, table, name, error);
        result = QStringLiteral(" KeyCancel");
    }
    if (!ok) {
        dbFailure(wb, kRun, error, 1);
        return false;
    }
    // With all fields selected the new column appears in the view opened next.
    if (op == u"ColumnAdd")
        d.CmbFldVw.setText(QStringLiteral("*"));
    reopen(wb, row, col);
    if (d.DtBsFlOpnSw < 3)
        return false;   // the view could not be opened again: reported
    finish(wb, result);
    return true;
}
}  // namespace

// The search label alone decides which edit runs, so it must still hold the name the menu command
// put there. Write permission is tested again here, and the connection is made if there is none,
// before any edit touches it.
void DtBsVrRc(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    const QString op = d.LblSrch.text();
    if (op == u"NRowAdd") {
        NRcrdAddTr(wb, text);
        return;
    }
    // The five operations that change only records; everything else counts as a change of
    // structure, which dbWritable refuses for DBase and Db files.
    const bool record = isOneOf(op, {"RecordChange", "LongTextChange", "RowAdd", "RowDelete", "BinaryChange"});
    if (!dbWritable(d, !record)) {
        editReport(wb, kRun, QStringLiteral("Data   No Change File"), QStringLiteral("ErMsg"), 1);
        return;
    }
    // Only structure changes need text. For a record an empty entry can be the new value, and
    // RowDelete uses the stored rows instead of the text.
    if (!record) {
        if (text.isEmpty()) {
            editReport(wb, kRun, QStringLiteral("None Character"), QStringLiteral("NTr"), 3);
            return;
        }
        if (text.trimmed().isEmpty()) {
            editReport(wb, kRun, QStringLiteral("None Character (Space)"), QStringLiteral("NTr"), 3);
            return;
        }
    }
    // The edits use the connection through a pointer, so they may start only when one exists or
    // SystmOpn has succeeded.
    if (!d.DBCnnctn && !SystmOpn(wb))
        return;
    if (op == u"RecordChange" || op == u"LongTextChange")
        recordChange(wb, text, op == u"LongTextChange");
    else if (op == u"RowAdd")
        rowAdd(wb, text);
    else if (op == u"RowDelete")
        rowDelete(wb);
    else if (op == u"BinaryChange")
        binaryChange(wb, text);
    else {
        // Structure changes: the record set is closed first and the view opened again after.
        d.DBGrd.bind(nullptr);
        // Both views are marked as disconnected before the record set closes; reopen connects the
        // visible one again after a successful change.
        d.DBGrdCnctSw = d.DBTxtCnctSw = 0;
        d.DBRcrdSet.close();
        d.DBRcrdOpnSw = 0;
        structureChange(wb, op, text);
    }
}

namespace {
// A start value or count of N Row Add: the number syntax, rounded halves to even, within
// 64 bits; false when it is not one.
bool seriesNumber(const QString& text, __int128& out) {
    // Whole numbers are compared as integers and do not pass through a double, which would lose
    // digits above 2^53.
    if (readExactInteger(text, out))
        return out >= std::numeric_limits<qint64>::min() && out <= std::numeric_limits<qint64>::max();
    const NumberSyntax n = scanNumberSyntax(text);
    // 9.2e18 lies just under 2^63, so the rounded value fits 64 bits. Written as a negated "less
    // than", the test also refuses NaN.
    if (!n.ok || !(std::fabs(n.value) < 9.2e18))
        return false;
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for the rest of the program. 2.5 becomes 2 and 3.5 becomes 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    out = __int128(std::nearbyint(n.value));
    std::fesetround(mode);
    return true;
}
}  // namespace

// Adds n records whose field FRAdd1 counts up from x: "5 , 3" writes 5, 6 and 7. All input is
// checked before the record set is closed, so a refusal leaves the view as it was.
void NRcrdAddTr(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    const QString proc = QStringLiteral("NRcrdAddTr");
    if (!dbWritable(d, false)) {
        editReport(wb, proc, QStringLiteral("Data   No Change File"), QStringLiteral("ErMsg"), 1);
        return;
    }
    QString xText, nText;
    if (!splitComma(text, xText, nText)) {
        editReport(wb, proc, QStringLiteral("None [ , ] "), QStringLiteral("NTr"), 3);
        return;
    }
    if (xText.isEmpty()) {
        editReport(wb, proc, QStringLiteral("None X "), QStringLiteral("NTr"), 3);
        return;
    }
    if (nText.isEmpty()) {
        editReport(wb, proc, QStringLiteral("None N "), QStringLiteral("NTr"), 3);
        return;
    }
    DbEditState& e = d.Edt;
    e.FRAdd2 = xText;
    e.FRAdd3 = nText;
    const int type = e.ChngFldTyp.toInt();
    const bool number = type == 2 || type == 3 || type == 5 || (type >= 16 && type <= 21);
    // For these types the series is still computed as integers, and asText tells insertSeries to
    // store them as text.
    const bool asText = type == fieldtype::Char || type == fieldtype::WChar || type == fieldtype::VarChar
        || type == fieldtype::VarWChar || isLongTextType(type);
    if (!number && !asText) {
        editReport(wb, proc, QStringLiteral("DataType [Integer(2B,4B), RealNumber(8B), Text(1--255B)]"), QStringLiteral("NTr"), 3);
        return;
    }
    __int128 x = 0, n = 0;
    const QString incorrect = QStringLiteral("IntegerType  Incorrect [") + text + u']';
    if (!seriesNumber(xText, x) || !seriesNumber(nText, n)) {
        // The report is about the part at fault: x if its syntax is bad, otherwise n. Where the
        // syntax is right but the number too large, there is no syntax detail to show and the
        // general text is used.
        const NumberSyntax bad = scanNumberSyntax(!scanNumberSyntax(xText).ok ? xText : nText);
        editReport(wb, proc, bad.ok || bad.overflow ? incorrect : bad.detail, QStringLiteral("NTr"), 3);
        return;
    }
    if (n <= 0) {
        editReport(wb, proc, QStringLiteral("0 < N"), QStringLiteral("NTr"), 3);
        return;
    }
    constexpr qint64 kMaxRows = 100000000;
    // Bounding n here also keeps the later cast to qint64 exact.
    if (n > kMaxRows) {
        editReport(wb, proc, QStringLiteral("N <= 100000000"), QStringLiteral("NTr"), 3);
        return;
    }
    // The full 64-bit range is the starting point, and it stands for a type that dbIntegerRange
    // does not narrow.
    __int128 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    dbIntegerRange(type, low, high);
    // A type may reach beyond signed 64 bits, but x is handed on as a qint64, so the upper limit
    // is capped.
    high = std::min<__int128>(high, std::numeric_limits<qint64>::max());
    // The last value is x + n - 1, computed in 128 bits so that the sum cannot overflow. With an
    // upper limit of 255, x = 250 and n = 6 ends at 255 and passes, while n = 7 is refused.
    if (x < low || x + n - 1 > high) {
        editReport(wb, proc, incorrect, QStringLiteral("NTr"), 3);
        return;
    }
    if (!d.DBCnnctn || !d.DBRcrdSet.isOpen()) {
        editReport(wb, proc, QString(), QStringLiteral("DBNOpn"), -1);
        return;
    }
    // The writer takes the table and identity from the record set, so it is made while that is
    // still open; only then is the grid released and the set closed.
    RecordWriter w = dbRecordWriter(d);
    d.DBTxtCnctSw = 0;
    d.DBGrd.bind(nullptr);
    d.DBGrdCnctSw = 0;
    d.DBRcrdSet.close();
    d.DBRcrdOpnSw = 0;
    QString error;
    if (!w.insertSeries(e.FRAdd1, qint64(x), qint64(n), asText, error)) {
        dbFailure(wb, proc, error, 1);
        return;
    }
    // Set before the view is opened again, so that the field just filled is the one selected.
    d.CmbFldVw.setText(e.FRAdd1);
    reopen(wb, 1, 1);
    d.CmbSrch.setText(QString());
    // Written after reopen so that it is the last message. It goes to LMssg2, unlike the results
    // that finish shows in LMssg3.
    d.LMssg2.setText(QStringLiteral("RowAdd") + QString::number(qint64(n)) + QStringLiteral("Field   ") + e.FRAdd1);
    searchKindBack(d);
}
