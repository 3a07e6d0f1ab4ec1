// The "Help(&H)" menu: the manual's table of contents, the terms of use and the version line.
#include "app/menu_rows.h"
#include "media/help_commands.h"

namespace {
using G = MenuGuard;
}  // namespace

std::vector<MenuItem> helpMenuRows() {
    return {
        // Help (media/); F1 is the window key table's.
        {.id = "HlpCntnts", .caption = "Table of Contents  (&C)", .shortcut = "Shift+F1", .run = HlpHtml_Click,
         .guard = G::Program},
        {.id = "HlpLcns", .caption = "Conditional Use Permission  (&U)", .run = HlpLcns_Click},
        {.id = "HlpFlInf", .caption = "File Information  (&F)", .run = HlpFlInf_Click},
    };
}
