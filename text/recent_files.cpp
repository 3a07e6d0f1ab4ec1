// The recent-file list: captions kept in FMain::FileLines, renumbered on every change.
#include "text/recent_files.h"
#include "core/errors.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_file.h"
#include "text/text_files.h"
#include <QFileInfo>

namespace {
// Ten entries keep the index to one digit, 0 to 9, so the prefix is two characters wide, as
// recentPath expects.
constexpr int kEntries = 10;

// The kind must be a single letter. caption(0, "/a/b.txt", "T") gives "0 /a/b.txt  T", 13
// characters, from which recentPath takes the 13 - 5 = 8 characters after the first two.
QString caption(int i, const QString& path, const QString& kind) {
    return QString::number(i) + QStringLiteral(" ") + path + QStringLiteral("  ") + kind;
}
QString kindOf(const QString& caption) { return caption.right(1); }
}  // namespace

QStringList recentEntries(const Workbench& wb) {
    QStringList out;
    for (const QString& line : wb.f.FileLines) {
        // The list ends at the first null string, the value that fill(QString()) leaves in unused
        // slots.
        if (line.isNull())
            break;
        out << line;
    }
    return out;
}

void setRecentEntries(Workbench& wb, const QStringList& captions) {
    auto& lines = wb.f.FileLines;
    lines.fill(QString());
    for (int i = 0; i < kEntries && i < captions.size(); ++i)
        lines[size_t(i)] = caption(i, recentPath(captions[i]), kindOf(captions[i]));
}

QString recentPath(const QString& caption) { return caption.size() < 5 ? QString() : caption.mid(2, caption.size() - 5); }

void AddMenu(Workbench& wb, const QString& path, const QString& kind) {
    try {
        QStringList entries = recentEntries(wb);
        // The old entry goes before the new one is added, so a reopened file moves to the top
        // instead of appearing twice. Paths are compared exactly, including case.
        entries.removeIf([&](const QString& c) { return recentPath(c) == path && kindOf(c) == kind; });
        // The 0 is provisional for the whole list: setRecentEntries numbers the entries again and
        // drops what lies past the tenth.
        entries.prepend(caption(0, path, kind));
        setRecentEntries(wb, entries);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("AddMenu"));
    }
}

void recordOpenedPicture(Workbench& wb, const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    wb.f.editor.LstFlPth = full;
    AddMenu(wb, full, wb.f.TPOpen);
}

void openRecentEntry(Workbench& wb, int i) {
    const QStringList entries = recentEntries(wb);
    if (i < 0 || i >= entries.size())
        return;
    // Path and kind are taken from a copy of the list, because opening the file calls AddMenu,
    // which reorders FileLines.
    const QString path = recentPath(entries[i]);
    const QString kind = kindOf(entries[i]);
    if (kind == u"T") {
        TxtFOpnTr(wb, path);
    } else if (kind == u"P") {
        PctrFOpn(wb, path);
    } else if (kind == u"p") {
        AddPctrOpnTr(wb, path);
    }
}

void SprtFl_Click(Workbench& wb) { wb.f.FileLines.fill(QString()); }
