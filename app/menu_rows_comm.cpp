// The "Cmmunicate(&R)" menu: the serial line's receive, record, stop and end, the modem
// commands and the two transfer conversions.
#include "app/menu_rows.h"
#include "comm/serial_menu.h"

std::vector<MenuItem> commMenuRows() {
    return {
        // The serial line (comm/serial_menu.h); its keys are the window key table's.
        {.id = "CmmRcvSt", .caption = "Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )", .run = CmmRcvSt_Click},
        {.id = "CmmRcvRc", .caption = "Receive Data   Record (&K)", .run = CmmRcvRc_Click},
        {.id = "CmmRcvDtMdRStTr", .caption = "Data Receive   ReOpen  (&R)", .run = CmmRcvReOpen_Click},
        {.id = "CmmRcvStp", .caption = "Data Receive   Stop (&Z)   Shift+Ctrl+0", .run = CmmRcvStp_Click},
        {.id = "CmmEnd", .caption = "Cmmunicate End   (&E)  Shift+Ctrl+Space", .run = CmmEnd_Click},
        {.id = "CmmSndT", .caption = "Text Send   (Alt+S)", .run = CmmSndT_Click},
        {.id = "CmmPrtSlct", .caption = "Serial Port Select (&P)", .run = CmmPrtSlct_Click},

        // The modem (comm/).
        {.id = "CmmRcvStMdmC", .caption = "Receive Start  ( CommandMode )  (&M)     ( Send  Alt+M ) ",
         .disabledTip = not_yet::modem},
        {.id = "CmmRcvStMdmD", .caption = "Receive Start  ( DataMode )  (&G)     ( Send  Alt+S , Alt+B )",
         .disabledTip = not_yet::modem},
        {.id = "CmmMdmCmnd", .caption = "+++    Send to Modem  (&C)     Shift+Ctrl+C", .disabledTip = not_yet::modem},
        {.id = "CmmMdmDt", .caption = "ATO0  Send to Modem  (&D)    Shift+Ctrl+D", .disabledTip = not_yet::modem},
        {.id = "CmmMdmH1", .caption = "ATH1  Send to Modem  (&1)", .disabledTip = not_yet::modem},
        {.id = "CmmMdmH0", .caption = "ATH0  Send to Modem  (&0)", .disabledTip = not_yet::modem},
        {.id = "CmmMdmA", .caption = "ATA   Send to Modem  (&A)", .disabledTip = not_yet::modem},
        {.id = "CmmLnOFF", .caption = "Line OFF  (&X)     ( \"Line OFF\" Send  &  End )", .disabledTip = not_yet::modem},

        // The transfer conversions (comm/).
        {.id = "CmmBBFTF", .caption = "Convert   TextFile(DBCS)    &T)    BTxtTmp.TXT", .disabledTip = not_yet::conversion},
        {.id = "CmmBTFBF", .caption = "Convert   BinaryFile(DBCS) (&B)", .disabledTip = not_yet::conversion},
    };
}
