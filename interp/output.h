// Output of tmp into the picture box and the status line, and the print position of the
// picture box's columns.
#pragma once

class Workbench;

// Advances the print position before a printed line: the next line of the column, the top
// of the next column when the column is full, a cleared box after the last column.
void PrntC(Workbench& wb);

// The memory dump "P" r "*" c: r entries of bank c from index tmp, printed and recorded in
// the run's data record QmxDt. PgPt is on the "*".
void PrntMDt(Workbench& wb, double count);
