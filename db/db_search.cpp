// Enter in the search combo, the search kinds and symbols, the character and field searches
// and the opening of their results.
#include "db/db_search.h"
#include "core/settings.h"
#include "core/workbench.h"
#include "db/db_menu_table.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/search_history.h"
#include "db/search_sql.h"
#include "text/data_text_box.h"

namespace {
// In the field box this text selects all fields instead of naming one.
const QString kStar = QStringLiteral("*");

// Splits at CR LF pairs only, so a lone LF stays inside its line. An empty text still prints one
// empty line.
void printLines(Workbench& wb, const QString& text) {
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        wb.f.BxPctrF.print(line);
}

void syntaxError(Workbench& wb, const QString& procedure, const QString& detail) {
    wb.m.ErrSX = detail;
    wb.m.ErrSN = procedure;
    ErTrDB(wb, QStringLiteral("NTr"), 3);
}

// With no connection the defaults of SearchDialect are returned, so a condition can be built
// before a database is open.
SearchDialect dialectOf(const FDtBs& d) {
    SearchDialect s;
    if (d.DBCnnctn) {
        s.dialect = d.DBCnnctn->dialect();
        s.quote = d.DBCnnctn->identQuote();
    }
    return s;
}

SearchSymbols symbolsOf(const FDtBs& d) { return {d.AndSym, d.OrSym, d.NotSym}; }

void setBusy(Workbench& wb, bool busy) {
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(busy);
}
}  // namespace

void CmbSrchRtrn(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.CmbSrch.takeListChoice())
        return;   // the Enter that chose from the drop-down list
    CmbSrchRtrnText(wb, d.CmbSrch.text());
}

void CmbSrchRtrnText(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    // This flag is separate from BusyLatch on purpose. The edit commands run from here take
    // BusyLatch themselves, and would return at once if this function already held it.
    if (d.SrchRtrnBusy)
        return;
    d.SrchRtrnBusy = 1;
    // While PgON is not 0 an earlier error stays flagged, which also suppresses the field list
    // printed at the end.
    if (wb.f.PgON == 0)
        d.ErrFlg = 0;
    statusReset(wb);
    setBusy(wb, true);
    const QString label = d.LblSrch.text();
    // Input for NRowAdd is kept out of the search history.
    if (label != u"NRowAdd") {
        QStringList list = d.CmbSrch.items();
        historyAdd(list, text);
        // The list is replaced only if historyAdd changed it. The shown text is saved before
        // setItems and put back after it, so the edit line reads the same whatever setItems does
        // to it.
        if (list != d.CmbSrch.items()) {
            const QString shown = d.CmbSrch.text();
            d.CmbSrch.setItems(list);
            d.CmbSrch.setText(shown);
        }
    }
    // SrcSetChr and SrcSetFld take no text argument and read this field, so it must be set before
    // the command runs.
    d.DBSrchRtrnTxt = text;
    // A label without a command runs nothing, but the steps after the loop still happen.
    for (const DbComboCommand& c : dbComboCommands())
        if (label == QString::fromUtf8(c.label)) {
            c.run(wb, text);
            break;
        }
    if (d.ErrFlg == 0 && d.DtBsFlOpnSw >= 3) {
        wb.f.BxPctrF.cls();
        printLines(wb, d.FldVwShw);
    }
    // Both resets must be reached on every path after the flag is set; a return added above would
    // leave Enter dead and the busy cursor on.
    setBusy(wb, false);
    d.SrchRtrnBusy = 0;
}

void CmbSrchRtrnClipboard(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!wb.svc.clipboard)
        return;
    QString text = wb.svc.clipboard->text();
    text.remove(u'\r');
    text.remove(u'\n');
    if (d.LblSrch.text() == u"SQL") {
        // A statement from the clipboard is shown first; Enter runs it.
        d.CmbSrch.setText(text);
        emit d.focusRequested(3);
        return;
    }
    // Outside SQL mode the text runs at once. Calling CmbSrchRtrnText directly skips the
    // list-choice check, which concerns only the Enter key.
    d.CmbSrch.setText(text);
    CmbSrchRtrnText(wb, text);
}

void searchKindCharacter(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // SrchKnd and LblSrch have to change together: SrchKnd steers SrcSetTr and the menu's check
    // mark, while the label picks the command that Enter runs.
    d.SrchKnd = QStringLiteral("Character Search");
    d.LblSrch.setText(d.SrchKnd);
    d.LMssg2.setText(QStringLiteral("Character  ( OR( | )<14 ,  AND( ; )<14  )"));
    emit d.focusRequested(3);
}

void searchKindField(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.SrchKnd = QStringLiteral("Field Search");
    d.LblSrch.setText(d.SrchKnd);
    // Only an empty box gets the brackets, so text already typed survives the change of kind.
    if (d.CmbSrch.text().isEmpty())
        d.CmbSrch.setText(QStringLiteral("[]"));
    d.LMssg2.setText(QStringLiteral("ColumnNo. [ >,  <,  =,  >=,  <=,  <>,  I,  N,  B  or  'Character' ]"));
    emit d.focusRequested(3);
}

