// The cipher key of scrambled transfers (CmcBT): a permutation of the ten digits.
#pragma once
#include <QString>
#include <QStringView>

// The inverse of a cipher key: character d is the position (0..9) of digit d in `key`.
// Gives a null QString when `key` is not a permutation of the ten digits.
QString cipherInverse(QStringView key);
bool isCipherKey(QStringView key);
// Why a text is not a cipher key: "NumberChrctr Few", "NumberChrctr Many", or the first
// missing digit followed by " None"; empty for a key.
QString cipherKeyProblem(QStringView key);
