// The database window's numbers: a typed text read with the language's number syntax and
// turned into the value a field of a given type stores. Integer types are read exactly as
// 64-bit integers and checked against the type's range (a double would corrupt values above
// 2^53); type 4 is a single-precision number; an empty text is 0.
#pragma once
#include <QString>
#include <QVariant>

class Workbench;

// Numeric field types of record values: 2, 3, 4, 5, 16-21.
bool isDbNumericType(int type);
// Integer field types: 2, 3, 16-21.
bool isDbIntegerType(int type);
// The range of an integer type as [low, high]; false for other types.
bool dbIntegerRange(int type, __int128& low, __int128& high);

struct DbNumber {
    bool ok = false;
    QVariant value;     // qlonglong, qulonglong (type 21 above 2^63-1), float (4) or double
    QString detail;     // the error detail when !ok
};

// Reads `text` for a field of `type` (numeric types; others are read as doubles). Failures:
// the number syntax's details, "IntegerType  Incorrect [text]" for a fraction or a value
// outside an integer type's range or type 4's range, "E  " for a double's overflow.
DbNumber readDbNumber(const QString& text, int type);
// The exact integer a text holds when it holds one that fits 64 bits (signed or unsigned):
// "1.5" and "99999999999999999999" give false, "-0" and "2.50E1" give 0 and 25.
bool readExactInteger(const QString& text, __int128& out);

// readDbNumber with the window's error report: on failure the detail goes through ErTrDB
// (kind "NTr", under `procedure`, with `focus`) and false is returned.
bool dbNumber(Workbench& wb, const QString& procedure, const QString& text, int type, QVariant& out,
              int focus = 3);
