// The cipher key of scrambled transfers (CmcBT): a permutation of the ten digits, its
// inverse, and why a text is not one. Plain functions on text, free of the settings model.
#include "core/cipher_key.h"

QString cipherInverse(QStringView key)
{
    if (!isCipherKey(key)) return QString();
    QString inverse(10, u'0');
    for (int pos = 0; pos < 10; ++pos)
        inverse[key[pos].unicode() - u'0'] = QChar(u'0' + pos);
    return inverse;
}

bool isCipherKey(QStringView key)
{
    if (key.size() != 10) return false;
    bool seen[10] = {};
    for (QChar c : key) {
        if (c < u'0' || c > u'9' || seen[c.unicode() - u'0']) return false;
        seen[c.unicode() - u'0'] = true;
    }
    return true;
}

QString cipherKeyProblem(QStringView key)
{
    if (key.size() < 10) return QStringLiteral("NumberChrctr Few");
    if (key.size() > 10) return QStringLiteral("NumberChrctr Many");
    for (int d = 0; d < 10; ++d)
        if (!key.contains(QChar(u'0' + d))) return QString::number(d) + QStringLiteral(" None");
    return QString();
}
