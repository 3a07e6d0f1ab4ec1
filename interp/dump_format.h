// The record format of the memory dump: the eight comma-separated items of the MDtRc
// setting, checked and turned into the cells the dump works with.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

class Workbench;

struct DumpFormat {
    QString label;              // item 1: "0", "N", "MN", "MN="
    QString value;              // item 2: "0", "D", "T", "C", "CC", "DC", "DCC", "TC", "TCC"
    int16_t lineWidth = 80;     // item 3: 10..1000
    int16_t fieldWidth = 0;     // item 4: at most the line width; 0 for "D" (by bank and form)
    QString alignment;          // item 5: "LZ", "LS", "RS"
    QString lineMode;           // item 6: "L", "+", "*", "#", "+L", "*L", "#L"
    int16_t recordLength = 0;   // item 7: at most the line width
    QString destination;        // item 8: "0", "Z", "P", "M", "M+", "T", "T+", "F", "MF", "TF"
};

// Checks a format text item by item from the left (leading blanks of each item skipped;
// the last item may end at a blank, a line end or the end of the text). On the first faulty
// item the error "MDtRc  None ," (a comma missing after items 1..7) or "MDtRc Set   Incorrect "
// (a value not allowed), followed by the item's number, is reported with kind "ErMsgNPg"
// under "MDtRcTr", and nothing is returned. The work text fields are left as they were.
std::optional<DumpFormat> MDtRcTr(Workbench& wb, const QString& format);
// The current setting MDtRc.
std::optional<DumpFormat> MDtRcTr(Workbench& wb);
