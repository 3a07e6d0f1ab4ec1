// The rows of each top-level menu, one file a menu (app/menu_rows_*.cpp), and the tooltips
// of the items whose command is not built yet. app/menu_table.cpp puts the menus in order.
#pragma once
#include "app/menu_table.h"
#include <vector>

class Workbench;

std::vector<MenuItem> fileMenuRows();      // "File(&F)"
std::vector<MenuItem> editMenuRows();      // "Edit(&E)"
std::vector<MenuItem> textMenuRows();      // "Text(&T)"
std::vector<MenuItem> graphMenuRows();     // "Graph(&G)"
std::vector<MenuItem> programMenuRows();   // "Program(&P)"
std::vector<MenuItem> initialMenuRows();   // "InitialSetting(&I)"
std::vector<MenuItem> commMenuRows();      // "Cmmunicate(&R)"
std::vector<MenuItem> helpMenuRows();      // "Help(&H)"

// A command for memory N as a plain menu function (its guard is the row's).
template <void (*F)(Workbench&, int), int N>
void memoryRow(Workbench& wb) {
    F(wb, N);
}

// The tooltip of an item whose subsystem has not built its command yet. Building it: give
// the row its `run` (and guard) and delete its `disabledTip`.
namespace not_yet {
inline constexpr const char* editor = "Not available yet (text files and editor)";
inline constexpr const char* search = "Not available yet (search)";
inline constexpr const char* pictures = "Not available yet (pictures)";
inline constexpr const char* serial = "Not available yet (serial line)";
inline constexpr const char* modem = "Not available yet (modem)";
inline constexpr const char* conversion = "Not available yet (transfer conversion)";
inline constexpr const char* media = "Not available yet (media player)";
inline constexpr const char* help = "Not available yet (help)";
inline constexpr const char* roundTrip = "Not available yet (database round trip)";
}  // namespace not_yet
