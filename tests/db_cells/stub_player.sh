#!/bin/sh
# A media player for tests: records when it starts, each argument on a line of its own and
# when it ends, in $STUB_LOG; sleeps $STUB_SLEEP seconds in between.
{
    printf 'start %s\n' "$(date +%s%N)"
    for a in "$@"; do printf 'arg %s\n' "$a"; done
} >> "$STUB_LOG"
sleep "${STUB_SLEEP:-0}"
printf 'end %s\n' "$(date +%s%N)" >> "$STUB_LOG"
