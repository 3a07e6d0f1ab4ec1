// The "#" command: a five-letter setting name after "#" changes a run-time setting, from
// tmp (SetTmp, numeric settings) or from a text operand (SetTmpCh, string settings).
#include "core/db_set.h"
#include "core/leading_number.h"
#include "core/private_folder.h"
#include "core/workbench.h"
#include "core/settings_apply.h"
#include "core/temp_folder.h"
#include "interp/commands.h"
#include "interp/dump_format.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include "text/paged_text.h"
#include "interp/run.h"
#include "interp/text_operands.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

namespace {
const QString kFXPG = QStringLiteral("FXPG");
const QString kSetTmp = QStringLiteral("SetTmp");
const QString kSetTmpCh = QStringLiteral("SetTmpCh");
const QString kBadName = QStringLiteral("#_");
constexpr int kRowFontsMax = 50000;


FMain::RowFont programBoxFont(const SettingValues& s) {
    return {s.TFnNm, s.TFClr, s.TFnSz, s.TFnOt};
}

// "#PrFSE": designated-row font printing on, a fresh table 0..v with entry 0 the program
// box's font, the first designated row from M0.
void setRowFontTable(Workbench& wb, int v) {
    FMain& f = wb.f;
    const int n = std::clamp(v, 1, kRowFontsMax);
    f.PrRowFnt.assign(size_t(n) + 1, FMain::RowFont{});
    f.PrRowFnt[0] = programBoxFont(wb.settings.cur);
    f.PrFntSw = 1;
    f.PrFntRow = std::max(wb.m.MmryM[0], 1);
}

// "#PrFnt": entry v of the table = the program box's font. Without a table ("#PrFSE" not
// run yet) there is no entry to set: the run-time failure of an index out of range.
bool setRowFont(Workbench& wb, int v) {
    FMain& f = wb.f;
    if (f.PrRowFnt.empty()) {
        reportFailure(wb, kSetTmp, rt::Subscript);
        return false;
    }
    const int k = std::clamp(v, 0, int(f.PrRowFnt.size()) - 1);
    f.PrRowFnt[size_t(k)] = programBoxFont(wb.settings.cur);
    wb.f.Lbl[2].setText(QStringLiteral("Font Set"));
    return true;
}

// Numeric settings from tmp. Returns whether the name was one of them (handled, or an
// error was reported).
bool SetTmp(Workbench& wb, const QString& name, double tmp) {
    SettingValues& s = wb.settings.cur;
    const int v = roundToInt(tmp);
    if (name == u"PrFSE") {
        setRowFontTable(wb, v);
        return true;
    }
    if (name == u"PrFnt") {
        setRowFont(wb, v);
        return true;
    }
    const SetResult r = setSettingNumber(s, name, tmp);
    if (r.outcome == SetOutcome::Unknown)
        return false;
    if (!r.ok()) {
        reportError(wb, kSetTmp, r.message);
        return true;
    }
    if (name == u"PgStP") {
        setStartPosition(wb, s.PgStP);   // the run-start label follows the setting
        return true;
    }
    if (name == u"OtCnt")
        wb.m.TmpI[8] = s.OtCnt;
    if (name == u"TxtEx")
        repage(wb);   // the program box is cut again at the new page length
    if (name == u"PFClr" || name == u"PBClr" || name == u"PFnSz" || name == u"PFnOt" || name == u"PctrR")
        applyPictureBox(wb);
    if (!r.message.isEmpty())
        wb.f.Lbl[2].setText(r.message);
    return true;
}

// "#TmpDr": refused for a folder the program may not own or that other users can write; a
// folder that cannot be made or used sets the private default back, as a failing temporary
// folder does everywhere.
bool setTmpDir(Workbench& wb, const QString& dir) {
    const TempFolderCheck check = checkTempFolder(wb, dir);
    if (check == TempFolderCheck::Refused) {
        reportError(wb, kSetTmpCh, QStringLiteral("TmpDr Set   Incorrect  [") + dir + u']');
        return false;
    }
    if (check == TempFolderCheck::Unusable) {
        wb.settings.cur.TmpDr = defaultTempFolder();
        reportError(wb, kFXPG, QStringLiteral("TmpDr Path Incorrect   Dflt Change"));
        return false;
    }
    return true;
}

// The string operand of "#": a J memory, a bracket text or a line text.
bool readStringOperand(Workbench& wb, const QString& name, QString& text) {
    Module& m = wb.m;
    const bool sendKey = name == u"SndKy";
    switch (nextCh(m)) {
    case u'J': {
        m.PgPt += 1;
        if (!NmbrTr(wb, true, NumMode::Index))
            return false;
        const double k = m.NmbrX;
        if (!(k >= 0 && k <= bounds::MaxJ)) {
            reportError(wb, kSetTmpCh, QStringLiteral("#"), QStringLiteral("JEr"));
            return false;
        }
        text = m.MmryJ[size_t(k)];
        if (text.isEmpty()) {
            reportError(wb, kSetTmpCh, QStringLiteral("#   J") + QString::number(int(k)) +
                                           QStringLiteral(" None Character"));
            return false;
        }
        return true;
    }
    case u'[': {
        TextOperand t = ChrTr1(wb, 2, !sendKey, QChar(u']'), LineEndMode::N,
                               sendKey ? EndMode::E : EndMode::ED);
        text = t.text;
        return t.ok;
    }
    case u';': {
        TextOperand t = ChrTrL(wb, 2, !sendKey, sendKey ? EndMode::E : EndMode::ED);
        text = t.text;
        return t.ok;
    }
    default:
        reportError(wb, kFXPG, kBadName);
        return false;
    }
}

bool isStringSetting(const QString& name) {
    static const QStringList names = {"TxFDr", "DtBDr", "PrgDr", "DtFDr", "TmpDr", "SndKy", "TFnNm",
                                      "PFnNm", "CmSet", "CmCnt", "CmTxE", "CmHOf", "ATMCM", "ATMDM",
                                      "MDtRc", "DBSet", "CrsMv", "ExctF", "CmcBT"};
    return names.contains(name);
}

// String settings from a text operand.
void SetTmpCh(Workbench& wb, const QString& name, double tmp) {
    Module& m = wb.m;
    while (nextCh(m) == u' ')
        m.PgPt += 1;
    const int32_t operandStart = m.PgPt + 1;
    QString text;
    if (!readStringOperand(wb, name, text))
        return;
    if (!isStringSetting(name)) {
        m.PgPt = operandStart;
        reportError(wb, kFXPG, kBadName);
        return;
    }
    SettingValues& s = wb.settings.cur;
    int execIndex = 0;
    if (name == u"ExctF") {
        execIndex = roundToInt(tmp);
        if (execIndex < 0 || execIndex > SettingValues::ExctFMax) {
            reportError(wb, kSetTmpCh, QStringLiteral("#"), QStringLiteral("AEr"));
            return;
        }
    }
    if (name == u"MDtRc" && !MDtRcTr(wb, text))
        return;
    if (name == u"TmpDr" && !setTmpDir(wb, text))
        return;
    if (name == u"CmTxE" && text.isEmpty())
        return;
    if (name == u"DBSet") {
        // All nine items are checked before the text is stored: a bad one changes nothing.
        const DbSetParse check = parseDbSet(text);
        if (!check.ok) {
            reportError(wb, QStringLiteral("DBSetTr"), check.detail);
            return;
        }
    }
    if (name == u"CmcBT") {
        // A text that is no key leaves the key in force; the key itself is never shown.
        const QString problem = cipherKeyProblem(text.trimmed());
        if (!problem.isEmpty()) {
            reportError(wb, QStringLiteral("CmmcBTTB"), problem, QStringLiteral("ErMsgNPg"));
            wb.f.BxPctrF.print(QStringLiteral("CmcBT = "));
            return;
        }
    }
    const QString before = (name == u"CmSet" || name == u"CmCnt") ? settingText(s, name) : QString();
    const SetResult r = setSettingText(s, name, text, execIndex);
    if (r.outcome == SetOutcome::Skipped)
        return;   // an empty text where the setting keeps its value
    if (!r.ok()) {
        reportError(wb, kSetTmpCh, r.message);
        return;
    }
    if (name == u"PFnNm")
        applyPictureBox(wb);
    if (name == u"DBSet" && wb.applyDBSet)
        wb.applyDBSet(wb);
    wb.f.Lbl[2].setText(r.message);
    // The serial settings take effect at once: CmSet the port's (mode 1), CmCnt the transfer's.
    // A value the line refuses is reported and not kept.
    if ((name == u"CmSet" || name == u"CmCnt") && wb.serial.apply && !wb.serial.apply(wb, name == u"CmSet" ? 1 : 2))
        setSettingText(s, name, before);
}
}  // namespace

void SetTmpTr(Workbench& wb) {
    Module& m = wb.m;
    if (m.PgPt + 5 > m.PgLen) {
        reportError(wb, kFXPG, kBadName);
        return;
    }
    const QString name = m.PgTxt.mid(m.PgPt, 5);
    m.PgPt += 5;
    const double tmp = m.TmpD[0];
    if (!fitsInt32(tmp)) {
        reportError(wb, kFXPG, QStringLiteral("#"), QStringLiteral("TmpMEr"));
        return;
    }
    if (SetTmp(wb, name, tmp))
        return;
    SetTmpCh(wb, name, tmp);
}
