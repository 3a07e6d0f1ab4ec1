// Shutdown of the main window: "End(&X)", the button "End" and the close box all close the
// window; closing stops the timers and the serial line, lets go of the picture, the tool
// windows and the pointer, and removes this run's scratch folder. Nothing is written to the
// settings file.
#pragma once

class Workbench;

// "End(&X)" and the button "End": the main window closes as by its close box.
void End_Click(Workbench& wb);

// Whether a close asks about unsaved edits: not after "%E", which kept the text.
bool closeAsksForUnsaved(const Workbench& wb);

// The close itself, once the window may go. Every step runs whatever the ones before did;
// a failure is ignored and the program ends all the same.
void FMainUnload(Workbench& wb);
