// The "Cmmunicate(&R)" menu: the serial line's receive, record, stop and end, the modem
// commands and the two transfer conversions.
#include "app/menu_rows.h"
#include "comm/serial_menu.h"
#include "comm/transfer_menu.h"

// Builds the rows as plain data: each one pairs an id and a caption with the handler to call when
// the item is chosen, and no handler runs while the list is built. The vector is returned by
// value, so every call gives the caller a fresh list of its own. The handlers receive the
// workbench as an argument, so the rows keep no state.
std::vector<MenuItem> commMenuRows() {
    // No row here sets a shortcut or a guard. Key names inside the captions, such as Shift+Ctrl+0,
    // are therefore display text and must be edited by hand when a key changes. An id need not
    // match its handler's name: CmmRcvDtMdRStTr runs CmmRcvReOpen_Click.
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
         .run = CmmRcvStCmd_Click},
        {.id = "CmmRcvStMdmD", .caption = "Receive Start  ( DataMode )  (&G)     ( Send  Alt+S , Alt+B )",
         .run = CmmRcvStDt_Click},
        {.id = "CmmMdmCmnd", .caption = "+++    Send to Modem  (&C)     Shift+Ctrl+C", .run = CmmMdmCmnd_Click},
        {.id = "CmmMdmDt", .caption = "ATO0  Send to Modem  (&D)    Shift+Ctrl+D", .run = CmmMdmDt_Click},
        {.id = "CmmMdmH1", .caption = "ATH1  Send to Modem  (&1)", .run = CmmMdmH1_Click},
        {.id = "CmmMdmH0", .caption = "ATH0  Send to Modem  (&0)", .run = CmmMdmH0_Click},
        {.id = "CmmMdmA", .caption = "ATA   Send to Modem  (&A)", .run = CmmMdmA_Click},
        {.id = "CmmLnOFF", .caption = "Line OFF  (&X)     ( \"Line OFF\" Send  &  End )", .run = CmmLnOff_Click},

        // The transfer conversions (comm/).
        {.id = "CmmBBFTF", .caption = "Convert   TextFile(DBCS)    &T)    BTxtTmp.TXT", .run = CmmBBFTF_Click},
        {.id = "CmmBTFBF", .caption = "Convert   BinaryFile(DBCS) (&B)", .run = CmmBTFBF_Click},
    };
}
