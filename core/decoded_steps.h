// The built-in step loop's commands as decoded the first time they ran, by the position the
// fetch starts from: where the command character lies after the blanks and, for the commands
// whose operands are plain digits, what the operands read to. The entries hold while the
// program text is the very text they were decoded from.
#pragma once
#include "core/text_identity.h"
#include <QString>
#include <array>
#include <cstdint>

struct DecodedStep {
    enum class Kind : uint8_t {
        Plain,     // only the fetch is kept; the command runs through the dispatch
        NoOp,      // "_"
        Literal,   // decimal literal: value, last
        Memory,    // N, n, M, m, X, x with a digit index: bank, recall, modifier, index, value, last
        Jump,      // G or C with a digit label: call, index (label), value, last
        Loop,      // L with a digit counter index: bank, step, index, last (step character), leave
        Operator,  // + - * / = (a "-" before a digit is a literal)
        Function,  // a character the function table knows
    };
    int32_t from = -1;    // PgPt before the fetch; -1: empty slot
    int32_t at = 0;       // position of the command character
    int32_t last = 0;     // position of the command's last character
    int32_t index = 0;    // memory index or label number
    int32_t leave = 0;    // Loop: where a test that does not hold leaves to
    double value = 0;     // the number read (NmbrX after the command)
    char16_t c = 0;       // the command character
    char16_t bank = 0;    // M, N or X
    char16_t modifier = 0;// Memory: i, d, I, D, C or 0; Loop: the step character
    Kind kind = Kind::Plain;
    bool recall = false;  // Memory: an upper-case letter
    bool call = false;    // Jump: C
    bool leaveByDigit = false;   // Loop: leave is a digit's distance (clamped to the text)
};

class DecodedSteps {
public:
    static constexpr int kSlots = 1024;

    // The entry for a fetch from `from`, or null. Another text empties the table.
    const DecodedStep* find(const QString& program, int32_t from) {
        if (!text_.holds(program)) {
            text_.hold(program);
            for (DecodedStep& e : entries_) e.from = -1;
            return nullptr;
        }
        const DecodedStep& e = entries_[static_cast<uint32_t>(from) % kSlots];
        return e.from == from ? &e : nullptr;
    }
    // Keeps an entry decoded from `program`; dropped when that is no longer the text the
    // table holds (the command changed the program text), or while decoding is off.
    void keep(const QString& program, const DecodedStep& step) {
        if (enabled_ && text_.holds(program))
            entries_[static_cast<uint32_t>(step.from) % kSlots] = step;
    }
    // Off: every command is fetched and read from its characters (the reference path).
    void setEnabled(bool on) {
        enabled_ = on;
        for (DecodedStep& e : entries_) e.from = -1;
    }

private:
    TextIdentity text_;
    std::array<DecodedStep, kSlots> entries_{};
    bool enabled_ = true;
};
