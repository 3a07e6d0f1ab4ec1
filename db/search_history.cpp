// The search combo's history list.
#include "db/search_history.h"

void historyAdd(QStringList& list, const QString& text) {
    if (text.isEmpty() || text == u" ")
        return;
    for (int i = 0; i < 10 && i < list.size(); ++i)
        if (list[i] == text)
            return;
    list.prepend(text);
    while (list.size() > kHistoryMax)
        list.removeLast();
}

int historyImport(QStringList& list, const QString& clip) {
    QStringList lines = clip.split(QStringLiteral("\r\n"));
    lines.removeLast();   // the text after the last line end (empty when the clip ends with one)
    QStringList added;
    for (const QString& line : lines) {
        if (list.size() + added.size() >= kHistoryMax)
            break;
        if (!line.isEmpty())
            added << line;
    }
    list = added + list;
    return int(added.size());
}

QString historyExport(const QStringList& list) {
    QString out;
    for (const QString& s : list)
        out += s + QStringLiteral("\r\n");
    return out;
}
