// Numbers already read from the program text by the decimal scanner, by the position they
// start at: a loop reads the same literals and indexes at every pass. The entries hold
// while the text is the very text they were read from.
#pragma once
#include "core/text_identity.h"
#include <QString>
#include <array>
#include <cstdint>

struct NumberScans {
    struct Entry {
        int32_t at = -1;     // 1-based position of the number's first character, -1: empty
        int32_t last = 0;    // position of its last character
        bool index = false;  // read as an index (digits only)
        double value = 0;
    };
    static constexpr int kSlots = 256;

    // The entries belong to the text held; another text empties the table.
    Entry* find(const QString& program, int32_t at, bool index) {
        if (!text.holds(program)) {
            text.hold(program);
            for (Entry& e : entries) e.at = -1;
            return nullptr;
        }
        Entry& e = entries[static_cast<uint32_t>(at) % kSlots];
        return e.at == at && e.index == index ? &e : nullptr;
    }
    void keep(int32_t at, bool index, int32_t last, double value) {
        if (!enabled)
            return;
        Entry& e = entries[static_cast<uint32_t>(at) % kSlots];
        e.at = at;
        e.index = index;
        e.last = last;
        e.value = value;
    }
    // Off: every number is read from its characters (the reference path of the tests).
    void setEnabled(bool on) {
        enabled = on;
        for (Entry& e : entries) e.at = -1;
    }

private:
    TextIdentity text;
    std::array<Entry, kSlots> entries{};
    bool enabled = true;
};
