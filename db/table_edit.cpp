// The edit commands' checks and preparations: what each edit needs before the user types
// its text, the record and field it is about, and the prompt.
#include "db/table_edit.h"
#include "core/cursor_display.h"
#include "core/workbench.h"
#include "db/db_numbers.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "text/data_text_box.h"

// Both texts go into wb.m before the call because ErTrDB is handed only the kind and the focus.
// The constant false lets a check report and leave in one statement, as in "return
// editReport(...)".
bool editReport(Workbench& wb, const QString& procedure, const QString& detail, const QString& kind, int focus) {
    wb.m.ErrSX = detail;
    wb.m.ErrSN = procedure;
    ErTrDB(wb, kind, focus);
    return false;
}

// The comparison is exact and case-sensitive, so a list entry must match the label text to the
// letter, inner blanks included.
bool isOneOf(const QString& op, std::initializer_list<const char*> ops) {
    for (const char* o : ops)
        if (op == QLatin1String(o))
            return true;
    return false;
}

namespace {
// The field combo's entry for all fields. DtBsVrExm treats it as no field chosen, since an edit
// needs one named field.
const QString kStar = QStringLiteral("*");

// TblTyp runs parallel to the items of CmbTblVw, so the index in one is the index in the other. A
// name that is not listed gives an empty type, which equals neither "VIEW" nor "TABLE":
// DtBsVrErExm lets such a name pass, tableOrViewDelete refuses it.
QString tableTypeOf(const FDtBs& d, const QString& table) {
    const int at = int(d.CmbTblVw.items().indexOf(table));
    return at >= 0 && at < d.TblTyp.size() ? d.TblTyp[at] : QString();
}

// The first field with exactly this name, or -1. The result is an index into d.Flds, which
// DtBsVrExm still has to test against the open record set's own fields.
int fieldNamed(const FDtBs& d, const QString& name) {
    for (int i = 0; i < int(d.Flds.size()); ++i)
        if (d.Flds[size_t(i)].name == name)
            return i;
    return -1;
}

void prompt(FDtBs& d, const QString& text) {
    d.LMssg2.setText(text);
    emit d.focusRequested(3);
}

// Field "Age" with the tail "X , N" gives "[ Age ]    X , N".
QString fieldPrompt(const QString& field, const QString& tail) { return QStringLiteral("[ ") + field + QStringLiteral(" ]    ") + tail; }

// The types a row can be added through: numbers and texts.
bool rowAddType(int t) {
    // typedValue later makes a number of the typed text or keeps it as text, so a field outside
    // these types is refused before the prompt.
    return isDbNumericType(t) || t == fieldtype::Currency || t == 8 || t == fieldtype::Char || t == fieldtype::WChar
        || t == fieldtype::VarChar || t == fieldtype::VarWChar || isLongTextType(t);
}
}  // namespace

// SQLite and Dsn take both kinds of change. DBase and Db take record changes only, and only while
// FileWriteBack is set; every other file type is read-only here.
bool dbWritable(const FDtBs& d, bool structure) {
    if (d.DBFlTyp == dbtype::SQLite || d.DBFlTyp == dbtype::Dsn)
        return true;
    return !structure && (d.DBFlTyp == dbtype::DBase || d.DBFlTyp == dbtype::Db) && bool(d.FileWriteBack);
}

// The connection is dereferenced at once, so d.DBCnnctn must be set before this is called. Table
// and identity come from `rs`, which decides what the writer can address.
RecordWriter dbRecordWriter(FDtBs& d, const RecordSet& rs, std::function<void()> beforeCommit) {
    RecordWriter w(*d.DBCnnctn, rs.table(), rs.identity());
    RecordChangeHook file = d.FileWriteBack;
    // The hook owns its two functions: `beforeCommit` is moved in, and the write-back is a copy,
    // so the window keeps its own for the next writer. With neither present no hook is set.
    if (beforeCommit || file)
        w.setHook([before = std::move(beforeCommit), file = std::move(file)](DbConnection& c, const RecordChange& change, QString& error) {
            // The hook may exist for the write-back alone, so `before` can be empty, and calling
            // an empty std::function throws.
            if (before)
                before();
            // Without a write-back the change is accepted. With one, its result and its error text
            // decide.
            return !file || file(c, change, error);
        });
    return w;
}

