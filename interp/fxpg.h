// FXPG, the step loop of the built-in interpreter: fetch one character, dispatch it to its
// command, test the stop flags. With DLLTr = 1 it executes exactly one command for the engine.
#pragma once
#include <QString>

class Workbench;

void FXPG(Workbench& wb);
// Runs the command whose character c is at PgPt, as the step loop dispatches it.
void dispatchStep(Workbench& wb, char16_t c);
// The "Non Code" detail for a character: "? [003F] (3F)   Non Code".
QString nonCodeDetail(char16_t c);
// Reports the character at PgPt as a character without a command (procedure "FXPG").
void reportNonCode(Workbench& wb);
