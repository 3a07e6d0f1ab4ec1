// The grid's table model: the column-to-field map, cell texts and column widths.
#include "db/grid_model.h"
#include "db/field_types.h"
#include <QColor>
#include <algorithm>

// Serves the view and the grid commands from one lookup: data() turns Qt's 0-based index into the
// window's 1-based cell, and cellText() looks for an override, then finds the record through
// recordOfRow() and the field through gridColumnField(), and valueText() makes the text. The field
// map is rebuilt from the record set by bind() and refreshValues(). order_ and inverse_ are two
// directions of one permutation and are set and cleared together. Changes to the record set, the
// map or the order happen between beginResetModel() and endResetModel(), so the view drops what it
// knew of the old layout.
QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
    // 0.30000000000000004.
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

void DbGridModel::bind(RecordSet* rs) {
    beginResetModel();
    // A record set that is not open is treated as none, so the other methods need only test rs_
    // for null.
    rs_ = (rs && rs->isOpen()) ? rs : nullptr;
    readFailureTold_ = false;
    // Overrides and order are keyed by the rows of the former record set and would show in the
    // wrong cells of the new one. Column widths and the current cell are kept.
    overrides_.clear();
    order_.clear();
    inverse_.clear();
    rebuildMap();
    endResetModel();
}

void DbGridModel::clearFrame(int cols) {
    beginResetModel();
    rs_ = nullptr;
    readFailureTold_ = false;
    order_.clear();
    inverse_.clear();
    frameCols_ = std::max(2, cols);
    fieldOfColumn_.clear();
    overrides_.clear();
    // The current cell and the selection go back to the frame's first cell, since their old place
    // may lie outside it.
    row = col = rowSel = colSel = 1;
    endResetModel();
}

// Field numbers are stored in grid order: with fields text, binary, number the map is {0, 2}, so
// grid column 2 shows field 2. Callers wrap this in a model reset, as the column count may change.
void DbGridModel::rebuildMap() {
    fieldOfColumn_.clear();
    if (!rs_)
        return;
    const auto& fs = rs_->fields();
    for (int i = 0; i < int(fs.size()); ++i)
        if (!isBinaryType(fs[size_t(i)].type))
            fieldOfColumn_.push_back(i);
}

void DbGridModel::refreshValues() {
    beginResetModel();
    // Only a changed record count is noticed here. Overrides stay, unlike in bind().
    if (rs_ && !order_.empty() && qint64(order_.size()) != rs_->size()) {
        order_.clear();   // the rows changed after all: the order no longer applies
        inverse_.clear();
    }
    rebuildMap();
    endResetModel();
}

bool DbGridModel::setViewOrder(std::vector<qint64> positions) {
    if (positions.empty()) {
        clearViewOrder();
        return true;
    }
    if (!rs_ || qint64(positions.size()) != rs_->size())
        return false;
    // The inverse also serves as the duplicate check: -1 marks a position not yet seen. With the
    // size equal to the record count, positions in range and none twice, the vector is a
    // permutation. {2, 0, 1} gives the inverse {1, 2, 0}. All checks come before the reset, so a
    // refused order changes nothing.
    std::vector<qint64> inverse(positions.size(), -1);
    for (size_t i = 0; i < positions.size(); ++i) {
        const qint64 p = positions[i];
        if (p < 0 || p >= qint64(positions.size()) || inverse[size_t(p)] != -1)
            return false;
        inverse[size_t(p)] = qint64(i);
    }
    beginResetModel();
    order_ = std::move(positions);
    inverse_ = std::move(inverse);
    endResetModel();
    return true;
}

void DbGridModel::clearViewOrder() {
    beginResetModel();
    order_.clear();
    inverse_.clear();
    endResetModel();
}

qint64 DbGridModel::recordOfRow(qint64 r) const {
    if (!rs_ || r < 1 || r > rs_->size())
        return -1;
    if (order_.empty())
        return r - 1;
    // With the order {2, 0, 1}, row 1 gives position 2. The size test covers a record set that has
    // grown since the order was set.
    return size_t(r - 1) < order_.size() ? order_[size_t(r - 1)] : -1;
}

qint64 DbGridModel::rowOfRecord(qint64 pos) const {
    if (!rs_ || pos < 0 || pos >= rs_->size())
        return -1;
    if (inverse_.empty())
        return pos + 1;
    return size_t(pos) < inverse_.size() ? inverse_[size_t(pos)] + 1 : -1;
}

int DbGridModel::gridCols() const { return rs_ ? 1 + int(fieldOfColumn_.size()) : frameCols_; }
// The record count is capped at INT_MAX - 1, so adding the fixed row cannot overflow int.
int DbGridModel::gridRows() const { return rs_ ? 1 + int(std::max<qint64>(0, std::min<qint64>(rs_->size(), INT_MAX - 1))) : 2; }

