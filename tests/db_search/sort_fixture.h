// The table both providers sort the same way: NULLs, ASCII case pairs, non-ASCII letters that
// ASCII folding leaves apart, Japanese text, and a binary column before the sorted one.
#pragma once
#include <QStringList>
#include <vector>

inline QStringList sortSchema(const QString& blobType) {
    return {
        QStringLiteral("CREATE TABLE o (id INTEGER PRIMARY KEY, b %1, name VARCHAR(20))").arg(blobType),
        QStringLiteral("INSERT INTO o (id, name) VALUES (1, 'b'), (2, NULL), (3, 'B'), (4, 'あ'), (5, 'a'), (6, NULL), "
                       "(7, 'A'), (8, 'ä'), (9, 'Ä')"),
    };
}
inline std::vector<qint64> sortedAscending() { return {2, 6, 5, 7, 1, 3, 9, 8, 4}; }
inline std::vector<qint64> sortedDescending() { return {4, 8, 9, 1, 3, 5, 7, 2, 6}; }
inline std::vector<qint64> recordOrder() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }
