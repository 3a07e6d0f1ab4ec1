// What a command may change besides Lbl2: the other labels, the boxes, the picture box's
// print log, the prompt, the run state and the text memories, compared as a whole.
#pragma once
#include "core/workbench.h"
#include <QStringList>
#include <vector>

struct Snapshot {
    explicit Snapshot(Workbench& wb) {
        for (int i = 1; i <= 12; ++i)
            if (i != 2)
                labels << wb.f.Lbl[i].text();
        tfx = wb.f.TFX->text();
        data = wb.f.BxTxD->text();
        dataShown = wb.f.BxTxD->isVisible();
        printed = wb.f.BxPctrF.printLog();
        prompt = wb.f.TInput.TInputSw;
        state = {wb.f.PgON, wb.m.BsySw, wb.m.StopSw, wb.m.EscSw, wb.settings.cur.WndSt};
        for (int n = 0; n <= 3; ++n)
            memories << wb.m.TxtM[n];
        lstFrm = wb.f.LstFrm;
    }
    bool operator==(const Snapshot&) const = default;
    QStringList labels, printed, memories;
    QString tfx, data, prompt, lstFrm;
    bool dataShown = false;
    std::vector<int> state;
};
