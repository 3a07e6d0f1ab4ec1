// Writing the scratch table of a dBase or Paradox file back: the records are compared value by
// value with the file's, only those that differ are written into a work copy, and the copy
// replaces the file through atomicReplace.
#include "db/file_write_back.h"
#include "core/atomic_file.h"
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "db/dbf_format.h"
#include "db/fdtbs.h"
#include "db/paradox_table.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <shapefil.h>
extern "C" {
#include <paradox.h>
}

namespace {
// Carries edits made in a scratch table back into the dBase or Paradox file it came from.
// writeBackDataFile picks out the connections this applies to, fileTableWritable refuses tables
// with companion files or field kinds that would not be kept in step, and one of two writers does
// the work. Rowid and record number tie both sides together: rowid n belongs to record index n -
// 1. A record without a row is deleted, a row without a record is appended, and afterwards the
// scratch rowids are moved to match the new record numbers. Edits go to a work copy, so an error
// up to the final replacement leaves the data file as it was.
const QString kNoChange = QStringLiteral("Data   No Change File");

// Both base name and suffix are compared without regard to letter case, so "T.MDX" counts as a
// sibling of "t.dbf". Suffixes are given without the dot.
bool hasSibling(const QString& path, std::initializer_list<const char*> suffixes) {
    const QFileInfo fi(path);
    const QString base = fi.completeBaseName();
    for (const QString& name : fi.absoluteDir().entryList(QDir::Files | QDir::Hidden)) {
        const QFileInfo other(name);
        if (other.completeBaseName().compare(base, Qt::CaseInsensitive) != 0)
            continue;
        for (const char* s : suffixes)
            if (other.suffix().compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A scratch value and a file value hold the same data.
bool sameValue(const QVariant& a, const QVariant& b) {
    // A null equals only another null, so changing a null to an empty text counts as a change.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    if (isNumber(a) && isNumber(b)) {
        // Whole numbers are compared as 64-bit integers, because a double cannot tell neighbours
        // beyond 2^53 apart. As soon as one side is a double both are compared as doubles, so 5
        // and 5.0 are equal.
        if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    // Blobs are compared byte for byte; what remains, including a number against a text, is
    // compared in its text form.
    if (a.metaType().id() == QMetaType::QByteArray || b.metaType().id() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// The whole scratch table in memory. The map's order by rowid is relied on for finding rows beyond
// the file's last record and for numbering them.
struct ScratchRows {
    std::map<qint64, QVariantList> rows;   // by rowid
    int fields = 0;
};

bool readScratch(DbConnection& c, const QString& table, ScratchRows& out, QString& reason) {
    QSqlQuery q = c.newQuery();
    // The rowid is not part of *, so it is asked for by name and becomes column 0; the table's own
    // fields start at 1, hence the minus one in the count.
    if (!c.exec(q, QStringLiteral("SELECT rowid, * FROM ") + c.quote(table) + QStringLiteral(" ORDER BY rowid"), {}, reason))
        return false;
    out.fields = q.record().count() - 1;
    while (q.next()) {
        QVariantList row;
        for (int i = 1; i <= out.fields; ++i)
            row << q.value(i);
        out.rows.emplace(q.value(0).toLongLong(), std::move(row));
    }
    return true;
}

// Gives the rows the rowids `moves` names (old → new), through negative rowids so that no two
// rows ever share one.
bool renumber(DbConnection& c, const QString& table, const std::vector<std::pair<qint64, qint64>>& moves, QString& reason) {
    QSqlQuery q = c.newQuery();
    const QString t = c.quote(table);
    // With the moves 3 to 2 and 4 to 3, the rows first become -2 and -3, and the last statement
    // turns them into 2 and 3. This needs existing rowids to be positive and no target to belong
    // to a row that stays.
    for (const auto& [from, to] : moves)
        if (!c.exec(q, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET rowid = ? WHERE rowid = ?"), {-to, from}, reason))
            return false;
    return c.exec(q, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET rowid = -rowid WHERE rowid < 0"), {}, reason);
}

// The work copy replaces the data file; the work copy is removed either way.
bool replaceWithCopy(const QString& path, const QString& workCopy, QString& reason) {
    QFile in(workCopy);
    bool ok = in.open(QIODevice::ReadOnly);
    ReplaceResult r;
    if (ok) {
        r = atomicReplace(path, [&](QIODevice& out) {
            // Copies in pieces of 1 MiB, so a large table is not held in memory whole. An empty
            // piece before the end is a read error; without that test the loop would never finish.
            while (!in.atEnd()) {
                const QByteArray chunk = in.read(1 << 20);
                if (chunk.isEmpty() || out.write(chunk) != chunk.size())
                    return false;
            }
            return true;
        });
        ok = bool(r);
        in.close();
    }
    // Comes after the close, since Windows does not remove a file that is still open.
    QFile::remove(workCopy);
    if (!ok)
        reason = r.error.isEmpty() ? QStringLiteral("File  No Write") : r.error;
    return ok;
}

bool makeWorkCopy(const QString& path, const QString& workCopy, QString& reason) {
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(workCopy);
    if (workCopy.isEmpty() || !QFile::copy(path, workCopy)) {
        reason = QStringLiteral("Scratch Folder  None");
        return false;
    }
    // The copy takes over the permissions of its source; without this a read-only data file would
    // give a copy that cannot be opened for writing.
    QFile::setPermissions(workCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Goes through the records twice, first to read them all and settle the code page, then to compare
// and write. Deleted records keep their place in the file, so the numbers of the others hold and
// only added rows may need new rowids.
bool writeBackDbf(DbConnection& c, const QString& table, const QString& path, const QString& workName, QString& reason) {
    // shapelib finds a table by its ".dbf" suffix.
    const QString workCopy = workName + QStringLiteral(".dbf");
    DbfTable t;
    if (!openDbfTable(path, false, t, reason))
        return false;
    // Position k in shown is column k of the scratch row. Hidden fields are left out here and keep
    // their bytes in existing records.
    std::vector<int> shown;
    for (int i = 0; i < int(t.fields.size()); ++i)
        if (!t.fields[size_t(i)].hidden)
            shown.push_back(i);
    ScratchRows s;
    if (!readScratch(c, table, s, reason))
        return false;
    // A different number of columns means values can no longer be matched to fields by position.
    if (s.fields != int(shown.size())) {
        reason = kNoChange;
        return false;
    }
    if (!makeWorkCopy(path, workCopy, reason))
        return false;
    DBFHandle h = DBFOpen(QFile::encodeName(workCopy).constData(), "rb+");
    if (!h) {
        QFile::remove(workCopy);
        reason = QStringLiteral("DBF  No Write");
        return false;
    }
    bool changed = false;
    bool ok = true;
    const char* codec = t.codec;
    std::vector<qint64> added;   // scratch rows without a record of the file
    std::vector<QByteArray> sample;
    for (int i = 0; ok && i < t.records; ++i) {
        const char* raw = DBFReadTuple(h, i);
        if (!raw) {
            reason = QStringLiteral("DBF  Record  No Read");
            ok = false;
            break;
        }
        // A copy is needed because shapelib returns its own record buffer, which the next read
        // overwrites.
        QByteArray rec(raw, t.recordLength);
        // Only a table that names no code page needs samples: the raw bytes of its character
        // fields go to dbfCodec, which chooses one. This must be settled before the first value is
        // decoded or encoded.
        if (!codec)
            for (int f : shown)
                if (t.fields[size_t(f)].type == 'C')
                    sample.push_back(rec.mid(t.fields[size_t(f)].offset, t.fields[size_t(f)].width));
    }
    if (!codec)
        codec = dbfCodec(t, sample);
    for (int i = 0; ok && i < t.records; ++i) {
        QByteArray rec(DBFReadTuple(h, i), t.recordLength);
        const auto it = s.rows.find(qint64(i) + 1);
        // '*' in the first byte marks a deleted record. It is not reused; a scratch row with its
        // number is appended at the end instead.
        if (rec[0] == '*') {
            if (it != s.rows.end())
                added.push_back(it->first);   // a new row that took a deleted record's number
            continue;
        }
        // The user removed this row. The record is only marked, its bytes stay and no later record
        // moves.
        if (it == s.rows.end()) {
            DBFMarkRecordDeleted(h, i, 1);
            changed = true;
            continue;
        }
        // Starting from the record's own bytes keeps hidden fields and values that did not change
        // exactly as they were stored.
        QByteArray next = rec;
        for (size_t k = 0; ok && k < shown.size(); ++k) {
            QVariant old;
            bool tooLarge = false;
            if (!dbfValue(t, shown[k], rec, codec, old, reason, tooLarge)) {
                ok = false;
                break;
            }
            if (!sameValue(old, it->second[qsizetype(k)]) && !dbfPut(t, shown[k], next, codec, it->second[qsizetype(k)], reason))
                ok = false;
        }
        // The bytes decide, not the values: a value that differs but is stored the same way causes
        // no write.
        if (ok && next != rec) {
            ok = DBFWriteTuple(h, i, next.data()) != 0;
            changed = true;
            if (!ok)
                reason = QStringLiteral("DBF  No Write");
        }
    }
    // Rowids above the record count are new rows. With 10 records, rowid 10 is still the last
    // record and 11 the first addition.
    for (auto it = s.rows.upper_bound(t.records); it != s.rows.end(); ++it)
        added.push_back(it->first);
    std::vector<std::pair<qint64, qint64>> moves;
    // Zero-based index of the next record to append; writing at the index equal to the count makes
    // shapelib extend the table.
    int next = t.records;
    for (qint64 id : added) {
        if (!ok)
            break;
        // Spaces make a blank record: the first one is the flag for "not deleted", and hidden
        // fields stay empty.
        QByteArray rec(t.recordLength, ' ');
        for (size_t k = 0; ok && k < shown.size(); ++k)
            ok = dbfPut(t, shown[k], rec, codec, s.rows[id][qsizetype(k)], reason);
        if (!ok)
            break;
        if (!DBFWriteTuple(h, next, rec.data())) {
            reason = QStringLiteral("DBF  No Write");
            ok = false;
            break;
        }
        changed = true;
        // In a file of 3 records, an added row with rowid 7 is written at index 3 and so has to
        // become rowid 4.
        if (id != qint64(next) + 1)
            moves.emplace_back(id, qint64(next) + 1);
        ++next;
    }
    if (ok && changed) {
        const QDate today = QDate::currentDate();
        // shapelib expects the year counted from 1900, so 2024 is passed as 124.
        DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
        DBFSetWriteEndOfFileChar(h, t.hasEndMark || next > t.records);
    }
    // Closing writes out what shapelib still holds, so it must come before the copy is read for
    // the replacement.
    DBFClose(h);
    // No difference is a success too, and the data file is then not touched.
    if (!ok || !changed) {
        QFile::remove(workCopy);
        return ok;
    }
    // Renumbering comes before the replacement, so if it fails the data file is still unchanged.
    if (!moves.empty() && !renumber(c, table, moves, reason)) {
        QFile::remove(workCopy);
        return false;
    }
    return replaceWithCopy(path, workCopy, reason);
}

// Changes records in place, then appends, then deletes. This order keeps the indexes taken from
// the original record count valid until the last step.
bool writeBackParadox(DbConnection& c, const QString& table, const QString& path, const QString& workCopy, QString& reason) {
    ScratchRows s;
    if (!readScratch(c, table, s, reason))
        return false;
    std::vector<QByteArray> originals;
    int records = 0;
    {
        // The block ends the life of this table object before the file is copied.
        ParadoxTable original;
        if (!original.open(path, false, reason))
            return false;
        records = original.records();
        if (s.fields != int(original.fields().size())) {
            reason = kNoChange;
            return false;
        }
    }
    if (!makeWorkCopy(path, workCopy, reason))
        return false;
    bool ok = true;
    bool changed = false;
    std::vector<int> removed;
    std::vector<qint64> added;
    {
        // Lives in its own block so that it is gone before the work copy is read back or removed.
        ParadoxTable px;
        if (!px.open(workCopy, true, reason)) {
            QFile::remove(workCopy);
            return false;
        }
        const int n = int(px.fields().size());
        for (int i = 0; ok && i < records; ++i) {
            QByteArray rec;
            if (!px.record(i, rec)) {
                reason = QStringLiteral("Paradox  Record  No Read");
                ok = false;
                break;
            }
            const auto it = s.rows.find(qint64(i) + 1);
            if (it == s.rows.end()) {
                // Only noted for now: deleting here would shift the records that are still to be
                // compared.
                removed.push_back(i);
                continue;
            }
            QByteArray next = rec;
            for (int k = 0; ok && k < n; ++k) {
                QVariant old;
                if (!px.value(k, rec, old, reason))
                    ok = false;
                else if (!sameValue(old, it->second[k]) && !px.put(k, next, it->second[k], reason))
                    ok = false;
            }
            if (ok && next != rec) {
                changed = true;
                if (!px.putRecord(i, next)) {
                    reason = QStringLiteral("Paradox  No Write");
                    ok = false;
                }
            }
        }
        for (auto it = s.rows.upper_bound(records); ok && it != s.rows.end(); ++it) {
            QByteArray rec(px.recordSize(), '\0');
            for (int k = 0; ok && k < n; ++k)
                ok = px.put(k, rec, it->second[k], reason);
            // added does not yet contain this row, so with 10 records the first addition goes to
            // index 10 and the second to 11.
            if (ok && !px.putRecord(records + int(added.size()), rec)) {
                reason = QStringLiteral("Paradox  No Write");
                ok = false;
            }
            added.push_back(it->first);
            changed = true;
        }
        // Deletes from the highest index down, as a deletion moves up what follows. For 2 and 5,
        // deleting 2 first would turn 5 into 4 and hit the wrong record.
        for (auto r = removed.rbegin(); ok && r != removed.rend(); ++r) {
            changed = true;
            if (px.deleteRecord(*r) < 0) {
                reason = QStringLiteral("Paradox  No Write");
                ok = false;
            }
        }
    }
    if (!ok || !changed) {
        QFile::remove(workCopy);
        return ok;
    }
    // Paradox records have no gaps: the rows take the numbers of their records again.
    if (!removed.empty() || !added.empty()) {
        std::vector<std::pair<qint64, qint64>> moves;
        // Added records follow the old ones in rowid order, so counting the rows in that order
        // gives their new numbers. Rows 1, 3 and 4 yield the moves 3 to 2 and 4 to 3.
        qint64 position = 1;
        for (const auto& [id, row] : s.rows) {
            (void)row;
            if (id != position)
                moves.emplace_back(id, position);
            ++position;
        }
        if (!moves.empty() && !renumber(c, table, moves, reason)) {
            QFile::remove(workCopy);
            return false;
        }
    }
    return replaceWithCopy(path, workCopy, reason);
}
}  // namespace

// Says whether a table can be written back, and otherwise gives the reason. It reads the file but
// changes nothing.
bool fileTableWritable(const QString& path, int dbType, QString& reason) {
    if (dbType == dbtype::DBase) {
        QFile f(path);
        QByteArray head;
        if (f.open(QIODevice::ReadOnly))
            head = f.read(32);
        // Byte 28 flags a production index; a memo field needs its DBT beside the table.
        const bool indexed = head.size() == 32 && (uchar(head[28]) & 0x01);
        // The records alone are rewritten, so an index beside the table would no longer match
        // them.
        if (indexed || hasSibling(path, {"mdx", "ndx", "dbt"})) {
            reason = kNoChange;
            return false;
        }
        DbfTable t;
        if (!openDbfTable(path, false, t, reason))
            return false;
        for (const DbfField& fd : t.fields)
            if (fd.type == 'M') {
                reason = kNoChange;
                return false;
            }
        return true;
    }
    if (dbType == dbtype::Db) {
        if (hasSibling(path, {"px", "mb"})) {
            reason = kNoChange;
            return false;
        }
        ParadoxTable px;
        if (!px.open(path, false, reason))
            return false;
        // 203 and 205 are the long text and long binary codes, whose contents may lie outside the
        // record.
        for (const ParadoxField& fd : px.fields())
            if (fd.code == 203 || fd.code == 205) {
                reason = kNoChange;
                return false;
            }
        QFile f(path);
        // Reading five bytes first proves that the one at offset 4, the file type, exists before
        // it is indexed.
        if (f.open(QIODevice::ReadOnly) && f.read(5).size() == 5) {
            f.seek(4);
            if (f.read(1)[0] == char(pxfFileTypIndexDB)) {
                reason = kNoChange;   // a keyed table: its primary index would go stale
                return false;
            }
        }
        return true;
    }
    // Other file types, FoxPro among them, are not written back.
    reason = kNoChange;
    return false;
}

bool writeBackFileTable(DbConnection& scratch, const QString& table, const QString& path, int dbType,
                        const QString& workCopy, QString& reason) {
    // Checked again here, so the writers are reached only with dBase or Paradox, which is why the
    // two-way choice below is enough.
    if (!fileTableWritable(path, dbType, reason))
        return false;
    return dbType == dbtype::DBase ? writeBackDbf(scratch, table, path, workCopy, reason)
                                   : writeBackParadox(scratch, table, path, workCopy, reason);
}

bool writeBackDataFile(Workbench& wb, const QString& table, QString& reason) {
    FDtBs& d = dtbsOf(wb);
    // A connection that does not come from a data file has nothing to write back, which counts as
    // success.
    if (d.PrvdrName != u"FILE" || !d.DBCnnctn)
        return true;
    if (d.DBFlTyp != dbtype::DBase && d.DBFlTyp != dbtype::Db) {
        reason = kNoChange;
        return false;
    }
    // DtSrcName is used as the path of the data file. The dBase writer adds ".dbf" to the work
    // name, giving "DtBsWrite.tmp.dbf".
    return writeBackFileTable(*d.DBCnnctn, table, d.DtSrcName, d.DBFlTyp,
                              scratchFile(wb, QStringLiteral("DtBsWrite.tmp")), reason);
}
