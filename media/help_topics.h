// The topic of the manual that belongs to a help key word (F1): the anchor map by the first
// character, by the whole word and by a leading capital, as one table.
#pragma once
#include <QString>
#include <QStringList>

// The anchor of the manual page for `keyWord` (HlpKyWrdTr's map). An empty key word, or one
// whose anchor would hold anything but [A-Za-z0-9_], gives "TitlSt".
QString helpAnchor(const QString& keyWord);
// Every anchor the map can give besides the words beginning with "t", which are their own
// anchors ("t", "td" are the manual's).
QStringList helpAnchors();