RecordWriter dbRecordWriter(FDtBs& d) { return dbRecordWriter(d, d.DBRcrdSet); }

// The tests run from the general to the particular: a source is open, the display mode allows
// changes, the table is no view, then, after the status is reset, the deeper open levels and the
// records an operation needs. Only when all have passed does the search label take the operation's
// name.
bool DtBsVrErExm(Workbench& wb, const QString& op) {
    FDtBs& d = dtbsOf(wb);
    const QString proc = QStringLiteral("DtBsVrErExm");
    if (wb.f.PgON == 0)
        d.ErrFlg = 0;
    // DtBsFlOpnSw serves as a level: zero or less means no file here, while the later test asks
    // for more than 2.
    if (d.DtBsFlOpnSw <= 0 || d.DtSrcName.isEmpty())
        return editReport(wb, proc, QString(), QStringLiteral("FlNOpn"), 0);
    const QString& mode = d.DtBsOpnSw;
    // The rows of a SELECT result cannot be edited, but dropping a view does not depend on the
    // rows shown, so that operation alone passes.
    if (mode == u"Exct") {
        if (op != u"VIEW Delete")
            return editReport(wb, proc, QStringLiteral("SELECT Result   No Change"), QStringLiteral("NTr"), 3);
    } else if (mode != u"SlctG" && mode != u"SlctT" && mode != u"SrchG" && mode != u"SrchT") {
        d.CmbSrch.clear();
        return editReport(wb, proc, QStringLiteral("Display  No Change"), QStringLiteral("DBTr"), 3);
    }
    // A view is refused for every operation but its own deletion. The type is that of the name now
    // in the table combo.
    if (op != u"VIEW Delete" && tableTypeOf(d, d.CmbTblVw.text()) == u"VIEW")
        return editReport(wb, proc, QStringLiteral("VIEW    No Change"), QStringLiteral("NTr"), 1);
    statusReset(wb);
    PtVwGT(wb);
    // This and the tests below stand after statusReset and PtVwGT, so they judge the state those
    // calls leave behind.
    if (d.DtChngSw != 1)
        return editReport(wb, proc, QStringLiteral("DataChange Set"), QStringLiteral("NTr"), 0);
    if (d.DtBsFlOpnSw <= 2)
        return editReport(wb, proc, QString(), QStringLiteral("DBNOpn"), -1);
    if (isOneOf(op, {"RecordChange", "LongTextChange", "RowAdd", "RowDelete"}) && (d.DBRcrdOpnSw != 1 || !d.DBRcrdSet.isOpen()))
        return editReport(wb, proc, QString(), QStringLiteral("DBNOpn"), -1);
    // RowAdd is in the list above but not in this one: it needs an open record set, yet an empty
    // table may take its first row. The other three need a record to work on.
    if (isOneOf(op, {"RecordChange", "LongTextChange", "RowDelete"}) && d.DBRcrdSet.size() < 1)
        return editReport(wb, proc, QString(), QStringLiteral("NRcrd"), 1);
    // DtBsVrRc reads this label on Enter to choose the edit to run, so the text must be one of the
    // operation names it compares with.
    d.LblSrch.setText(op);
    d.CmbSrch.setText(QString());
    // These operations need no current field, so their prompt can be shown now. Prompts that name
    // a field are built in DtBsVrExm, once the field is known.
    if (op == u"ColumnAdd")
        prompt(d, QStringLiteral("Field Name , DataType"));
    else if (op == u"TableAdd")
        prompt(d, QStringLiteral("TableName （ColumnName1 DataType ， ColumnName2 DataType）"));
    else if (op == u"MDB Copy")
        prompt(d, QStringLiteral("Copy Destination Path(*.MDB), NewTableName, Former Path, Former TableName"));
    else if (op == u"Text Copy")
        prompt(d, QStringLiteral("Copy Destination Path(*.MDB), NewTableName, Text File Path"));
    else if (op == u"Excel Copy")
        prompt(d, QStringLiteral("Copy Destination Path(*.MDB), NewTableName, Excel File Path, SheetName"));
    return true;
}