void searchKindSql(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    d.SrchKnd = QStringLiteral("SQL");
    d.LblSrch.setText(d.SrchKnd);
    // The statement is offered only in an empty box and stops at WHERE for the user to complete.
    if (d.CmbSrch.text().isEmpty()) {
        // The name is quoted as the source quotes names; one it cannot quote is left out.
        const QString name = d.DBCnnctn ? d.DBCnnctn->quote(d.TblName) : quoteIdent(d.TblName);
        d.CmbSrch.setText(QStringLiteral("SELECT * FROM ") + (name.isNull() ? QString() : name) + QStringLiteral(" WHERE"));
    }
    d.DtBsOpnSw = QStringLiteral("Exct");
    d.LMssg2.setText(QStringLiteral("SQL Sentence"));
    emit d.focusRequested(3);
}

void setSearchSymbol(Workbench& wb, char which, bool initial) {
    FDtBs& d = dtbsOf(wb);
    // Any letter other than 'A' and 'O' means NOT in each of these choices. The symbol takes
    // effect at the next search, when symbolsOf reads it; nothing is searched again here.
    QChar* sym = which == 'A' ? &d.AndSym : which == 'O' ? &d.OrSym : &d.NotSym;
    // The initial symbols live in fields of their own, so they can be restored after the plain
    // ones were chosen.
    const QChar initialSym = which == 'A' ? d.AndSymI : which == 'O' ? d.OrSymI : d.NotSymI;
    const QChar plain = which == 'A' ? QChar(u';') : which == 'O' ? QChar(u'|') : QChar(u'~');
    const QString name = which == 'A' ? QStringLiteral("AND") : which == 'O' ? QStringLiteral("OR") : QStringLiteral("NOT");
    *sym = initial ? initialSym : plain;
    if (initial)
        d.LMssg3.setText(name + (which == 'A' ? QStringLiteral("  InitialSettingt") : QStringLiteral("  InitialSetting")));
    else
        d.LMssg3.setText(name + QStringLiteral("  ") + plain);
}

void searchRun(Workbench& wb, const QString& text) {
    FDtBs& d = dtbsOf(wb);
    d.DBSrchRtrnTxt = text;
    // The grid's visibility at this moment decides where the result goes, and DtBsOpnSrchView
    // later reads the choice back from DtBsOpnSw. It is set before the empty test, so an empty
    // search also changes the mode.
    d.DtBsOpnSw = d.GrdVsbl ? QStringLiteral("SrchG") : QStringLiteral("SrchT");
    if (text.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None Character"));
        return;
    }
    DtBsOpnTr(wb);
}

bool SrcSetChr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const QString fieldText = d.CmbFldVw.text();
    // -1 stands for all fields and is right only for the star. A name that matches no field
    // therefore has to end in an error, or it would silently search everything.
    int field = -1;
    if (fieldText != kStar) {
        for (int i = 0; i < int(d.Flds.size()); ++i)
            if (d.Flds[size_t(i)].name == fieldText)
                field = i;
        if (field < 0) {
            wb.m.ErrSN = QStringLiteral("SrcSetChr");
            ErTrDB(wb, QStringLiteral("FldNOpn"), -2);
            return false;
        }
    }
    SqlCondition c;
    QString error;
    if (!characterCondition(d.DBSrchRtrnTxt, d.Flds, field, symbolsOf(d), dialectOf(d), c, error)) {
        // Only this error goes through the error report; the others just appear in the message
        // line. Both give false, so no search is opened.
        if (error == u"15  Over")
            syntaxError(wb, QStringLiteral("SrcSetChr"), error);
        else
            d.LMssg2.setText(error);
        return false;
    }
    // The condition and its values form a pair that openWhere takes together, so they are stored
    // only after the whole condition was built.
    d.SrchWhere = c.sql;
    d.SrchValues = c.values;
    return true;
}

bool SrcSetFld(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    SqlCondition c;
    QString error;
    if (!fieldCondition(d.DBSrchRtrnTxt, d.Flds, symbolsOf(d), dialectOf(d), c, error)) {
        syntaxError(wb, QStringLiteral("SrcSetFld"), error);
        return false;
    }
    d.SrchWhere = c.sql;
    d.SrchValues = c.values;
    return true;
}

bool SrcSetTr(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // Clearing first ensures that a failed build does not leave the previous search's condition
    // behind. Every kind other than "Field Search" is built as a character search.
    d.SrchWhere.clear();
    d.SrchValues.clear();
    return d.SrchKnd == u"Field Search" ? SrcSetFld(wb) : SrcSetChr(wb);
}

