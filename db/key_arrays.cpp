// Array parameters: JSON texts for SQLite, array literals for PostgreSQL.
#include "db/key_arrays.h"
#include <QJsonArray>
#include <QJsonDocument>

// Packs many values into one text parameter, as a compact JSON array or as a PostgreSQL array
// literal grown element by element.
QString jsonArrayText(const std::vector<QVariant>& values) {
    QJsonArray array;
    for (const QVariant& v : values)
        array.append(QJsonValue::fromVariant(v));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void appendPgElement(QString& array, const QVariant& v) {
    // The array already holds its opening character, so a length over 1 means an element precedes.
    if (array.size() > 1)
        array += u',';
    // An unquoted NULL is the null element; the quoted form would be text.
    if (v.isNull() || (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())) {
        array += QStringLiteral("NULL");
        return;
    }
    array += u'"';
    for (const QChar ch : v.toString()) {
        if (ch == u'\\' || ch == u'"')
            array += u'\\';
        array += ch;
    }
    array += u'"';
}