bool DtBsVrExm(Workbench& wb, const QString& op) {
    FDtBs& d = dtbsOf(wb);
    const QString proc = QStringLiteral("DtBsVrExm");
    if (!DtBsVrErExm(wb, op))
        return false;
    const bool needsCell = isOneOf(op, {"RecordChange", "LongTextChange", "RowDelete"});
    DbEditState& e = d.Edt;
    // Everything left from an earlier edit is cleared, so that an identity or row range of that
    // edit cannot be used by this one. The grid position is saved right after, for the view opened
    // again at the end of the run.
    e = DbEditState{};
    e.PrevRow = d.DBGrd.row;
    e.PrevCol = d.DBGrd.col;
    int field = -1;
    qint64 pos = -1;
    bool fromCombo = true;
    // A usable cell needs a connected grid that has had the focus, a row and column of at least 1,
    // and a mapping to a real record and field.
    if (d.GrdVsbl) {
        const bool cell = d.DBGrdCnctSw && d.GrdSetFcs && d.DBGrd.row >= 1 && d.DBGrd.col >= 1
            && d.DBGrd.recordOfRow(d.DBGrd.row) >= 0 && d.DBGrd.gridColumnField(d.DBGrd.col) >= 0;
        // Operations on an existing record stop without a cell. The others go on with the field
        // combo, so ColumnDelete works with no cell selected.
        if (needsCell && !cell)
            return editReport(wb, proc, QString(), QStringLiteral("GrdSelNSlct"), 0);
        if (cell) {
            pos = d.DBGrd.recordOfRow(d.DBGrd.row);
            field = d.DBGrd.gridColumnField(d.DBGrd.col);
            fromCombo = false;
        }
    } else {
        // RcrdCnt counts from 1 and positions from 0: record 5 is position 4. A count of 0 gives
        // -1, which the range test below leaves out.
        pos = d.RcrdCnt - 1;
    }
    if (fromCombo) {
        const QString name = d.CmbFldVw.text();
        field = name.isEmpty() || name == kStar ? -1 : fieldNamed(d, name);
        if (field < 0)
            return editReport(wb, proc, QString(), QStringLiteral("FldNSlct"), -2);
    }
    // An index found in d.Flds can lie beyond the columns of the open record set; it is refused
    // before it is used to read a value.
    if (field >= int(d.DBRcrdSet.fields().size()) && d.DBRcrdSet.isOpen())
        return editReport(wb, proc, QString(), QStringLiteral("FldNSlct"), -2);
    const DbField& f = d.DBRcrdSet.isOpen() && field < int(d.DBRcrdSet.fields().size()) ? d.DBRcrdSet.fields()[size_t(field)]
                                                                                         : d.Flds[size_t(field)];
    e.ChngFldNm = f.name;
    e.ChngFldTyp = QString::number(f.type);
    // The record is remembered by its identity, which the writer uses to address it. Outside the
    // range ChngPosition stays -1 and no value is read.
    if (pos >= 0 && pos < d.DBRcrdSet.size()) {
        e.ChngPosition = pos;
        e.ChngIdentity = d.DBRcrdSet.rowIdentity(pos);
    }
    QString valueText_;
    QVariant value;
    // The four operations listed work with the field's name alone, and binary values are not
    // turned into text here.
    if (!isOneOf(op, {"ColumnDelete", "NRowAdd", "MainKeySet", "OuterKeySet"}) && e.ChngPosition >= 0 && !isBinaryType(f.type)) {
        QString error;
        value = d.DBRcrdSet.value(e.ChngPosition, field, &error);
        // An invalid value is a failure only together with an error text; without one it passes on
        // as it is.
        if (!value.isValid() && !error.isEmpty()) {
            dbFailure(wb, proc, error, 1);
            return false;
        }
        valueText_ = valueText(value);
    }
    if (op == u"RecordChange") {
        if (isBinaryType(f.type))
            return editReport(wb, proc, QStringLiteral("BinaryType Change by [BinaryDataChange]"), QStringLiteral("NTr"), 3);
        // The limit is in bytes, not characters, and applies to long text types only: 253 bytes
        // are shown for editing, 254 leave the combo empty.
        d.CmbSrch.setText(isLongTextType(f.type) && ansiByteCount(valueText_) > 253 ? QString() : valueText_);
        prompt(d, fieldPrompt(f.name, QStringLiteral("DataをChange")));
    } else if (op == u"LongTextChange") {
        if (!isLongTextType(f.type))
            return editReport(wb, proc, QStringLiteral("LongTextType  Only"), QStringLiteral("NTr"), 3);
        // The combo stays empty because the run takes the new value from wholeProgramText, not
        // from what is typed here.
        d.CmbSrch.setText(QString());
        LngTxtTr(wb, value);
        wb.f.BxTxD->setVisible(true);
        prompt(d, QStringLiteral("EnterKey"));
    } else if (op == u"BinaryChange") {
        prompt(d, QStringLiteral("FieldName , Row(MainKeyColumn Position) , 0--3(BnryM)"));
    } else if (op == u"RowAdd" || op == u"NRowAdd") {
        if (!rowAddType(f.type))
            return editReport(wb, proc, QStringLiteral("Number Type , Non TextType"), QStringLiteral("NTr"), 3);
        // NRcrdAddTr writes to this field and fills FRAdd2 and FRAdd3 itself from the typed text.
        if (op == u"NRowAdd")
            e.FRAdd1 = f.name;
        prompt(d, fieldPrompt(f.name, op == u"RowAdd" ? QStringLiteral("Number or Character") : QStringLiteral("X , N")));
    } else if (op == u"RowDelete") {
        if (d.GrdVsbl) {
            // A selection can be drawn upwards, so the ends are ordered first: row 7 with rowSel 3
            // gives 3 to 7. The next lines keep them within the records: 0 to 12 with ten records
            // becomes 1 to 10.
            const qint64 a = std::min(d.DBGrd.row, d.DBGrd.rowSel), b = std::max(d.DBGrd.row, d.DBGrd.rowSel);
            e.FRAdd2 = QString::number(std::max<qint64>(1, a));
            e.FRAdd3 = QString::number(std::min<qint64>(b, d.DBRcrdSet.size()));
            prompt(d, u' ' + e.FRAdd2 + QStringLiteral("Row目から ") + e.FRAdd3 + QStringLiteral("Row目    EnterKey"));
        } else {
            // The text view deletes a single record, so both ends are the same 1-based number.
            e.FRAdd2 = e.FRAdd3 = QString::number(d.RcrdCnt);
            prompt(d, u' ' + e.FRAdd2 + QStringLiteral("Row目"));
        }
    } else if (op == u"ColumnDelete") {
        // The name is placed in the combo because the run drops the column named by the combo's
        // text on Enter.
        d.CmbSrch.setText(f.name);
        prompt(d, QStringLiteral("EnterKey"));
    } else if (op == u"MainKeySet") {
        prompt(d, QStringLiteral("[ ") + f.name + QStringLiteral(" ]  MainKeyName"));
    } else if (op == u"OuterKeySet") {
        prompt(d, u'[' + f.name + QStringLiteral("]  KeyName , OuterTableName , OuterFieldName"));
    }
    return true;
}

