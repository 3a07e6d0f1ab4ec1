// Field type descriptions and the type mapping of SQLite and ODBC sources.
#include "db/field_types.h"
#include <QRegularExpression>

// Brings the field types of SQLite and ODBC sources onto one numbering, the codes of fieldtype,
// and derives from such a code what can be told about a field. sqliteDeclaredType searches the
// words of a column declaration, while odbcSqlTypeCode looks up a number. The resulting code can
// then go to FldTypTr for its text, to definedSize for its size, and to isBinaryType and
// isLongTextType for the choice between kinds of data. The functions work from their arguments
// alone and keep no state between calls.
QString FldTypTr(int code) {
    switch (code) {
    case 0: return QStringLiteral("EmptyType  Non Designate");
    case 2: return QStringLiteral("SHORTType (SmallIntType) 2Byte Sign Integer");
    case 3: return QStringLiteral("LONGType (IntType) 4Byte Sign Integer");
    case 4: return QStringLiteral("SINGLEType (Float(24)Type) Single");
    case 5: return QStringLiteral("DOUBLEType (FloatType) Double");
    case 6: return QStringLiteral("CURRENCYType (MoneyType) CurrencyType");
    case 7: return QStringLiteral("DATETIMEType (DatetimeType) Date");
    case 8: return QStringLiteral("BSTRType  NullEnd UnicodeCharacter");
    case 9: return QStringLiteral("IDispatchType  OLEObject  IDispatchInterface  Pointer");
    case 10: return QStringLiteral("ErrorType  32bit  ErrorCode");
    case 11: return QStringLiteral("BITType (BitType) LogicType");
    case 12: return QStringLiteral("VariantType");
    case 13: return QStringLiteral("IUnknownType  OLEObject   IUnknownInterface  Pointer");
    case 14: return QStringLiteral("DecimalType");
    case 16: return QStringLiteral("BYTEType (TinyIntType) 1Byte Sign Integer");
    case 17: return QStringLiteral("UnsignedTinyIntType  1Byte NonSign Integer");
    case 18: return QStringLiteral("UnsignedSmallIntType  2Byte NonSign Integer");
    case 19: return QStringLiteral("UnsignedIntType  4ByteNonSign Integer");
    case 20: return QStringLiteral("BigIntType  8Byte Sign Integer");
    case 21: return QStringLiteral("UnsignedBigIntType  8Byte NonSign Integer");
    case 72: return QStringLiteral("GUIDType  Proper Global dentifier");
    case 128: return QStringLiteral("BinaryType  FixedBinary");
    case 129: return QStringLiteral("Char(n)Type  FixedCharacter");
    case 130: return QStringLiteral("Char(n)Type  Null End  Unicode FixedCharacter");
    case 131: return QStringLiteral("NumericType");
    case 132: return QStringLiteral("UserDefinedType  UserDefinition Variable");
    case 133: return QStringLiteral("DBDateType (yyyymmdd)");
    case 134: return QStringLiteral("DBTimeType (hhmmss)");
    case 135: return QStringLiteral("DBTimeStampType ( yyyymmddhhmmss & 1/Bilion )");
    case 200: return QStringLiteral("VarChar(n)Type (Text(n)Type)  VariableCharacter");
    case 201: return QStringLiteral("LONGTEXTType (TextType)  LongCharacter");
    case 202: return QStringLiteral("VarChar(n)Type (Text(n)Type)  NullEnd UnicodeVariableCharacter");
    case 203: return QStringLiteral("LONGTEXTType (TextType)  NullEnd UnicodeLongCharacter");
    case 204: return QStringLiteral("VarBinary(n)Type  VariableBinary");
    case 205: return QStringLiteral("LONGBINARYType (ImageType)  LongVariableBinary");
    default: return QString::number(code);
    }
}

