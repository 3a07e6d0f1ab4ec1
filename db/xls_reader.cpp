// Excel workbooks (BIFF, read by freexl) into the scratch file: one table per worksheet, named
// as the sheet, its first row naming the fields as in a CSV file. A field whose values are all
// numbers is a real (5), all dates a date (133), date-times 135, times 134, anything else text.
#include "db/field_types.h"
#include "db/file_readers.h"
#include <QFile>
#include <freexl.h>
#include <optional>

namespace {
// Loads a workbook into the scratch tables in two passes per sheet. The first pass takes the field
// names from row 1 and folds the kinds of the cells below into one kind per column. The second
// creates the table from those fields and adds the rows, so both passes must read the same cells
// and convert them the same way. Cells go through readCell into a Kind with a value, and asText
// gives the text form used for names, lengths and text fields. The first failure ends the import
// with its reason in `out.reason`.
enum class Kind { None, Number, Date, DateTime, Time, Text };

struct Cell {
    Kind kind = Kind::None;
    QVariant value;     // qlonglong, double or text
};

// Returns false only when freexl cannot deliver the cell, and then leaves `out` untouched. An
// empty cell, or a type not listed, succeeds with Kind::None. Dates and times arrive from freexl
// as text and stay text.
bool readCell(const void* h, unsigned row, unsigned short col, Cell& out) {
    FreeXL_CellValue c;
    if (freexl_get_cell_value(h, row, col, &c) != FREEXL_OK)
        return false;
    switch (c.type) {
    case FREEXL_CELL_INT: out = {Kind::Number, qlonglong(c.value.int_value)}; break;
    case FREEXL_CELL_DOUBLE: out = {Kind::Number, c.value.double_value}; break;
    case FREEXL_CELL_TEXT: case FREEXL_CELL_SST_TEXT:
        out = {Kind::Text, QString::fromUtf8(c.value.text_value)};
        break;
    case FREEXL_CELL_DATE: out = {Kind::Date, QString::fromUtf8(c.value.text_value)}; break;
    case FREEXL_CELL_DATETIME: out = {Kind::DateTime, QString::fromUtf8(c.value.text_value)}; break;
    case FREEXL_CELL_TIME: out = {Kind::Time, QString::fromUtf8(c.value.text_value)}; break;
    default: out = {}; break;
    }
    return true;
}

// Fifteen significant digits hide binary rounding noise: a stored 0.30000000000000004 becomes
// "0.3". Integers take the plain toString path.
QString asText(const QVariant& v) {
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString failure(int rc) {
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("XLS  No Read");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("Out of memory");
    case FREEXL_INVALID_CHARACTER: case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("XLS  Character Code  Incorrect");
    default: return QStringLiteral("XLS  Format  Incorrect  ( %1 )").arg(rc);
    }
}
}  // namespace

bool readXls(const QString& path, DbConnection& target, FileImport& out) {
    const void* h = nullptr;
    int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    // Holds a reference to the handle, so every return below closes it, including the one after a
    // failed open that still set a handle.
    struct Closer {
        const void*& h;
        ~Closer() {
            if (h)
                freexl_close(h);
        }
    } closer{h};
    if (rc != FREEXL_OK) {
        out.reason = failure(rc);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN) {
        out.reason = QStringLiteral("XLS  Password");
        return false;
    }
    unsigned int sheets = 0;
    if ((rc = freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK) {
        out.reason = failure(rc);
        return false;
    }
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // The sheet must be selected before its dimensions or cells are read, because those calls
        // work on the active worksheet.
        if ((rc = freexl_get_worksheet_name(h, s, &name)) != FREEXL_OK || (rc = freexl_select_active_worksheet(h, s)) != FREEXL_OK
            || (rc = freexl_worksheet_dimensions(h, &rows, &cols)) != FREEXL_OK) {
            out.reason = failure(rc);
            return false;
        }
        if (rows == 0 || cols == 0)
            continue;   // an empty sheet has no fields
        // Pass 1: names and kinds.
        FileTable table;
        table.name = QString::fromUtf8(name);
        std::vector<Kind> kinds(cols, Kind::None);
        std::vector<qsizetype> longest(cols, 1);
        QStringList names;
        Cell c;
        for (unsigned short col = 0; col < cols; ++col) {
            if (!readCell(h, 0, col, c)) {
                out.reason = QStringLiteral("XLS  Cell  No Read  ( Row 1 )");
                return false;
            }
            // A blank heading in column 3 becomes "F3", and a second "Name" in column 3 becomes
            // "Name_3". A numeric heading such as 2024 is used as its text.
            QString n = c.kind == Kind::None ? QString() : asText(c.value).trimmed();
            const QString number = QString::number(col + 1);
            if (n.isEmpty())
                n = u'F' + number;
            else if (names.contains(n))
                n += u'_' + number;
            names << n;
        }
        for (unsigned r = 1; r < rows; ++r)
            for (unsigned short col = 0; col < cols; ++col) {
                if (!readCell(h, r, col, c)) {
                    out.reason = QStringLiteral("XLS  Cell  No Read  ( Row %1 )").arg(r + 1);
                    return false;
                }
                // Empty cells have no say in the column's kind, so numbers with gaps still make a
                // numeric field.
                if (c.kind == Kind::None)
                    continue;
                longest[col] = std::max(longest[col], asText(c.value).size());
                Kind& k = kinds[col];
                // The first kind found is kept while later cells agree; any difference gives Text,
                // which no later cell can undo. Number then Date is Text, and so is Date then
                // DateTime.
                k = k == Kind::None || k == c.kind ? c.kind : Kind::Text;
            }
        for (unsigned short col = 0; col < cols; ++col) {
            DbField f;
            f.name = names[col];
            switch (kinds[col]) {
            case Kind::Number: f.type = fieldtype::Double; break;
            case Kind::Date: f.type = fieldtype::DBDate; break;
            case Kind::DateTime: f.type = fieldtype::DBTimeStamp; break;
            case Kind::Time: f.type = fieldtype::DBTime; break;
            default:
                // Reached by text columns and by columns with no values at all. A longest value of
                // 255 characters still fits VarWChar; 256 makes the field LongVarWChar, with no
                // size set.
                f.type = longest[col] > 255 ? fieldtype::LongVarWChar : fieldtype::VarWChar;
                if (f.type == fieldtype::VarWChar)
                    f.size = 255;
                break;
            }
            table.fields.push_back(f);
        }
        // Pass 2: the rows.
        ScratchTable st;
        if (!st.create(target, table.name, table.fields, out.reason))
            return false;
        for (unsigned r = 1; r < rows; ++r) {
            QVariantList row;
            for (unsigned short col = 0; col < cols; ++col) {
                readCell(h, r, col, c);
                // An empty cell is stored as null whatever the field's type, not as 0 or empty
                // text.
                if (c.kind == Kind::None)
                    row << QVariant();
                else if (table.fields[col].type == fieldtype::Double)
                    row << c.value.toDouble();
                else
                    row << asText(c.value);
            }
            if (!st.add(row, out.reason))
                return false;
        }
        // Listed only once all its rows are in. If a later sheet fails, the tables of earlier
        // sheets remain in `out.tables` although the result is false.
        out.tables.push_back(std::move(table));
    }
    // Sheets without rows or columns were passed over above, so a workbook made up only of those
    // ends here.
    if (out.tables.empty()) {
        out.reason = QStringLiteral("XLS  Sheet  None");
        return false;
    }
    return true;
}
