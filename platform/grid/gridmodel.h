// The server grid's data: columns, rows of cells, hidden rows and the selection.
// Rows are numbered from 1 and keep their number for life: hiding a row only takes it
// out of the shown order. No window-system header here; vbalgrid.h shows a model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace grid {

enum class Align { Left, Center, Right };

struct Column {
    std::wstring key;
    std::wstring header;
    Align align = Align::Left;
    int headerPicture = -1; // index into the grid's image list, -1 for none
    int width = 0;          // pixels
};

struct Cell {
    std::wstring text;
    std::optional<uint32_t> foreColor; // red in the low byte; none: the grid's fore colour
    int picture = -1;
    uint32_t textFlags = 0; // drawing flags of the cell's text
};

class GridModel {
public:
    // Columns (1-based).
    int columns() const { return static_cast<int>(columns_.size()); }
    void addColumn(Column column);
    const Column& column(int col) const;
    // 1-based number of the column with this key, 0 when there is none.
    int columnIndex(const std::wstring& key) const;

    // Rows (1-based). Setting the count appends empty rows or drops rows from the end.
    int rows() const { return static_cast<int>(rows_.size()); }
    void setRows(int count);
    // Removes every row, and the columns too when asked.
    void clear(bool removeColumns = false);

    // Cells. Reading or writing outside the grid raises error 9, except that in append
    // mode writing a cell of the row after the last appends that row.
    const std::wstring& cellText(int row, int col) const;
    void setCellText(int row, int col, std::wstring text);
    std::optional<uint32_t> cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, std::optional<uint32_t> color);
    int cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, int picture);
    void setCellDetails(int row, int col, std::wstring text, uint32_t textFlags, int picture);
    const Cell& cell(int row, int col) const;

    bool appendMode() const { return appendMode_; }
    void setAppendMode(bool on) { appendMode_ = on; }

    // Hidden rows keep their number and cells; they are only left out of the shown order.
    bool rowVisible(int row) const;
    void setRowVisible(int row, bool visible);

    // The shown order: position 0 .. shownCount()-1 <-> row number.
    int shownCount() const;
    int rowAtShown(int position) const;
    // Position of a row in the shown order, -1 when hidden or out of range.
    int shownPosition(int row) const;

    // 0 when no row is selected. Selecting a hidden or missing row selects none.
    int selectedRow() const { return selected_; }
    void setSelectedRow(int row);

private:
    struct Row {
        std::vector<Cell> cells;
        bool hidden = false;
    };
    Cell& writable(int row, int col);
    void checkCell(int row, int col) const;
    void rebuildShown() const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int selected_ = 0;
    bool appendMode_ = false;
    int hiddenCount_ = 0;
    // Shown order, rebuilt lazily after rows are hidden or shown again.
    mutable std::vector<int> shown_;
    mutable bool shownDirty_ = false;
};

} // namespace grid
