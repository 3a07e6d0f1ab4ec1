// The editor's own state in the main window's members: overwrite mode, the caret markers,
// the row comparison between the program box and the data text, and the CSV column move.
#pragma once
#include <QRect>
#include <QString>
#include <cstdint>

struct EditorState {
    // The file of the program box: its name without the folder, and the path of the last file
    // opened into the program box or a picture box (the one the recent-file list records).
    QString TxBxFNm;
    QString LstFlPth;
    int16_t InsrtKy = 0;        // 1: overwrite mode (Lbl5 shows "Ovrwrt")
    // The caret markers LSrX and LSrY: where the caret is drawn in TFX, hidden on an empty text.
    QRect caret;
    bool markersShown = false;
    // Row comparison (Ctrl+L, Alt+N): 1 after a difference was shown, the two work texts
    // (each ending in CR LF "E"), their read positions and the row counter.
    int16_t CmprsnSw = 0;
    QString cmpText, cmpData;
    qsizetype cmpTextAt = 0, cmpDataAt = 0;
    int64_t cmpRow = 1;
    bool cmpHeaderShown = false;
    // CSV column move: the last input, and 1 while a move runs.
    QString CVSFldMvVS = QStringLiteral("1,2");
    int16_t CVSFMvSw = 0;
};
