// Which entry of the designated-row font table a row takes.
#include "core/row_fonts.h"

const FMain::RowFont* designatedRowFont(const FMain& f, int64_t row) {
    if (f.PrRowFnt.empty())
        return nullptr;
    const int64_t first = f.PrFntRow;
    const int64_t last = first + int64_t(f.PrRowFnt.size()) - 2;   // entries 1..n
    if (row < first || row > last)
        return nullptr;
    const FMain::RowFont& entry = f.PrRowFnt[size_t(row - first + 1)];
    return entry.name == u"0" ? &f.PrRowFnt[0] : &entry;
}
