// The program as bytes for the engine: filled from PgTxt with a zero margin for the
// engine's look-ahead, kept in step with PgTxt after "u;" rewrites, and the engine's label rule.
#include "core/workbench.h"
#include "host/engine_host.h"
#include <cmath>
#include <cstring>

void DllTxtRc(Workbench& wb) {
    Module& m = wb.m;
    const int32_t n = m.PgLen;
    const QString& text = m.PgTxt;
    m.PgByte.resize(n + qmx::kProgramMargin);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(m.PgByte.data());
    for (int32_t i = 0; i < n; ++i)
        bytes[i] = programByte(text.at(i).unicode());
    std::memset(bytes + n, 0, qmx::kProgramMargin);
    // A graph block is copied into GrfByte from index 0; it is never longer than the program.
    if (m.GrfByte.size() < n + qmx::kProgramMargin)
        m.GrfByte.resize(n + qmx::kProgramMargin);
    m.PgCtl[qmx::pgctl::kRangeEnd] = n - 1;
    programBytesWritten(m);
    wb.f.DllTxtPatch = text.contains(QLatin1String("u;")) ? 1 : 0;
}

void programBytesWritten(Module& m) {
    int32_t& number = m.PgCtl[qmx::pgctl::kProgramGeneration];
    number = number <= 0 || number == INT32_MAX ? 1 : number + 1;
}

void syncPatchedText(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.DllTxtPatch == 0)
        return;
    const bool graph = f.GrfTr == 1;
    const QByteArray& bytes = graph ? m.GrfByte : m.PgByte;
    const int32_t base = graph ? f.GrfStDll : 0;
    const int32_t len = graph ? m.PgCtl[qmx::pgctl::kRangeEnd] + 1 : m.PgLen;
    for (int32_t i = 0; i < len && i < bytes.size() && base + i < m.PgTxt.size(); ++i) {
        const uint8_t b = uint8_t(bytes.at(i));
        if (programByte(m.PgTxt.at(base + i).unicode()) != b)
            m.PgTxt[base + i] = QChar(char16_t(b));
    }
}

void followOverwrite(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.DllTxtPatch = 1;
    const bool graph = f.GrfTr == 1;
    const QByteArray& bytes = graph ? m.GrfByte : m.PgByte;
    const int32_t base = graph ? f.GrfStDll : 0;
    const int32_t end = m.PgCtl[qmx::pgctl::kRangeEnd];
    const int32_t at = m.PgCtl[qmx::pgctl::kPosition];
    QString& text = m.PgTxt;
    // The text before this copy: every earlier copy was followed at its own return.
    auto before = [&](int32_t i) {
        return i >= 0 && base + i < text.size() ? programByte(text.at(base + i).unicode()) : uint8_t(0);
    };
    auto after = [&](int32_t i) { return i >= 0 && i < bytes.size() ? uint8_t(bytes.at(i)) : uint8_t(0); };
    // The label is tmp as the engine read it: the extended cell, to the nearest integer.
    long double t = 0;
    std::memcpy(&t, reinterpret_cast<const uint8_t*>(m.MmryF.data()) + qmx::kExtendedBytes * qmx::fcell::kTmp,
                qmx::kExtendedBytes);
    const int32_t label = t >= -0.5L && t < 10000.5L ? m.LblPtD[size_t(std::nearbyint(t))] : 0;
    // The engine stopped on the carriage return that ends the "u;" line, or on the range end.
    const int32_t lineEnd = at <= end && before(at) == '\r' ? at : end + 1;
    int32_t lineStart = lineEnd;
    while (lineStart > 0 && before(lineStart - 1) != '\r')
        --lineStart;
    const int32_t to = label + 2;
    for (int32_t k = lineStart; label > 0 && k + 1 < lineEnd; ++k) {
        if (before(k) != 'u' || before(k + 1) != ';')
            continue;
        const int32_t from = k + 2, len = lineEnd - from;
        bool copied = len > 0 && to + len - 1 <= end;
        for (int32_t i = 0; copied && i < len; ++i)
            copied = after(to + i) == before(from + i);
        if (!copied)
            continue;
        const QString written = text.mid(base + from, len);
        for (int32_t i = 0; i < len && base + to + i < text.size(); ++i)
            text[base + to + i] = written.at(i);
        return;
    }
    syncPatchedText(wb);   // no "u;" of the line explains the bytes: take them as they are
}

int32_t engineLabelOffset(const uint8_t* bytes, int32_t len, int32_t n) {
    auto digit = [&](int32_t i) { return i < len && bytes[i] >= '0' && bytes[i] <= '9'; };
    int32_t found = -1;
    for (int32_t i = 0; i < len; ++i) {
        const uint8_t c = bytes[i];
        if (c == ';') {
            while (i < len && bytes[i] != '\r')
                ++i;
        } else if (c == ':') {
            const uint8_t next = i + 1 < len ? bytes[i + 1] : 0;
            if (next == ':')
                break;
            if (next != 'L' || !digit(i + 2))
                continue;
            int64_t v = 0;
            i += 2;
            for (;;) {
                if (v <= qmx::kMaxLabel)
                    v = v * 10 + (bytes[i] - '0');
                if (!digit(i + 1))
                    break;
                ++i;
            }
            if (v == n)
                found = i;
        }
    }
    return found;
}
