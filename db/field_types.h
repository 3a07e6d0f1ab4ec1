// Field type codes of the database window (the numbering of the classic data-access layer the
// window shows), their descriptions, and the mapping of each source's own types onto them.
#pragma once
#include <QString>

namespace fieldtype {
inline constexpr int Empty = 0, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6,
                     Date = 7, Boolean = 11, Variant = 12, TinyInt = 16, UnsignedTinyInt = 17,
                     BigInt = 20, Guid = 72, Binary = 128, Char = 129, WChar = 130, Numeric = 131,
                     DBDate = 133, DBTime = 134, DBTimeStamp = 135, VarChar = 200, LongVarChar = 201,
                     VarWChar = 202, LongVarWChar = 203, VarBinary = 204, LongVarBinary = 205;
}

// The description shown in the field overview; other codes give the code in decimal.
QString FldTypTr(int code);
// The defined size shown in the field overview: `size` when the source gives one, else the
// storage size of fixed-size types, else 0.
int definedSize(int code, int size);
bool isBinaryType(int code);     // 128, 204, 205
bool isLongTextType(int code);   // 201, 203

struct FieldTypeInfo {
    int code = fieldtype::Variant;
    int size = -1;               // defined size; -1 unknown
};
// A SQLite column's declared type, read by keyword: BOOL/BIT 11, TINYINT 16, SMALLINT 2,
// other INT 20 (SQLite integers are 64-bit), REAL/FLOAT/DOUBLE 5, NUMERIC/DECIMAL 131,
// DATE/TIME 7, CHAR(n)/VARCHAR(n) up to 255 202 with size n, other text 203, BLOB 205,
// no type 12.
FieldTypeInfo sqliteDeclaredType(const QString& declared);
// An ODBC SQL data type (SQL_VARCHAR 12, SQL_WVARCHAR -9, ...); isUnsigned for SQL_TINYINT.
int odbcSqlTypeCode(int sqlType, bool isUnsigned = false);
