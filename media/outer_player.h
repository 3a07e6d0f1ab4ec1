// The outer media player MdPyP: started as a program of its own with the file as its one
// further argument, never through a shell.
#pragma once
#include <QString>
#include <memory>

class Workbench;
class WatchedProgram;

// MdPyP (its window mark cleaned off) split into the program and its arguments, `path`
// appended. An empty MdPyP shows "None Path for MediaPlayer", a player that cannot start
// the reason, in Lbl2. True when it started.
bool startOuterPlayer(Workbench& wb, const QString& path);
// The same with the player's process kept, so that its end can be waited for; null after
// the same messages.
std::shared_ptr<WatchedProgram> startWatchedOuterPlayer(Workbench& wb, const QString& path);
