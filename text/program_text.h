// The whole text of the program box as the interpreters run it (all pages of a long text).
#pragma once
#include <QString>

class Workbench;

// The whole program-box text with CR LF line ends.
QString wholeProgramText(Workbench& wb);
