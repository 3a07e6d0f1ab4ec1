// The window application's confirmation of the session words (a countdown the user can
// cancel). Until it is installed the session words only report what they would do.
#pragma once

void installSessionConfirmation();
