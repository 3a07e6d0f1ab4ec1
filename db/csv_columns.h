// An empty first or last column added to, or removed from, a CSV data file. The file is
// streamed record by record: quotes are followed, so a line end inside a quoted cell does
// not end a record; line ends keep the style they have; the bytes of the records are edited
// in place (CR, LF, "," and '"' never occur inside a UTF-8 or windows-31j character), and
// UTF-16 files are decoded and encoded again.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class Workbench;

enum class CsvColumnEnd { Front, Rear };

struct CsvColumnResult {
    enum Status {
        Done,
        NoLineEnd,      // "None CRLF": the file has no line end at all
        LineEndFirst,   // "CRLF Only": the file starts with a line end
        NameMismatch,   // "ColumnName  Incorrect"
        NoComma,        // "None , ": the header has one column only
        DataExists,     // "Column  Data Exist": a record has a value in the column
        NoCode,         // "Character  No Code [x]": the name has a character the file cannot hold
        ReadFailed,     // the source could not be read
        WriteFailed,    // the destination refused the bytes
    } status = Done;
    QString detail;     // the character of NoCode
};

// The message of a status (empty for Done, ReadFailed and WriteFailed).
QString csvColumnMessage(const CsvColumnResult& r);

// Reads `in` from its start and writes the edited file into `out`. Nothing is written before
// the header has been checked; a later refusal (DataExists) leaves `out` partly written, so the
// caller writes into a file that is dropped on failure.
CsvColumnResult addCsvColumn(QIODevice& in, QIODevice& out, const QString& name, CsvColumnEnd end);
CsvColumnResult deleteCsvColumn(QIODevice& in, QIODevice& out, const QString& name, CsvColumnEnd end);

// The same on bytes in hand (tests, small files).
CsvColumnResult addCsvColumn(const QByteArray& in, QByteArray& out, const QString& name, CsvColumnEnd end);
CsvColumnResult deleteCsvColumn(const QByteArray& in, QByteArray& out, const QString& name, CsvColumnEnd end);

// The window's commands: F11, F12, Shift+F11 and Shift+F12 show the input box (input-box
// commands 1 to 4); Enter in it runs CSVFldAdd or CSVFldDlt on the open data file.
void csvColumnMenu(Workbench& wb, int command);
void CSVFldAdd(Workbench& wb, int end, const QString& name);   // end 1 front, 2 rear
void CSVFldDlt(Workbench& wb, int end, const QString& name);
// Enter in the input box for command 1..4 with the box's text.
void csvColumnInput(Workbench& wb, int command, const QString& name);
