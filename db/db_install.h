// Puts the database window into a workbench: its apply step after a settings load, the
// "#DBSet" setting applied at once, its minimising for the outer media player, and the
// closing of its connection at shutdown.
#pragma once

class Workbench;

void installDatabase(Workbench& wb);
// At shutdown: unloads the window when it is in use and releases its connection.
void shutDownDatabase(Workbench& wb);
