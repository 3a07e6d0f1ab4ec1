// Field type codes: descriptions, SQLite declared types, ODBC SQL types.
#include "db/field_types.h"
#include <gtest/gtest.h>

// A code without a description comes back as its own decimal text, so 1 gives "1" and -5 gives
// "-5". The descriptions are compared exactly, spelling and double spaces included.
TEST(FieldTypes, DescriptionsAndOtherCodes) {
    EXPECT_EQ(FldTypTr(3), u"LONGType (IntType) 4Byte Sign Integer");
    EXPECT_EQ(FldTypTr(72), u"GUIDType  Proper Global dentifier");
    EXPECT_EQ(FldTypTr(135), u"DBTimeStampType ( yyyymmddhhmmss & 1/Bilion )");
    EXPECT_EQ(FldTypTr(205), u"LONGBINARYType (ImageType)  LongVariableBinary");
    EXPECT_EQ(FldTypTr(1), u"1");
    EXPECT_EQ(FldTypTr(-5), u"-5");
    int described = 0;
    // A code counts as described when its text differs from its number. The total of 35 pins the
    // range 0 to 205, so adding or dropping a description there means changing this count too.
    for (int code = 0; code <= 205; ++code)
        if (FldTypTr(code) != QString::number(code))
            ++described;
    EXPECT_EQ(described, 35);
    EXPECT_TRUE(isBinaryType(128) && isBinaryType(204) && isBinaryType(205) && !isBinaryType(203));
    EXPECT_TRUE(isLongTextType(201) && isLongTextType(203) && !isLongTextType(202));
}

TEST(FieldTypes, SqliteDeclaredTypes) {
    // The size is kept for text up to 255 characters: CHAR(255) is 202 with size 255, while
    // VARCHAR(256) turns into long text 203 with size -1. The digits in NUMERIC(10,2) give no
    // size.
    const struct { const char* decl; int code; int size; } cases[] = {
        {"INTEGER", 20, -1}, {"int", 20, -1}, {"BIGINT", 20, -1}, {"SMALLINT", 2, -1}, {"TINYINT", 16, -1},
        {"BOOLEAN", 11, -1}, {"BIT", 11, -1}, {"REAL", 5, -1}, {"DOUBLE PRECISION", 5, -1}, {"FLOAT", 5, -1},
        {"NUMERIC(10,2)", 131, -1}, {"DECIMAL", 131, -1}, {"DATE", 7, -1}, {"DATETIME", 7, -1},
        {"VARCHAR(20)", 202, 20}, {"CHAR(255)", 202, 255}, {"VARCHAR(256)", 203, -1}, {"TEXT", 203, -1},
        {"CLOB", 203, -1}, {"BLOB", 205, -1}, {"", 12, -1},
    };
    for (const auto& c : cases) {
        const FieldTypeInfo t = sqliteDeclaredType(QString::fromUtf8(c.decl));
        EXPECT_EQ(t.code, c.code) << c.decl;
        EXPECT_EQ(t.size, c.size) << c.decl;
    }
}

TEST(FieldTypes, OdbcSqlTypes) {
    // Each pair is the ODBC SQL type, then the expected field type code.
    const int cases[][2] = {{12, 200}, {-9, 202}, {-1, 201}, {-10, 203}, {4, 3}, {5, 2}, {-5, 20}, {7, 4},
                            {6, 5}, {8, 5}, {-7, 11}, {-6, 16}, {2, 131}, {3, 131}, {91, 133}, {92, 134},
                            {93, 135}, {-2, 128}, {-3, 204}, {-4, 205}, {-11, 72}, {1, 129}, {-8, 130}};
    for (const auto& c : cases)
        EXPECT_EQ(odbcSqlTypeCode(c[0]), c[1]) << c[0];
    // With the second argument true, -6 gives 17 instead of the 16 in the table above.
    EXPECT_EQ(odbcSqlTypeCode(-6, true), 17);
}