// Runs after DtBsVrExm has shown its prompt. That text is saved first and shown again at the end,
// whatever the checks and SystmDB have put in the message meanwhile.
void TblCnstrntSet(Workbench& wb, const QString& op) {
    FDtBs& d = dtbsOf(wb);
    const QString shown = d.LMssg2.text();
    if (!DtBsVrErExm(wb, op))
        return;
    SystmDB(wb);
    if (d.DtBsFlOpnSw < 2)
        return;   // reported
    const QString name = op == u"MainKeySet" ? d.PKyName : d.FKyName;
    // A table that already has such a key gets no second one. The label returns to a search kind,
    // so Enter no longer starts the key edit.
    if (!name.trimmed().isEmpty()) {
        d.LMssg2.setText(QStringLiteral("Already   Key Set"));
        d.CmbSrch.setText(QString());
        d.LblSrch.setText(d.SrchKnd == u"Field Search" || d.SrchKnd == u"SQL" ? d.SrchKnd : QStringLiteral("Character Search"));
        return;
    }
    prompt(d, shown);
}

void TblCnstrntOff(Workbench& wb, const QString& op) {
    FDtBs& d = dtbsOf(wb);
    const QString proc = QStringLiteral("TblCnstrntOff");
    if (!DtBsVrErExm(wb, op))
        return;
    SystmDB(wb);
    if (d.DtBsFlOpnSw < 2)
        return;
    // The constraint's name comes from the field that belongs to the operation; what is neither of
    // the two key releases takes the check's name. It is read after SystmDB, once the open level
    // has been confirmed.
    d.Edt.CnstrntName = op == u"MainKeyCancel" ? d.PKyName : op == u"OuterKeyCancel" ? d.FKyName : d.ChckName;
    if (d.Edt.CnstrntName.trimmed().isEmpty()) {
        editReport(wb, proc, QStringLiteral("Key  No Set"), QStringLiteral("NTr"), 3);
        return;
    }
    // The release drops a constraint by its name, so one marked "NoName" cannot be addressed.
    if (d.Edt.CnstrntName == u"NoName") {
        editReport(wb, proc, QStringLiteral("None KeyName"), QStringLiteral("NTr"), 3);
        return;
    }
    d.CmbSrch.setText(d.Edt.CnstrntName);
    emit d.focusRequested(3);
}

