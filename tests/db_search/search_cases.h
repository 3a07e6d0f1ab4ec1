// The searches both providers answer alike: a table and, for each search text, the ids found
// or the start of the message shown.
#pragma once
#include <QStringList>
#include <vector>

using Ids = std::vector<qint64>;

inline QStringList searchTable(const QString& blobType, const QString& blobValue) {
    return {
        QStringLiteral("CREATE TABLE s (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, d DATE, b %1)").arg(blobType),
        QStringLiteral("INSERT INTO s VALUES (1, 'apple', 5, '2024-01-10', %1), (2, 'o''neil', 15, '2024-02-01', NULL), "
                       "(3, 'Apple pie', 12, '2024-03-05', NULL), (4, 'a\\b', 25, NULL, NULL), (5, NULL, 18, '2024-01-20', NULL), "
                       "(6, '5%', 50, '2024-04-01', NULL)").arg(blobValue),
    };
}

struct CharacterCase {
    const char* field;
    const char* text;
    Ids ids;
};
inline const std::vector<CharacterCase>& characterCases() {
    static const std::vector<CharacterCase> cases = {
        {"name", "apple", {1}},              // no wildcard: the whole value, ASCII case ignored
        {"name", "%apple%", {1, 3}},
        {"name", "o'neil", {2}},             // the apostrophe is searched for
        {"name", "~%apple%", {2, 4, 6}},     // NOT; NULL matches neither way
        {"name", "apple|o'neil", {1, 2}},
        {"name", "%p%;%pie", {3}},
        {"name", "a\\b", {4}},               // "\" is an ordinary character
        {"name", "%' OR 1=1 --", {}},
        {"name", "  apple", {1}},            // leading blanks of a term are skipped
        {"name", "app\rle", {1}},            // CR inside is skipped
        {"*", "5%", {1, 5, 6}},              // every field, numbers as text
        {"*", "%pie|2024-02%", {2, 3}},
    };
    return cases;
}

struct FieldCase {
    const char* text;
    Ids ids;
    const char* message;   // the start of LMssg2 after an error
};
inline const std::vector<FieldCase>& fieldCases() {
    static const std::vector<FieldCase> cases = {
        {"3[>10;<20]", {2, 3, 5}, nullptr},
        {"3[B 12 AND 18]", {2, 3, 5}, nullptr},
        {"3[I5,25]", {1, 4}, nullptr},
        {"3[N 5, 25]", {2, 3, 5, 6}, nullptr},
        {"2['%pie']", {3}, nullptr},
        {"2[='o''neil']", {2}, nullptr},
        {"4[B #2024-01-01# AND #2024-01-31#]", {1, 5}, nullptr},
        {"~3[>10]", {1}, nullptr},
        {"3[~>10]", {1}, nullptr},
        {"1[=1]|1[=2]", {1, 2}, nullptr},
        {"1[=1.5E0]|1[=2]", {2}, nullptr},
        {"2[='x'] ; 3[>1]", {}, nullptr},
        {"0[=1]", {}, "FieldNo.  Incorrect"},
        {"6[=1]", {}, "FieldNo.  Incorrect"},
        {"1.5[=1]", {}, "FieldNo.  Incorrect"},
        {"1E300[=1]", {}, "FieldNo.  Incorrect"},
        {"x[=1]", {}, "None FieldNo."},
        {"3=1", {}, "None [ "},
        {"3[?1]", {}, "None   Operator or  '  "},
        {"3[=1", {}, "None ] "},
        {"3[=1 2]", {}, "None ] "},
        {"2[=1]3[=2]", {}, "] [   None AND( ; ) or None OR( | ) "},
        {"2[>]", {}, "Value  Incorrect []"},
        {"2[B1]", {}, "Value  Incorrect [1]"},
        {"2[I]", {}, "Value  Incorrect []"},
        {"2[I1,,2]", {}, "Value  Incorrect [1,,2]"},
        {"2['a]", {}, "Value  Incorrect ['a]"},
        {"2[=#2024-13-01#]", {}, "Value  Incorrect [#2024-13-01#]"},
        {"2[=1); DROP TABLE s; --]", {}, "Value  Incorrect [1); DROP TABLE s; --]"},
        {"1[=1) OR 1=1 OR (1]", {}, "Value  Incorrect [1) OR 1=1 OR (1]"},
        {"5[=1]", {}, "BinaryData  No Search"},
    };
    return cases;
}
