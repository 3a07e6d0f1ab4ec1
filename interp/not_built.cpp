// Command families whose subsystem is not built yet: the character ends the run as a
// character without a command would. Each family moves to its own file when it is built.
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/fxpg.h"

