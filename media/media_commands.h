// The inner media player of the main window: the file in use, its state MCISw, the play,
// pause and stop steps with their type rules, the file selection into BnryM0, the media
// words and the display hook of the binary memories.
#pragma once
#include <QString>

class Workbench;

// Connects the workbench to its player service (wb.svc.media): the player's events, the
// words "*S", "*E", "*P", "J*S" and the inner-player display of the binary memories.
void installMedia(Workbench& wb);
// Disconnects the player's events from the workbench (before the workbench goes).
void uninstallMedia(Workbench& wb);

// Makes `path` the file in use: MdFPth and its type FlTyp.
void setMediaFile(Workbench& wb, const QString& path);
// The play step other parts call after setting the file: nothing for no file or while a
// play is starting; else MCISw 1 until the player says it plays (then 2, "  Play").
void MCIPlay(Workbench& wb);
// Pause and stop of the file in use, with their type rule ("Non Process File Type").
void MCIPause(Workbench& wb);
void MCIStop(Workbench& wb);
// Plays the file in use and waits until it ends, fails or is stopped, or EscSw is set
// (then it is stopped), letting the window system run. True when it played to its end.
bool MCIPlayWait(Workbench& wb);
// Lets a play that is starting or playing finish (a batch run waits for it as for a timer).
void waitForMediaEnd(Workbench& wb);

// The menu commands: "FileSelect ( BnryM0 Record )", "Play( InnerMediaPlayer )", "Pause",
// "Stop" (each runs under its guard through the menu table).
void MCIFlOpn_Click(Workbench& wb);
void MCIPlay_Click(Workbench& wb);
void MCIPs_Click(Workbench& wb);
void MCIStp_Click(Workbench& wb);
