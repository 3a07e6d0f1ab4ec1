// The designated-row print fonts of "#PrFSE" / "#PrFnt": which entry of the table a row of
// the program box is printed with (the print window's font-change print and its verify).
#pragma once
#include "core/fmain.h"
#include <cstdint>

// The font of row `row` (counted from 1): null outside the designated rows, which run from
// PrFntRow for as many rows as the table has entries after entry 0; an entry never set
// (name "0") gives entry 0.
const FMain::RowFont* designatedRowFont(const FMain& f, int64_t row);
