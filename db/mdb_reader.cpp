// Access files read without a DSN (libmdb) into the scratch file: every user table, its rows
// in the file's order. Values come from libmdb as text and are turned back into numbers here.
#include "db/field_types.h"
#include "db/file_readers.h"
#include <QFile>
#include <mdbtools.h>

namespace {
// Copies the user tables of an Access file into the scratch database. readMdb opens the file, sets
// the bind size and the date format, and hands each wanted catalog entry to readTable, which maps
// the columns, creates the scratch table and adds the rows one by one. libmdb writes bound columns
// into buffers of kBindSize bytes at each fetch; OLE columns are not bound and are read on their
// own, row by row. The first failure ends the whole import, with its text in out.reason or, for an
// OLE value over the limit, with out.tooLarge set.
constexpr size_t kBindSize = size_t(1) << 20;

// Gives -1 for a column type without a counterpart here; readTable then refuses the table, and
// with it the file, rather than leave a column out.
int windowType(int t) {
    switch (t) {
    case MDB_BOOL: return fieldtype::Boolean;
    case MDB_BYTE: return fieldtype::UnsignedTinyInt;
    case MDB_INT: return fieldtype::SmallInt;
    case MDB_LONGINT: return fieldtype::Integer;
    case MDB_MONEY: return fieldtype::Currency;
    case MDB_FLOAT: return fieldtype::Single;
    case MDB_DOUBLE: return fieldtype::Double;
    case MDB_DATETIME: return fieldtype::Date;
    case MDB_BINARY: return fieldtype::Binary;
    case MDB_TEXT: return fieldtype::VarWChar;
    case MDB_OLE: return fieldtype::LongVarBinary;
    case MDB_MEMO: return fieldtype::LongVarWChar;
    case MDB_REPID: return fieldtype::Guid;
    case MDB_NUMERIC: return fieldtype::Numeric;
    default: return -1;
    }
}

// Frees the table definition on every way out of readTable, and so before readMdb closes the
// handle.
struct Table {
    MdbTableDef* def = nullptr;
    ~Table() {
        if (def)
            mdb_free_tabledef(def);
    }
};

bool readTable(MdbHandle* mdb, MdbCatalogEntry* entry, DbConnection& target, FileImport& out) {
    Table t;
    t.def = mdb_read_table(entry);
    if (!t.def || !mdb_read_columns(t.def)) {
        out.reason = QStringLiteral("MDB  Table  No Read  ( %1 )").arg(QString::fromUtf8(entry->object_name));
        return false;
    }
    FileTable table;
    table.name = QString::fromUtf8(entry->object_name);
    const unsigned n = t.def->num_cols;
    // One buffer per column, so 20 columns take 20 MiB while the table is read. Neither vector may
    // be resized after the binding below, because libmdb keeps pointers into both.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(kBindSize));
    std::vector<int> lengths(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
        DbField f;
        f.name = QString::fromUtf8(col->name);
        f.type = windowType(col->col_type);
        if (f.type < 0) {
            out.reason = QStringLiteral("MDB  Field Type  Unknown [%1]  ( %2 )").arg(col->col_type).arg(f.name);
            return false;
        }
        if (f.type == fieldtype::VarWChar)
            f.size = col->col_size;
        table.fields.push_back(f);
        // libmdb counts columns from 1, hence i + 1.
        if (f.type != fieldtype::LongVarBinary)
            mdb_bind_column(t.def, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    ScratchTable st;
    if (!st.create(target, table.name, table.fields, out.reason))
        return false;
    mdb_rewind_table(t.def);
    while (mdb_fetch_row(t.def)) {
        QVariantList row;
        for (unsigned i = 0; i < n; ++i) {
            const int type = table.fields[i].type;
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
            if (type == fieldtype::LongVarBinary) {
                size_t size = 0;
                // A length of 0 means an empty field and becomes a null value. The memory returned
                // belongs to this function, so it is freed on the refusal below as well as after
                // the copy.
                void* blob = col->cur_value_len ? mdb_ole_read_full(mdb, col, &size) : nullptr;
                if (size > size_t(kMaxValueBytes)) {
                    free(blob);
                    out.tooLarge = true;
                    return false;
                }
                row << (blob ? QVariant(QByteArray(static_cast<const char*>(blob), qsizetype(size))) : QVariant());
                free(blob);
                continue;
            }
            const int len = lengths[i];
            if (len <= 0) {
                row << (type == fieldtype::VarWChar || type == fieldtype::LongVarWChar ? QVariant(QString()) : QVariant());
                continue;
            }
            // A value that reaches the end of the buffer cannot be told from one that was cut
            // there, so 1048574 bytes are the most accepted and 1048575 are refused.
            if (size_t(len) >= kBindSize - 1) {
                out.reason = QStringLiteral("MDB  Value  Over %1 Byte  ( %2 )").arg(kBindSize).arg(table.fields[i].name);
                return false;
            }
            const QString text = QString::fromUtf8(buffers[i].data(), len);
            bool ok = true;
            // ok can turn false only in the number conversions; dates, GUIDs and numerics reach
            // the default branch and stay text.
            switch (type) {
            case fieldtype::Boolean:
                row << qlonglong(text == mdb->boolean_true_value || text == u"1" ? 1 : 0);
                break;
            case fieldtype::UnsignedTinyInt: case fieldtype::SmallInt: case fieldtype::Integer:
                row << text.toLongLong(&ok);
                break;
            case fieldtype::Currency: case fieldtype::Single: case fieldtype::Double:
                row << text.toDouble(&ok);
                break;
            case fieldtype::Binary:
                row << QByteArray(buffers[i].data(), len);
                break;
            default:
                row << text;
                break;
            }
            if (!ok) {
                out.reason = QStringLiteral("MDB  Value  Incorrect  ( %1 )").arg(table.fields[i].name);
                return false;
            }
        }
        if (!st.add(row, out.reason))
            return false;
    }
    out.tables.push_back(std::move(table));
    return true;
}
}  // namespace

// An empty onlyTable asks for all user tables, and a file that has none then gives true with no
// table added.
bool readMdb(const QString& path, DbConnection& target, FileImport& out, const QString& onlyTable) {
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        out.reason = QStringLiteral("MDB  Format  Incorrect");
        return false;
    }
    // Closes the handle on every return from here on.
    struct Closer {
        MdbHandle* m;
        ~Closer() { mdb_close(m); }
    } closer{mdb};
    mdb_set_bind_size(mdb, kBindSize);
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        out.reason = QStringLiteral("MDB  Catalog  No Read");
        return false;
    }
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        if (!onlyTable.isEmpty() && QString::fromUtf8(entry->object_name).compare(onlyTable, Qt::CaseInsensitive) != 0)
            continue;
        if (!readTable(mdb, entry, target, out))
            return false;
    }
    // This test works only if out.tables was empty when readMdb was called.
    if (!onlyTable.isEmpty() && out.tables.empty()) {
        out.reason = QStringLiteral("MDB  Table  None  ( %1 )").arg(onlyTable);
        return false;
    }
    return true;
}
