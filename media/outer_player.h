// The outer media player MdPyP: started as a program of its own with the file as its one
// further argument, never through a shell.
#pragma once
#include <QString>

class Workbench;

// MdPyP (its window mark cleaned off) split into the program and its arguments, `path`
// appended. An empty MdPyP shows "None Path for MediaPlayer", a player that cannot start
// the reason, in Lbl2. True when it started.
bool startOuterPlayer(Workbench& wb, const QString& path);
