// Our stand-in for the server grid control: a GridModel shown through a virtual
// (owner-data) list view, so thousands of rows cost nothing until they are scrolled to.
// The owner forwards WM_NOTIFY from its window procedure to handleNotify().
#pragma once

#include "platform/grid/gridmodel.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>

namespace grid {

struct GridColors {
    COLORREF back = RGB(64, 64, 64);
    COLORREF fore = RGB(255, 255, 255);
    COLORREF alternateRowBack = RGB(0, 0, 64);
    COLORREF highlightBack = RGB(224, 224, 224);
    COLORREF highlightFore = RGB(0, 0, 128);
    COLORREF noFocusHighlightBack = RGB(255, 255, 255);
    COLORREF groupingAreaBack = RGB(224, 224, 224);
    COLORREF groupRowFore = RGB(0, 0, 0);
};

class vbalGrid {
public:
    vbalGrid() = default;
    vbalGrid(const vbalGrid&) = delete;
    vbalGrid& operator=(const vbalGrid&) = delete;
    ~vbalGrid();

    bool create(HWND parent, int id, const RECT& pixels);
    HWND hwnd() const { return list_; }
    // The grouping area above the list, with its hint.
    HWND groupingArea() const { return grouping_; }
    // Places the grouping area and the list below it within `pixels` of the parent.
    void setBounds(const RECT& pixels);

    GridModel& model() { return model_; }
    const GridModel& model() const { return model_; }

    // What the program asks of the grid.
    int rows() const { return model_.rows(); }
    void setRows(int count);
    int columns() const { return model_.columns(); }
    void addColumn(const std::wstring& key, const std::wstring& header, Align align, int headerPicture, int width);
    std::wstring cellText(int row, int col) const { return model_.cellText(row, col); }
    void setCellText(int row, int col, std::wstring text);
    void setCellForeColor(int row, int col, std::optional<uint32_t> color);
    void setCellPicture(int row, int col, int picture);
    void setCellDetails(int row, int col, std::wstring text, uint32_t textFlags, int picture);
    int selectedRow() const { return model_.selectedRow(); }
    void setSelectedRow(int row);
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);
    bool appendMode() const { return model_.appendMode(); }
    void setAppendMode(bool on) { model_.setAppendMode(on); }
    void setImageList(HIMAGELIST images);
    void setBackColor(COLORREF color);
    COLORREF backColor() const { return colors_.back; }
    // The back colour of every row (alternate rows too) and of the area below the last row.
    void setRowBackColor(COLORREF color);
    const GridColors& colors() const { return colors_; }
    void setColors(const GridColors& colors);
    void setFont(HFONT font);
    // Columns grow in proportion to fill a grid wider than their own widths.
    void setFitColumns(bool on);
    void clear(bool removeColumns = false);
    bool rowVisible(int row) const { return model_.rowVisible(row); }
    void setRowVisible(int row, bool visible);

    // Events.
    std::function<void(int row, int col)> SelectionChange;
    std::function<void(int button, int shift, int x, int y)> MouseUp;
    std::function<void()> GotFocus;

    // Answers the list view's notifications; true when handled (result in `result`).
    bool handleNotify(const NMHDR* header, LRESULT& result);

    // Brings the list view up to date now: its row count and the repaint of changed rows
    // on screen. Without this call it follows by itself at the next pass of the message
    // loop, so a run of writes costs one update.
    void flushCount();

    // While rows keep arriving the list view learns their count at most this often
    // (a timer with this id on the list view brings the last ones).
    static constexpr unsigned kCountIntervalMs = 200;
    static constexpr UINT_PTR kCountTimerId = 0x4743;

private:
    void passFlush();
    void syncCount();
    void rowChanged(int row);
    void schedule();
    void fitColumns();
    int placeSelection();
    void applyColumn(int col);
    static LRESULT CALLBACK ListProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK GroupingProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    COLORREF rowBack(int position, bool selected) const;
    // Draws a cell's text in its column's width; false when the cell cannot be placed.
    bool drawCellText(HDC dc, int position, int subItem, const std::wstring& text, COLORREF color) const;
    void paintBackground(HDC dc);

    GridModel model_;
    GridColors colors_;
    HWND list_ = nullptr;
    HWND grouping_ = nullptr;
    HBITMAP backgroundPicture_ = nullptr;
    bool redraw_ = true;
    bool countDirty_ = false;
    bool scheduled_ = false;
    bool repaintAll_ = false;
    bool countTimer_ = false;
    ULONGLONG lastCount_ = 0; // tick of the last count the message loop gave the list view
    // Shown positions waiting for their repaint (only rows that were on screen).
    int dirtyFirst_ = -1, dirtyLast_ = -1;
    bool selecting_ = false;
    bool selectionMoved_ = false;
    bool fitColumns_ = false;
    mutable std::wstring scratch_;
};

} // namespace grid
