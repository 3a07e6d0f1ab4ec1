// DBSetTr and the setting menus of the database window, and the settings line.
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"

// Keeps the database window's settings and its settings line in step. DBSetTr takes the DBSet text
// apart and passes parts of it to setDataChange and setCursorLocation, which, like setDsnUse, call
// DBCnctOFF before they change a setting. Each setter then rebuilds LMssg2Cptn through
// settingsLineOf, and statusReset shows the line again after other messages.
QString settingsLineOf(const FDtBs& d) {
    return settingsLine(d.PrvdrNameShw, d.DtChngSw == 1, d.DSNFlUsSw == 1, d.UseCrsr.isEmpty() ? QChar(u'C') : d.UseCrsr[0],
                        d.GrdCpyPrcs, d.GrdCpyCnfrm == 1, d.AndSym, d.OrSym, d.NotSym);
}

void statusReset(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    wb.f.BxPctrF.cls();
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setColour(0xFF0000);
    d.LMssg2.setText(d.LMssg2Cptn);
    d.LMssg3.setText(d.LMssg3Sw == 1 ? d.LMssg3CptnK : d.LMssg3CptnF);
}

// DtChngSw and LckTyp must change together: on gives 1 with lock type "3", off gives 0 with "1".
void setDataChange(Workbench& wb, bool on) {
    FDtBs& d = dtbsOf(wb);
    DBCnctOFF(wb);
    d.DtChngSw = on ? 1 : 0;
    d.LckTyp = on ? QStringLiteral("3") : QStringLiteral("1");
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
}

void setCursorLocation(Workbench& wb, QChar c) {
    FDtBs& d = dtbsOf(wb);
    DBCnctOFF(wb);
    // Whatever is not "S" counts as "C", and the cursor type follows the location.
    d.UseCrsr = c == u'S' ? QStringLiteral("S") : QStringLiteral("C");
    d.CrsrTyp = c == u'S' ? QStringLiteral("1") : QStringLiteral("3");
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
}

void setDsnUse(Workbench& wb, bool on) {
    FDtBs& d = dtbsOf(wb);
    DBCnctOFF(wb);
    d.DSNFlUsSw = on ? 1 : 0;
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
}

bool DBSetTr(Workbench& wb, const QString& text, bool report) {
    const DbSetParse p = parseDbSet(text);
    // The text is parsed in full before a setting is touched, so a bad text leaves the old
    // settings whole.
    if (!p.ok) {
        if (report) {
            wb.m.ErrSX = p.detail;
            wb.m.ErrSN = QStringLiteral("DBSetTr");
            ErTrDB(wb, QStringLiteral("NTr"), 0);
        }
        return false;
    }
    FDtBs& d = dtbsOf(wb);
    const DbSetValues& v = p.values;
    setDataChange(wb, v.dataChange);
    d.PrvdrSw = v.provider;
    d.PrvdrNameShw = v.provider == 1 ? QStringLiteral("ODBC") : QStringLiteral("MSJ");
    setCursorLocation(wb, v.cursor);
    d.GrdCpyPrcs = v.copyMode;
    d.GrdCpyCnfrm = v.confirm ? 1 : 0;
    d.GrdColWdth = v.columnWidth;
    d.DBGrd.setDefaultWidth(v.columnWidth);
    d.AndSym = d.AndSymI = v.andSym;
    d.OrSym = d.OrSymI = v.orSym;
    d.NotSym = d.NotSymI = v.notSym;
    // The setters above built the line from half-applied values, so it is built once more.
    d.LMssg2Cptn = settingsLineOf(d);
    d.LMssg2.setText(d.LMssg2Cptn);
    return true;
}
