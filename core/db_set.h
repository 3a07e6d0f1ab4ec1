// The database window's settings text (settings key "DBSet"): its nine items read and checked
// as a whole, and the settings line that shows them. Pure functions: no window, no state.
#pragma once
#include <QChar>
#include <QString>

struct DbSetValues {
    bool dataChange = true;          // item 1: "1" records may change (optimistic lock)
    int provider = 0;                // item 2: 0 built-in providers, 1 ODBC
    QChar cursor = QChar(u'C');      // item 3: "C" client, "S" server
    QString copyMode = QStringLiteral("0");   // item 4: "0", "L" or "CSV"
    bool confirm = true;             // item 5: confirm before copying into the grid
    int columnWidth = 500;           // item 6: 1..10000 twips, the width unit of new columns
    QChar andSym = QChar(u';');      // items 7..9: the search symbols (first characters)
    QChar orSym = QChar(u'|');
    QChar notSym = QChar(u'~');
};

struct DbSetParse {
    bool ok = false;
    QString detail;                  // the message when !ok
    DbSetValues values;
};

// Reads all nine items before anything is applied, so a bad text changes nothing. Items 1..8
// end at a comma, blanks before an item are skipped, item 9 ends at a blank, CR or the end.
DbSetParse parseDbSet(const QString& text);

// The label texts of the settings line.
QString dataChangeText(bool dataChange);          // "Change" or ""
QString cursorText(QChar cursor);                 // "Client" or "Server"
QString copyModeText(const QString& mode);        // "", "改Row" or "CSV"
QString confirmText(bool confirm);                // "" or "Confirmation"

// The settings line: provider, change, DSN, cursor, copy and confirmation texts two blanks
// apart, then AND, OR and NOT three blanks apart each.
QString settingsLine(const QString& providerShown, bool dataChange, bool dsnUse, QChar cursor,
                     const QString& copyMode, bool confirm, QChar andSym, QChar orSym, QChar notSym);
