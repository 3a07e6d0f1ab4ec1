// The state of the database window's file-path cells and round trip: the settings kept
// from one round trip to the next, the clicked cell, the pass counter, the file in use and
// the outer program started last.
#pragma once
#include <QString>
#include <memory>

class WatchedProgram;

struct RoundTripState {
    // Settings of the last round trip input (the defaults before the first).
    qint64 endRow = 1;      // 0 is read as the grid's last row when the input is read
    qint64 times = 1;
    qint64 tmMs = 3000;     // time given to each file
    QChar mode = u't';      // 't', 'e' (inner player), 'T', 'E' (as a Ctrl+left click)

    enum class Phase { Idle, Prepared, Running, Stopped };
    Phase phase = Phase::Idle;
    bool cellMark = false;  // a plain left click chose a cell since the last round trip
    int startRow = 0, startCol = 0;
    qint64 counter = 0;     // passes done
    QString path;           // the file of the current row (absolute)
    int FlTyp = -10;        // its type code
    std::shared_ptr<WatchedProgram> player;   // the outer program started last
    bool endRequested = false;                // the stop was the end key's: unload after it
    int runAnswer = -1;     // a cell's run request in this round trip: -1 not asked, 0 No, 1 Yes
};
