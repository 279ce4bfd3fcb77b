/*
 * Keeps the grid's columns, its rows of cells and the order in which unhidden rows are shown,
 * checking 1-based row and column numbers on every access. Reads go through checkCell; writes go
 * through writable, which in append mode first adds one row when the row after the last is
 * written. hiddenCount_ is kept exact on every change, so shownCount needs no work. shown_ is only
 * marked dirty and is rebuilt by rebuildShown on the next rowAtShown or shownPosition. While it is
 * not dirty, appends keep it in step, since a new row is visible and numbered after all others.
 */
#include "platform/grid/gridmodel.h"

#include "base/error.h"

#include <algorithm>

namespace grid {

namespace {
// Raises the grid's index error, naming the 1-based range; for a count of 0 the text reads 1..0.
[[noreturn]] void OutOfRange(const wchar_t* what, int index, int count)
{
    throw base::Error(base::Fault::IndexOutOfRange, std::wstring(L"grid ") + what + L" " + std::to_wstring(index) +
                                                        L" is outside 1.." + std::to_wstring(count));
}
} // namespace

void GridModel::addColumn(Column column)
{
    columns_.push_back(std::move(column));
    // Every existing row gets an empty cell for the new column, so each row keeps one cell per
    // column.
    for (Row& row : rows_)
        row.cells.resize(columns_.size());
}

const Column& GridModel::column(int col) const
{
    if (col < 1 || col > columns())
        OutOfRange(L"column", col, columns());
    return columns_[static_cast<size_t>(col - 1)];
}

int GridModel::columnIndex(const std::wstring& key) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key)
            return static_cast<int>(i + 1);
    return 0;
}

void GridModel::setRows(int count)
{
    // A negative count empties the grid.
    count = std::max(count, 0);
    if (count < rows()) {
        // Dropped rows that were hidden no longer count, so shownCount stays rows minus hidden.
        for (int r = count; r < rows(); ++r)
            hiddenCount_ -= rows_[static_cast<size_t>(r)].hidden ? 1 : 0;
        rows_.resize(static_cast<size_t>(count));
        // Marked dirty even when no hidden row was dropped, since shown_ still lists the dropped
        // numbers.
        shownDirty_ = true;
        // A selection beyond the new end is cleared; one at or below it stays.
        if (selected_ > count)
            selected_ = 0;
        return;
    }
    while (rows() < count) {
        rows_.push_back(Row{std::vector<Cell>(columns_.size()), false});
        // While shown_ is current, the new row is visible and numbered last, so appending it keeps
        // shown_ ascending; when dirty, the next rebuild picks it up.
        if (!shownDirty_)
            shown_.push_back(rows());
    }
}

void GridModel::clear(bool removeColumns)
{
    rows_.clear();
    shown_.clear();
    // An empty shown_ matches the empty rows, so no rebuild is needed and later appends extend it.
    shownDirty_ = false;
    hiddenCount_ = 0;
    selected_ = 0;
    if (removeColumns)
        columns_.clear();
}

void GridModel::checkCell(int row, int col) const
{
    if (row < 1 || row > rows())
        OutOfRange(L"row", row, rows());
    if (col < 1 || col > columns())
        OutOfRange(L"column", col, columns());
}

Cell& GridModel::writable(int row, int col)
{
    // Only the exact next row with a valid column is appended: with 3 rows, writing row 4 appends
    // it, while row 5 or column 0 falls to checkCell and throws.
    if (appendMode_ && row == rows() + 1 && col >= 1 && col <= columns())
        setRows(row);
    checkCell(row, col);
    return rows_[static_cast<size_t>(row - 1)].cells[static_cast<size_t>(col - 1)];
}

const Cell& GridModel::cell(int row, int col) const
{
    checkCell(row, col);
    return rows_[static_cast<size_t>(row - 1)].cells[static_cast<size_t>(col - 1)];
}

const std::wstring& GridModel::cellText(int row, int col) const { return cell(row, col).text; }
void GridModel::setCellText(int row, int col, std::wstring text) { writable(row, col).text = std::move(text); }
std::optional<uint32_t> GridModel::cellForeColor(int row, int col) const { return cell(row, col).foreColor; }
void GridModel::setCellForeColor(int row, int col, std::optional<uint32_t> color) { writable(row, col).foreColor = color; }
int GridModel::cellPicture(int row, int col) const { return cell(row, col).picture; }
void GridModel::setCellPicture(int row, int col, int picture) { writable(row, col).picture = picture; }

void GridModel::setCellDetails(int row, int col, std::wstring text, uint32_t textFlags, int picture)
{
    Cell& target = writable(row, col);
    target.text = std::move(text);
    target.textFlags = textFlags;
    target.picture = picture;
}

bool GridModel::rowVisible(int row) const
{
    if (row < 1 || row > rows())
        OutOfRange(L"row", row, rows());
    return !rows_[static_cast<size_t>(row - 1)].hidden;
}

void GridModel::setRowVisible(int row, bool visible)
{
    if (row < 1 || row > rows())
        OutOfRange(L"row", row, rows());
    Row& target = rows_[static_cast<size_t>(row - 1)];
    // No change when the row is already in that state, which keeps hiddenCount_ from counting a
    // row twice.
    if (target.hidden == !visible)
        return;
    target.hidden = !visible;
    hiddenCount_ += visible ? -1 : 1;
    shownDirty_ = true;
    if (!visible && selected_ == row)
        selected_ = 0;
}

void GridModel::rebuildShown() const
{
    if (!shownDirty_)
        return;
    shown_.clear();
    // Rows minus hidden is exactly the number of entries pushed below.
    shown_.reserve(rows_.size() - static_cast<size_t>(hiddenCount_));
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].hidden)
            shown_.push_back(static_cast<int>(i + 1));
    shownDirty_ = false;
}

int GridModel::shownCount() const { return rows() - hiddenCount_; }

int GridModel::rowAtShown(int position) const
{
    rebuildShown();
    // 0 means no row, since row numbers start at 1.
    if (position < 0 || position >= static_cast<int>(shown_.size()))
        return 0;
    return shown_[static_cast<size_t>(position)];
}

int GridModel::shownPosition(int row) const
{
    if (row < 1 || row > rows() || rows_[static_cast<size_t>(row - 1)].hidden)
        return -1;
    // With nothing hidden, the shown order is the row order and no rebuild is needed: row 5 is at
    // position 4.
    if (hiddenCount_ == 0)
        return row - 1;
    rebuildShown();
    // shown_ is ascending and the row is visible, so lower_bound lands on its own entry.
    auto it = std::lower_bound(shown_.begin(), shown_.end(), row);
    return static_cast<int>(it - shown_.begin());
}

void GridModel::setSelectedRow(int row)
{
    // A hidden, missing or zero row clears the selection.
    selected_ = (row >= 1 && row <= rows() && !rows_[static_cast<size_t>(row - 1)].hidden) ? row : 0;
}

} // namespace grid
