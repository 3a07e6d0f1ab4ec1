// The "Help(&H)" menu: the manual's table of contents, the terms of use and the version line.
#include "app/menu_rows.h"

std::vector<MenuItem> helpMenuRows() {
    return {
        // Help (media/); F1 is the window key table's.
        {.id = "HlpCntnts", .caption = "Table of Contents  (&C)", .shortcut = "Shift+F1", .disabledTip = not_yet::help},
        {.id = "HlpLcns", .caption = "Conditional Use Permission  (&U)", .disabledTip = not_yet::help},
        {.id = "HlpFlInf", .caption = "File Information  (&F)", .disabledTip = not_yet::help},
    };
}
