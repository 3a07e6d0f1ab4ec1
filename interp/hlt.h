// HLT: entering a halt (by the program's "," or a key) and releasing it to continue the run.
#pragma once

class Workbench;

void HltTr(Workbench& wb);
void HltOfTr(Workbench& wb);
