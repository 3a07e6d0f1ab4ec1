// The grid of the database window as a table model over the open record set. Rows and columns
// are counted as the window counts them: row 0 and column 0 are the fixed header row and
// column, records start at row 1 and fields at column 1. Binary fields are left out of the
// grid; gridColumnField() maps a grid column to its record-set field and is the one mapping
// every grid command uses. Without a record set the grid shows an empty 2 x 2 frame (one
// empty row, one empty column, or as many columns as the last table had fields).
// A view order (a sort of the grid) maps the grid's rows to record-set positions; without one
// grid row r shows position r - 1. Every grid command reaches its records through
// recordOfRow(), so after a sort the records changed are the ones shown.
#pragma once
#include "db/record_set.h"
#include <QAbstractTableModel>
#include <QFont>
#include <map>
#include <vector>

class DbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Shows `rs` (not owned; null shows the empty frame). Called after every open and close.
    void bind(RecordSet* rs);
    // The empty frame: `cols` grid columns (Part of the window: at least 2 counting column 0).
    void clearFrame(int cols = 2);
    RecordSet* recordSet() const { return rs_; }
    // After the values (not the rows) of the bound record set changed: shows them again and
    // keeps the view order.
    void refreshValues();

    // The view order: positions[i] is the record-set position (0-based) shown in grid row
    // i + 1. It must be a permutation of 0..size-1 of the bound record set; false (and no
    // change) otherwise. An empty vector, bind() and clearFrame() restore the identity order.
    bool setViewOrder(std::vector<qint64> positions);
    void clearViewOrder();
    bool hasViewOrder() const { return !order_.empty(); }
    // The record-set position (0-based) shown in grid row `row` (1-based), or -1.
    qint64 recordOfRow(qint64 row) const;
    // The grid row (1-based) showing record-set position `pos`, or -1.
    qint64 rowOfRecord(qint64 pos) const;

    // Grid columns (fixed column 0 included) and rows (fixed row 0 included).
    int gridCols() const;
    int gridRows() const;
    // The record-set field (0-based) shown in grid column `col` (1-based), or -1.
    int gridColumnField(int col) const;
    // The text of a cell (1-based row and column); at most `limit` characters (the whole
    // value for a negative limit: copies take all of it). A record that cannot be read (a
    // value over the read limit, a lost server) gives an empty text and the reason in `error`.
    QString cellText(int row, int col, int limit = kCellChars, QString* error = nullptr) const;
    static constexpr int kCellChars = 4096;

    // Column widths in twips (15 twips = 1 pixel at 96 dpi); column 0 included.
    int columnWidth(int col) const;
    void setColumnWidth(int col, int twips);
    void setDefaultWidth(int twips);
    // The current cell (1-based; 0 in the fixed row or column).
    int row = 1, col = 1;
    // The other corner of the selected rectangle; equal to row and col for a single cell.
    int rowSel = 1, colSel = 1;
    // The selected rectangle with its corners in order (top <= bottom, left <= right), kept
    // inside the grid's cells; empty (bottom < top) when the grid has no cell.
    struct CellRange {
        int top = 1, left = 1, bottom = 0, right = 0;
        bool empty() const { return bottom < top || right < left; }
    };
    CellRange selection() const;
    void select(int row, int col, int rowSel, int colSel);
    // Makes (row, col) the current and only selected cell, and tells the window to show it
    // there (a command that walks over the rows, as the round trip does).
    void moveCurrent(int row, int col);

    // A text shown in a cell in place of its record's value: a paste that changes the grid
    // only. Dropped when the grid is bound again.
    void setCellOverride(int row, int col, const QString& text);
    bool hasOverrides() const { return !overrides_.empty(); }
    // The column whose header is highlighted during an input, or -10.
    int highlightCol = -10;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

signals:
    void widthsChanged();
    void currentMoved();
    // A page the grid shows could not be read: told once per binding, since every cell of
    // the page fails alike. The view's paint is under way then; the report comes later.
    void readFailed(const QString& error);

private:
    void rebuildMap();
    RecordSet* rs_ = nullptr;
    std::vector<qint64> order_;     // view row - 1 -> position; empty: identity
    std::vector<qint64> inverse_;   // position -> view row - 1
    int frameCols_ = 2;
    std::vector<int> fieldOfColumn_;   // grid column 1.. -> field
    std::vector<int> widths_;
    std::map<std::pair<int, int>, QString> overrides_;   // (row, col) -> text
    int defaultWidth_ = 500;
    mutable bool readFailureTold_ = false;
};

// The text a value shows in a cell or the data text box (NULL: empty).
QString valueText(const QVariant& v);
