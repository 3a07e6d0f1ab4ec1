// The key-stroke text of the send-key setting: characters type themselves, "+", "^" and "%"
// hold Shift, Ctrl and Alt for the next key or a group in "( )", "~" is Enter, and names in
// braces are the other keys ("{ENTER}", "{TAB}", "{F5}", "{LEFT 3}" for three at once).
#pragma once
#include "interp/control_words_desktop.h"

// The strokes of a text; false (with the offending part in *bad) for a malformed text.
bool parseSendKeys(const QString& text, QList<KeyStroke>& out, QString* bad = nullptr);
