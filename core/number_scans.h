// Numbers already read from the program text by the decimal scanner, by the position they
// start at: a loop reads the same literals and indexes at every pass. The entries hold
// while the text is the very text they were read from (see `holdsFor`).
#pragma once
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

    // The entries belong to `text`, a shallow copy of the program text: while it is kept
    // here, any change of the program text (in place or by assignment) gives the text
    // other character data, so comparing the data pointers is enough.
    Entry* find(const QString& program, int32_t at, bool index) {
        if (program.constData() != text.constData() || program.size() != text.size()) {
            text = program;
            for (Entry& e : entries) e.at = -1;
            return nullptr;
        }
        Entry& e = entries[static_cast<uint32_t>(at) % kSlots];
        return e.at == at && e.index == index ? &e : nullptr;
    }
    void keep(int32_t at, bool index, int32_t last, double value) {
        Entry& e = entries[static_cast<uint32_t>(at) % kSlots];
        e.at = at;
        e.index = index;
        e.last = last;
        e.value = value;
    }

private:
    QString text;
    std::array<Entry, kSlots> entries{};
};
