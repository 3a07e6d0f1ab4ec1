// dBase and FoxPro tables into the scratch file: one table named after the file, each record
// under its record number as rowid (deleted records are left out and leave a gap), so a
// record written back finds its place in the file.
#include "db/dbf_format.h"
#include "db/file_readers.h"
#include <QFileInfo>
#include <shapefil.h>

// The rows go into `target` as they are read, but `out.tables` gets the table only after the last
// record, so a failure partway leaves rows in `target` that the caller has to discard. Without a
// code page in the header the records are read twice: once to collect character bytes for
// dbfCodec, then to convert and insert.
bool readDbf(const QString& path, bool foxPro, DbConnection& target, FileImport& out) {
    DbfTable t;
    if (!openDbfTable(path, foxPro, t, out.reason))
        return false;
    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!dbf) {
        out.reason = QStringLiteral("DBF  No Read");
        return false;
    }
    auto record = [&](int i, QByteArray& rec) {
        const char* raw = DBFReadTuple(dbf, i);
        if (!raw)
            return false;
        // Copied, because shapelib reuses its record buffer at the next read.
        rec = QByteArray(raw, t.recordLength);
        return true;
    };
    bool ok = true;
    QByteArray rec;
    // Without a language byte the character values decide the code page.
    const char* codec = t.codec;
    if (!codec) {
        std::vector<QByteArray> sample;
        for (int i = 0; ok && i < t.records; ++i) {
            if (!record(i, rec)) {
                ok = false;
                break;
            }
            // The deleted mark is not looked at here, so deleted records count for the choice too.
            for (const DbfField& f : t.fields)
                if (f.type == 'C')
                    sample.push_back(rec.mid(f.offset, f.width));
        }
        codec = dbfCodec(t, sample);
    }
    FileTable table;
    table.name = QFileInfo(path).fileName();
    // Maps row columns to field indexes, so that a hidden field is missing from both the table and
    // its rows: with field 1 of three hidden, `shown` is {0, 2}.
    std::vector<int> shown;
    for (int i = 0; i < int(t.fields.size()); ++i) {
        const DbfField& f = t.fields[size_t(i)];
        if (f.hidden)
            continue;
        shown.push_back(i);
        DbField df;
        df.name = f.name;
        df.type = f.code;
        if (f.type == 'C')
            df.size = f.width;
        table.fields.push_back(df);
    }
    ScratchTable st;
    QString error;
    if (ok && !st.create(target, table.name, table.fields, error)) {
        out.reason = error;
        DBFClose(dbf);
        return false;
    }
    for (int i = 0; ok && i < t.records; ++i) {
        if (!record(i, rec)) {
            ok = false;
            break;
        }
        if (rec[0] == '*')
            continue;   // deleted
        if (rec[0] != ' ') {
            out.reason = QStringLiteral("DBF  Record Mark  Incorrect  ( Record %1 )").arg(i + 1);
            DBFClose(dbf);
            return false;
        }
        QVariantList row;
        for (int f : shown) {
            QVariant v;
            if (!dbfValue(t, f, rec, codec, v, out.reason, out.tooLarge)) {
                if (!out.tooLarge)
                    out.reason += QStringLiteral("  ( Record %1 )").arg(i + 1);
                DBFClose(dbf);
                return false;
            }
            row << v;
        }
        // With the second of three records deleted, the other two get rowids 1 and 3.
        if (!st.add(row, error, qint64(i) + 1)) {
            out.reason = error;
            DBFClose(dbf);
            return false;
        }
    }
    DBFClose(dbf);
    // A failed read in either pass ends here, with the file already closed.
    if (!ok) {
        out.reason = QStringLiteral("DBF  Record  No Read");
        return false;
    }
    out.tables.push_back(std::move(table));
    return true;
}
