// A workbench with the serial line on a FakeSerialLine, a private temporary folder and
// helpers to start receiving, let bytes arrive and run the poll.
#pragma once
#include "comm/comm_state.h"
#include "comm/serial_receive.h"
#include "comm/serial_settings.h"
#include "comm/serial_words.h"
#include "support/fake_serial_line.h"
#include "support/test_bench.h"
#include <QTemporaryDir>
#include <memory>

class CommBench {
public:
    // With a device, the real line on that device (a pty slave); else a FakeSerialLine.
    explicit CommBench(const QString& cmCnt = QString(), const QString& cmSet = QString(),
                       const QString& device = QString()) {
        Workbench& w = wb();
        w.settings.ini.TmpDr = w.settings.cur.TmpDr = tmp.path();
        if (!cmCnt.isEmpty())
            w.settings.ini.CmCnt = cmCnt;
        if (!cmSet.isEmpty())
            w.settings.ini.CmSet = cmSet;
        if (!device.isEmpty()) {
            w.settings.ini.CmDv[3] = w.settings.cur.CmDv[3] = device;
            installSerial(w, makeQtSerialLine);
            return;
        }
        installSerial(w, [this] {
            auto l = std::make_unique<FakeSerialLine>();
            line = l.get();
            return l;
        });
    }
    Workbench& wb() { return bench.wb(); }
    FakeServices& fakes() { return bench.fakes(); }
    CommState& state() { return commState(wb()); }
    // Opens the port and starts receiving; forgets the Receive Start message.
    void start() {
        CmmcStrt(wb(), 0);
        if (line && line->isOpen())
            line->written.clear();
    }
    // One poll interval passes.
    void tick() { fakes().advance(std::max(1, state().CmcRcvDtRcIntrvl)); }
    void arrive(const QByteArray& bytes) {
        line->incoming += bytes;
        tick();
    }
    QStringList printed() { return wb().f.BxPctrF.printLog(); }
    QString errorText() { return wb().m.TxtM[0]; }
    QString receiveDir() { return tmp.path() + QStringLiteral("/received"); }

    QTemporaryDir tmp;
    TestBench bench;
    FakeSerialLine* line = nullptr;
};