// A negative size, such as the -1 that FieldTypeInfo starts with, means unknown and leads to the
// table below. So (3, -1) gives 4, while (202, 10) gives 10 without looking at the code.
int definedSize(int code, int size) {
    if (size >= 0)
        return size;
    switch (code) {
    case 16: case 17: return 1;
    case 2: case 11: return 2;
    case 3: case 4: return 4;
    case 5: case 6: case 7: case 20: return 8;
    case 133: case 134: return 6;
    case 72: case 135: return 16;
    // Texts, blobs and Numeric end here: their code alone says nothing about their size, so 0
    // stands for no fixed size.
    default: return 0;
    }
}

bool isBinaryType(int code) { return code == 128 || code == 204 || code == 205; }
bool isLongTextType(int code) { return code == 201 || code == 203; }

// The first keyword that fits decides, so the order of the tests is part of the result. The size
// stays -1 except for short sized texts.
FieldTypeInfo sqliteDeclaredType(const QString& declared) {
    using namespace fieldtype;
    const QString t = declared.trimmed().toUpper();
    FieldTypeInfo r;
    if (t.isEmpty())
        return r;   // no type: Variant
    // Matches anywhere in the upper-cased declaration, so "UNSIGNED BIG INT" is found by INT.
    auto has = [&](const char* word) { return t.contains(QLatin1String(word)); };
    // BIT is compared with the whole text, BOOL as a part of it. TINYINT and SMALLINT must be
    // tested before INT, which both contain; otherwise they would come out as BigInt.
    if (has("BOOL") || t == u"BIT")
        r.code = Boolean;
    else if (has("TINYINT"))
        r.code = TinyInt;
    else if (has("SMALLINT"))
        r.code = SmallInt;
    else if (has("INT"))
        r.code = BigInt;
    else if (has("CHAR") || has("CLOB") || has("TEXT")) {
        // The length counts only when its parenthesis follows CHAR directly, blanks aside:
        // "VARCHAR (20)" gives 20, while "TEXT(50)" does not match and becomes a long text.
        static const QRegularExpression sized(QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"));
        const auto m = sized.match(t);
        const qint64 n = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        // 255 is the last length kept as a sized text: VARCHAR(255) gives VarWChar with size 255,
        // VARCHAR(256) gives LongVarWChar with the size left at -1. A missing length arrives as -1
        // and takes the same second path.
        if (n >= 0 && n <= 255) {
            r.code = VarWChar;
            r.size = int(n);
        } else {
            r.code = LongVarWChar;
        }
    } else if (has("BLOB"))
        r.code = LongVarBinary;
    else if (has("REAL") || has("FLOA") || has("DOUB"))
        r.code = Double;
    else if (has("NUMERIC") || has("DECIMAL"))
        r.code = Numeric;
    else if (has("DATE") || has("TIME"))
        r.code = Date;
    else
        r.code = Numeric;   // SQLite gives any other declared type numeric affinity
    return r;
}

// The cases are ODBC's own type numbers and the results are fieldtype codes; the two ranges
// overlap (4 is an integer in ODBC but Single here), so a code must not be passed through twice.
int odbcSqlTypeCode(int sqlType, bool isUnsigned) {
    switch (sqlType) {
    case 12: return 200;
    case -9: return 202;
    case -1: return 201;
    case -10: return 203;
    case 4: return 3;
    case 5: return 2;
    case -5: return 20;
    case 7: return 4;
    case 6: case 8: return 5;
    case -7: return 11;
    case -6: return isUnsigned ? 17 : 16;
    case 2: case 3: return 131;
    // Dates, times and timestamps have two numbers each, 91 to 93 from ODBC 3 and 9 to 11 from
    // ODBC 2, as a driver may report either.
    case 91: case 9: return 133;
    case 92: case 10: return 134;
    case 93: case 11: return 135;
    case -2: return 128;
    case -3: return 204;
    case -4: return 205;
    case -11: return 72;
    case 1: return 129;
    case -8: return 130;
    // An unlisted type becomes Variant.
    default: return 12;
    }
}