bool DtBsOpnSrch(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // The connection is dereferenced below, so SystmOpn has to succeed first.
    if (!SystmOpn(wb))
        return false;
    QString error;
    if (!d.DBRcrdSet.openWhere(*d.DBCnnctn, d.TblName, d.SrchWhere, d.SrchValues, error)) {
        dbFailure(wb, QStringLiteral("DtBsOpnSrch"), error, 3);
        return false;
    }
    // A search without matches is still a success here, and the caller checks RcrdSum for 0. With
    // 12 matches among 340 records the caption gains "12R( 340R)".
    d.RcrdSum = d.DBRcrdSet.size();
    d.DBRcrdOpnSw = 1;
    d.OpnTbl = d.TblName;
    d.RcrdCnt = 1;
    d.LMssg1Cptn += QString::number(d.RcrdSum) + QStringLiteral("R( ") + QString::number(d.RcrdSmAll) + QStringLiteral("R)");
    d.LMssg1.setText(d.LMssg1Cptn);
    emit d.focusRequested(3);
    return true;
}

void DtBsOpnSrchView(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.DBSrchRtrnTxt.isEmpty()) {
        d.LMssg2.setText(QStringLiteral("None Character"));
        return;
    }
    // The condition is built before the display is touched, so a mistyped search leaves the
    // current view in place.
    if (!SrcSetTr(wb))
        return;
    const bool grid = d.DtBsOpnSw == u"SrchG";
    d.OpnFld = d.CmbFldVw.text();
    if (grid) {
        // The grid is bound to DBRcrdSet itself, so it is detached before that set is reopened and
        // bound again only once there are records.
        d.DBGrd.bind(nullptr);
        d.DBGrdCnctSw = 0;
    } else {
        d.DBTxtCnctSw = 0;
        DTxt32Rc(wb, QString());
    }
    if (!DtBsOpnSrch(wb))
        return;
    if (d.RcrdSum == 0) {
        // The empty frame has at least two columns or more with many fields: FldSmBnry 0 gives 2,
        // and 5 gives 6.
        if (grid)
            d.DBGrd.clearFrame(std::max(2, d.FldSmBnry + 1));
        d.LMssg2.setText(QStringLiteral("None Record"));
        return;
    }
    // Set only when records were found. CmbSrchRtrnText prints the field list for values of 3 and
    // above.
    d.DtBsFlOpnSw = 4;
    if (grid) {
        d.DBGrd.bind(&d.DBRcrdSet);
        d.DBGrdCnctSw = 1;
        d.DBGrd.row = 1;
        d.DBGrd.col = 1;
        return;
    }
    d.DBTxtCnctSw = 1;
    const QString text = DtBsDtTxtRc(wb);
    // DtBsDtTxtRc returns text only, so a failure is read from ErrFlg, and the box then stays
    // empty.
    if (d.ErrFlg)
        return;
    DTxt32Rc(wb, text);
    wb.f.DtFNm = QStringLiteral("DtBsSrch.TXT");
    // A text longer than TxtEx is also kept whole in TxtM[0]; one of exactly that length is not.
    if (text.size() > wb.settings.cur.TxtEx) {
        wb.m.TxtM[0] = text;
        wb.m.TxtMF[0] = QStringLiteral("M0DBSrch.TXT");
    }
    wb.f.BxTxD->setVisible(true);
}

void historyFromClipboard(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    const QString clip = wb.svc.clipboard ? wb.svc.clipboard->text() : QString();
    QStringList list = d.CmbSrch.items();
    // historyImport edits the list in place and returns the number shown in the message. Without a
    // clipboard service it gets an empty text.
    const int added = historyImport(list, clip);
    const QString shown = d.CmbSrch.text();
    d.CmbSrch.setItems(list);
    d.CmbSrch.setText(shown);
    d.LMssg2.setText(QStringLiteral("Item Record    ( ItemNumber <= 150 )") + QString::number(added));
}

void historyToClipboard(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (wb.svc.clipboard)
        wb.svc.clipboard->setText(historyExport(d.CmbSrch.items()));
    d.LMssg2.setText(QStringLiteral("List Data   Copy to Clipboard"));
}

void historyClear(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // Only the list is emptied; what stands in the edit line is saved and put back.
    const QString shown = d.CmbSrch.text();
    d.CmbSrch.setItems({});
    d.CmbSrch.setText(shown);
    d.LMssg2.setText(QStringLiteral("SearchList  Delete"));
}

void historyRemoveCurrent(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    // The text is read first because the steps below clear the box and the message still needs it.
    // Only exact matches are removed, and the box is cleared even if the list held none.
    const QString text = d.CmbSrch.text();
    QStringList list = d.CmbSrch.items();
    list.removeAll(text);
    d.CmbSrch.setItems(list);
    d.CmbSrch.setText(QString());
    d.LMssg2.setText(text + QStringLiteral("  Delete from List"));
}
