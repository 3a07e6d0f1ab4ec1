// The step loop's table of decoded commands (core/decoded_steps.h): what a command fetched
// from a position decodes to, kept after its first run (the step loop runs it from there).
#pragma once
#include <cstdint>

class Workbench;
struct DecodedStep;

// Keeps what the command just run decodes to: fetched from `from`, command character `c` at
// `at`. Nothing is kept when the command changed the program text.
void keepDecodedStep(Workbench& wb, int32_t from, int32_t at, char16_t c);