namespace {
// The lists are read by TblVw or FldVw before the type is looked up, and the combo's text is taken
// only after that. Deletion goes on only if the listed type fits the command, so a view is never
// passed to the table command or the reverse.
void tableOrViewDelete(Workbench& wb, const QString& op) {
    FDtBs& d = dtbsOf(wb);
    if (!DtBsVrErExm(wb, op))
        return;
    const bool view = op == u"VIEW Delete";
    if (view)
        TblVw(wb);
    else
        FldVw(wb);
    if (d.DtBsFlOpnSw < 3)
        return;   // reported
    const QString table = d.CmbTblVw.text();
    const QString type = tableTypeOf(d, table);
    if (type != (view ? u"VIEW" : u"TABLE")) {
        editReport(wb, QStringLiteral("DtBsVrErExm"),
               (view ? QStringLiteral("None VIEW  (") : QStringLiteral("None Table  (")) + type + u')', QStringLiteral("NTr"), 1);
        return;
    }
    // Set once more after TblVw or FldVw, so that Enter finds the operation in the label and the
    // name in the combo.
    d.LblSrch.setText(op);
    d.CmbSrch.setText(table);
    emit d.focusRequested(3);
}
}  // namespace

void editRecordChange(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("RecordChange")); }
void editLongTextChange(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("LongTextChange")); }
void editBinaryChange(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("BinaryChange")); }
void editRowAdd(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("RowAdd")); }
void editRowDelete(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("RowDelete")); }
// A new column needs no current field or record, so the common checks are enough; they also show
// the prompt.
void editColumnAdd(Workbench& wb) { DtBsVrErExm(wb, QStringLiteral("ColumnAdd")); }
void editColumnDelete(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("ColumnDelete")); }
void editNRowAdd(Workbench& wb) { DtBsVrExm(wb, QStringLiteral("NRowAdd")); }
void editTableAdd(Workbench& wb) { DtBsVrErExm(wb, QStringLiteral("TableAdd")); }
void editTableDelete(Workbench& wb) { tableOrViewDelete(wb, QStringLiteral("TableDelete")); }
void editViewDelete(Workbench& wb) { tableOrViewDelete(wb, QStringLiteral("VIEW Delete")); }
// The order matters: DtBsVrExm stores the field and shows the prompt, which TblCnstrntSet then
// saves and restores after looking for an existing key.
void editMainKeySet(Workbench& wb) {
    if (DtBsVrExm(wb, QStringLiteral("MainKeySet")))
        TblCnstrntSet(wb, QStringLiteral("MainKeySet"));
}
void editOuterKeySet(Workbench& wb) {
    if (DtBsVrExm(wb, QStringLiteral("OuterKeySet")))
        TblCnstrntSet(wb, QStringLiteral("OuterKeySet"));
}
void editMainKeyRelease(Workbench& wb) { TblCnstrntOff(wb, QStringLiteral("MainKeyCancel")); }
void editOuterKeyRelease(Workbench& wb) { TblCnstrntOff(wb, QStringLiteral("OuterKeyCancel")); }
void editCheckRelease(Workbench& wb) { TblCnstrntOff(wb, QStringLiteral("CHECKCancel")); }
