// Two workbenches on a pty relay, for tests of whole transfers: one sends, the other
// receives, and the relay decides where each poll of the receiver ends.
#pragma once
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm_fixture.h"
#include "pty_relay.h"
#include <vector>

class RelayPair {
public:
    RelayPair(const QString& sendCnt, const QString& receiveCnt)
        : sender(sendCnt, QString(), relay.pathA()), receiver(receiveCnt, QString(), relay.pathB()) {
        CmmcStrt(receiver.wb(), 0);
        CmmcStrt(sender.wb(), 0);
        relay.pump(PtyRelay::BtoA);
        relay.pump(PtyRelay::AtoB);
        receiver.tick();   // the sender's Receive Start: shown, not recorded
        sent0 = relay.transcript(PtyRelay::AtoB).size();
    }
    // Sends, then hands the new bytes to the receiver in polls cut at the offsets.
    void deliver(const std::vector<qsizetype>& cuts, const QString& what = QStringLiteral("T")) {
        CmmcSndSt(sender.wb(), what);
        qsizetype done = 0;
        for (qsizetype cut : cuts) {
            relay.pump(PtyRelay::AtoB, cut - done);
            done = cut;
            receiver.tick();
        }
        relay.pump(PtyRelay::AtoB);
        receiver.tick();
        receiver.tick();
    }
    PtyRelay relay;
    CommBench sender, receiver;
    qsizetype sent0 = 0;
};