int DbGridModel::gridColumnField(int c) const {
    if (!rs_ || c < 1 || c > int(fieldOfColumn_.size()))
        return -1;
    return fieldOfColumn_[size_t(c - 1)];
}

DbGridModel::CellRange DbGridModel::selection() const {
    CellRange s;
    // With no records lastRow is 0, so top becomes 1 and bottom 0, which empty() reports. The
    // inner max(1, ...) keeps the bounds of std::clamp in order in that case. A selection drawn
    // upwards, row 5 to rowSel 2, gives top 2 and bottom 5.
    const int lastRow = gridRows() - 1, lastCol = gridCols() - 1;
    s.top = std::clamp(std::min(row, rowSel), 1, std::max(1, lastRow));
    s.bottom = std::clamp(std::max(row, rowSel), 0, lastRow);
    s.left = std::clamp(std::min(col, colSel), 1, std::max(1, lastCol));
    s.right = std::clamp(std::max(col, colSel), 0, lastCol);
    return s;
}

void DbGridModel::moveCurrent(int r, int c) {
    row = rowSel = r;
    col = colSel = c;
    emit currentMoved();
}

// Emits no signal, unlike moveCurrent(); the caller sees to the display.
void DbGridModel::select(int r, int c, int rSel, int cSel) {
    row = r;
    col = c;
    rowSel = rSel;
    colSel = cSel;
}

void DbGridModel::setCellOverride(int r, int c, const QString& text) {
    if (r < 1 || c < 1 || r >= gridRows() || c >= gridCols())
        return;
    overrides_[{r, c}] = text;
    // Qt's index does not count the fixed row and column, hence the minus 1.
    const QModelIndex at = index(r - 1, c - 1);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

QString DbGridModel::cellText(int r, int c, int limit, QString* error) const {
    // Overrides are keyed by grid row and column, not by record, and win over the record's value.
    if (!overrides_.empty()) {
        const auto it = overrides_.find({r, c});
        if (it != overrides_.end())
            return limit >= 0 ? it->second.left(limit) : it->second;
    }
    const int field = gridColumnField(c);
    const qint64 pos = recordOfRow(r);
    if (field < 0 || pos < 0)
        return QString();
    QString reason;
    const QVariant v = rs_->value(pos, field, &reason);
    // `error` is written only on a failure and never cleared, so callers pass in an empty string.
    if (!v.isValid() && !reason.isEmpty() && error)
        *error = reason;
    QString t = valueText(v);
    if (limit >= 0 && t.size() > limit)
        t.truncate(limit);
    return t;
}

int DbGridModel::columnWidth(int c) const {
    // A stored width of 0 means not set, such as the columns that setColumnWidth() skips when it
    // grows the list; they take the default.
    if (c >= 0 && c < int(widths_.size()) && widths_[size_t(c)] > 0)
        return widths_[size_t(c)];
    return c == 0 ? 300 : defaultWidth_;
}

void DbGridModel::setColumnWidth(int c, int twips) {
    if (c < 0)
        return;
    if (c >= int(widths_.size()))
        widths_.resize(size_t(c) + 1, 0);
    widths_[size_t(c)] = twips;
    emit widthsChanged();
}

void DbGridModel::setDefaultWidth(int twips) {
    defaultWidth_ = twips;
    emit widthsChanged();
}

// A table has no child rows, so a valid parent gives 0; the fixed row is left out since Qt draws
// it as a header.
int DbGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gridRows() - 1; }
int DbGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gridCols() - 1; }

QVariant DbGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        // While a request of the record set runs, the view's paint leaves the cells empty.
        if (rs_ && rs_->busy())
            return QString();
        QString error;
        const QString text = cellText(index.row() + 1, index.column() + 1, kCellChars, &error);
        if (!error.isEmpty() && !readFailureTold_) {
            // Set before the signal, so a repaint that the signal causes does not report again.
            // bind() and clearFrame() reset it.
            readFailureTold_ = true;
            emit const_cast<DbGridModel*>(this)->readFailed(error);
        }
        return text;
    }
    return {};
}

QVariant DbGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            const int field = gridColumnField(section + 1);
            return field >= 0 ? rs_->fields()[size_t(field)].name : QString();
        }
        if (role == Qt::ForegroundRole && section + 1 == highlightCol)
            return QColor(0, 255, 0);   // standard colour 10
        return {};
    }
    if (role == Qt::DisplayRole)
        return rs_ ? QVariant(section + 1) : QVariant(QString());
    return {};
}
