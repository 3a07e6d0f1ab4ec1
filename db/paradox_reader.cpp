// Paradox tables into the scratch file: one table named after the file, each record under its
// position in the file (1-based) as rowid.
#include "db/file_readers.h"
#include "db/paradox_table.h"
#include <QFileInfo>

// Copies a Paradox table into one scratch table. It opens the file, settles the code page, creates
// the scratch table from the field list and then decodes record by record through px.value. The
// code page has to be set before the first value is decoded, because ParadoxTable otherwise falls
// back to windows-31j.
bool readParadox(const QString& path, DbConnection& target, FileImport& out) {
    ParadoxTable px;
    if (!px.open(path, false, out.reason))
        return false;
    // Without a code page of its own the text values decide, as in a CSV file.
    if (!px.codec()) {
        QByteArray rec;
        const char* codec = "UTF-8";
        for (int i = 0; i < px.records() && qstrcmp(codec, "UTF-8") == 0; ++i) {
            // An unreadable record only ends the search here; the copying loop below meets it
            // again and reports it.
            if (!px.record(i, rec))
                break;
            for (const ParadoxField& f : px.fields())
                if (f.code == 202) {
                    bool ok = true;
                    QByteArray v = rec.mid(f.offset, f.width);
                    // Shorter texts are filled up with NUL bytes, which are not part of the value.
                    const qsizetype nul = v.indexOf('\0');
                    decodeCodePage(nul >= 0 ? v.left(nul) : v, "UTF-8", &ok);
                    if (!ok)
                        codec = "windows-31j";
                }
        }
        // Only the pointer is stored, which is enough because both names are string literals.
        px.setCodec(codec);
    }
    FileTable table;
    table.name = QFileInfo(path).fileName();
    for (const ParadoxField& f : px.fields()) {
        DbField df;
        df.name = f.name;
        df.type = f.code;
        if (f.code == 202)
            df.size = f.width;
        table.fields.push_back(df);
    }
    ScratchTable st;
    if (!st.create(target, table.name, table.fields, out.reason))
        return false;
    QByteArray rec;
    for (int i = 0; i < px.records(); ++i) {
        if (!px.record(i, rec)) {
            out.reason = QStringLiteral("Paradox  Record  No Read  ( Record %1 )").arg(i + 1);
            return false;
        }
        QVariantList row;
        for (int k = 0; k < int(px.fields().size()); ++k) {
            QVariant v;
            if (!px.value(k, rec, v, out.reason)) {
                // ParadoxTable::value reports an oversized memo or blob only by this text, so the
                // two strings must stay the same.
                if (out.reason == u"Out of memory")
                    out.tooLarge = true;
                return false;
            }
            row << v;
        }
        if (!st.add(row, out.reason, qint64(i) + 1))
            return false;
    }
    out.tables.push_back(std::move(table));
    return true;
}
