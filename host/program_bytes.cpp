// The program as bytes for the engine: filled from PgTxt with a zero margin for the
// engine's look-ahead, kept in step with PgTxt after "u;" rewrites, and the engine's label rule.
#include "core/workbench.h"
#include "host/engine_host.h"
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
    wb.f.DllTxtPatch = text.contains(QLatin1String("u;")) ? 1 : 0;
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
