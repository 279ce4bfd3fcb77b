#include "platform/grid/vbalgrid.h"

#include "platform/grid/gridlook.h"
#include "platform/window/subclass.h"

#include <windowsx.h>

#include <algorithm>

namespace grid {

namespace {
constexpr UINT kSyncCountMessage = WM_APP + 0x47;
// Room between a cell's edges and the text the grid draws in it.
constexpr int kCellTextPadding = 3;
} // namespace

vbalGrid::~vbalGrid()
{
    if (list_ && IsWindow(list_))
        window::RemoveSubclass(list_, ListProc, 1);
    if (grouping_ && IsWindow(grouping_))
        window::RemoveSubclass(grouping_, GroupingProc, 1);
    if (backgroundPicture_)
        DeleteObject(backgroundPicture_);
}

void vbalGrid::setBounds(const RECT& r)
{
    const int band = std::min<int>(kGroupingAreaHeight, std::max<int>(r.bottom - r.top, 0));
    if (grouping_)
        MoveWindow(grouping_, r.left, r.top, r.right - r.left, band, TRUE);
    if (list_)
        MoveWindow(list_, r.left, r.top + band, r.right - r.left, std::max<int>(r.bottom - r.top - band, 0), TRUE);
}

COLORREF vbalGrid::rowBack(int position, bool selected) const
{
    if (selected)
        return GetFocus() == list_ ? colors_.highlightBack : colors_.noFocusHighlightBack;
    return position % 2 ? colors_.alternateRowBack : colors_.back;
}

// The area below the last row: the back colour with the background picture at its top left.
void vbalGrid::paintBackground(HDC dc)
{
    RECT client{};
    GetClientRect(list_, &client);
    RECT header{};
    if (HWND h = ListView_GetHeader(list_); h && IsWindowVisible(h))
        GetWindowRect(h, &header);
    const int top = header.bottom - header.top;
    HBRUSH back = CreateSolidBrush(colors_.back);
    RECT area{0, top, client.right, client.bottom};
    FillRect(dc, &area, back);
    DeleteObject(back);
    if (!backgroundPicture_) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kBackgroundPictureWidth;
        info.bmiHeader.biHeight = -kBackgroundPictureHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        backgroundPicture_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (backgroundPicture_ && bits) {
            auto* out = static_cast<uint32_t*>(bits);
            for (int y = 0; y < kBackgroundPictureHeight; ++y)
                for (int x = 0; x < kBackgroundPictureWidth; ++x) {
                    const uint32_t c = BackgroundPicturePixel(x, y);
                    out[y * kBackgroundPictureWidth + x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
                }
        }
    }
    if (backgroundPicture_) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, backgroundPicture_);
        BitBlt(dc, 0, top, kBackgroundPictureWidth, kBackgroundPictureHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
}

LRESULT CALLBACK vbalGrid::GroupingProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<vbalGrid*>(data);
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r{};
        GetClientRect(window, &r);
        HBRUSH back = CreateSolidBrush(self->colors_.groupingAreaBack);
        FillRect(dc, &r, back);
        DeleteObject(back);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, self->colors_.groupRowFore);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(self->list_, WM_GETFONT, 0, 0)));
        r.left += 6;
        DrawTextW(dc, kGroupingHint, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    return window::DefSubclass(window, message, w, l);
}

bool vbalGrid::create(HWND parent, int id, const RECT& r)
{
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!list_)
        return false;
    grouping_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top,
                                r.right - r.left, kGroupingAreaHeight, parent, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    if (grouping_)
        window::SetSubclass(grouping_, GroupingProc, 1, reinterpret_cast<DWORD_PTR>(this));
    setBounds(r);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_DOUBLEBUFFER |
                                                 LVS_EX_HEADERDRAGDROP);
    window::SetSubclass(list_, ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
    setColors(colors_);
    return true;
}

LRESULT CALLBACK vbalGrid::ListProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<vbalGrid*>(data);
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const LRESULT result = window::DefSubclass(window, message, w, l);
        if (self->MouseUp) {
            const int button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 4;
            const int shift = ((w & MK_SHIFT) ? 1 : 0) | ((w & MK_CONTROL) ? 2 : 0);
            self->MouseUp(button, shift, GET_X_LPARAM(l), GET_Y_LPARAM(l));
        }
        return result;
    }
    case WM_RBUTTONDOWN: {
        // The list view runs its own modal loop on a right press; select the row first,
        // as a click does, and let the release come to us.
        LVHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (ListView_HitTest(window, &hit) >= 0) {
            ListView_SetItemState(window, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        SetFocus(window);
        return 0;
    }
    case kSyncCountMessage:
        self->passFlush();
        return 0;
    case WM_TIMER:
        if (w != kCountTimerId)
            break;
        KillTimer(window, kCountTimerId);
        self->countTimer_ = false;
        self->lastCount_ = GetTickCount64();
        self->flushCount();
        return 0;
    case WM_SIZE: {
        const LRESULT result = window::DefSubclass(window, message, w, l);
        self->fitColumns();
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = window::DefSubclass(window, message, w, l);
        InvalidateRect(window, nullptr, FALSE); // the selection's highlight follows the focus
        if (self->GotFocus)
            self->GotFocus();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = window::DefSubclass(window, message, w, l);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    }
    return window::DefSubclass(window, message, w, l);
}

void vbalGrid::setColors(const GridColors& colors)
{
    colors_ = colors;
    if (!list_)
        return;
    ListView_SetBkColor(list_, colors_.back);
    ListView_SetTextBkColor(list_, colors_.back);
    ListView_SetTextColor(list_, colors_.fore);
    InvalidateRect(list_, nullptr, TRUE);
}

void vbalGrid::setBackColor(COLORREF color)
{
    GridColors colors = colors_;
    colors.back = color;
    setColors(colors);
}

void vbalGrid::setRowBackColor(COLORREF color)
{
    GridColors colors = colors_;
    colors.back = color;
    colors.alternateRowBack = color;
    setColors(colors);
}

void vbalGrid::setFont(HFONT font)
{
    if (list_)
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void vbalGrid::setImageList(HIMAGELIST images)
{
    if (!list_)
        return;
    ListView_SetImageList(list_, images, LVSIL_SMALL);
    HWND header = ListView_GetHeader(list_);
    if (header)
        Header_SetImageList(header, images);
}

void vbalGrid::applyColumn(int col)
{
    const Column& c = model_.column(col);
    LVCOLUMNW lv{};
    lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    lv.fmt = c.align == Align::Right ? LVCFMT_RIGHT : c.align == Align::Center ? LVCFMT_CENTER : LVCFMT_LEFT;
    if (c.headerPicture >= 0) {
        lv.mask |= LVCF_IMAGE;
        lv.fmt |= LVCFMT_IMAGE;
        lv.iImage = c.headerPicture;
    }
    lv.cx = c.width;
    scratch_ = c.header;
    lv.pszText = scratch_.data();
    ListView_InsertColumn(list_, col - 1, &lv);
}

void vbalGrid::addColumn(const std::wstring& key, const std::wstring& header, Align align, int headerPicture, int width)
{
    model_.addColumn(Column{key, header, align, headerPicture, width});
    if (list_) {
        applyColumn(model_.columns());
        fitColumns();
    }
}

void vbalGrid::setFitColumns(bool on)
{
    fitColumns_ = on;
    fitColumns();
}

// Columns keep their own widths while they fit; in a wider grid they grow in proportion,
// so the columns fill the grid.
void vbalGrid::fitColumns()
{
    if (!list_ || !fitColumns_ || model_.columns() == 0)
        return;
    RECT client;
    GetClientRect(list_, &client);
    int total = 0;
    for (int c = 1; c <= model_.columns(); ++c)
        total += model_.column(c).width;
    const int available = client.right - client.left;
    // Each new width relays the whole list out; with its drawing held that happens once, as
    // drawing comes back (the scroll bar that comes with the first rows of a refresh
    // narrows the list and so resizes every column).
    if (redraw_)
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    int used = 0;
    for (int c = 1; c <= model_.columns(); ++c) {
        int width = model_.column(c).width;
        if (total > 0 && available > total)
            width = c == model_.columns() ? available - used : MulDiv(width, available, total);
        used += width;
        if (ListView_GetColumnWidth(list_, c - 1) != width)
            ListView_SetColumnWidth(list_, c - 1, width);
    }
    if (redraw_) {
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
    }
}

// Writes only record what changed; one posted message per pass of the message loop
// brings the list view up to date (flushCount). Rows arrive one by one during a refresh.
void vbalGrid::schedule()
{
    if (!list_ || scheduled_)
        return;
    scheduled_ = true;
    PostMessageW(list_, kSyncCountMessage, 0, 0);
}

void vbalGrid::syncCount()
{
    if (!list_)
        return;
    countDirty_ = true;
    if (redraw_)
        schedule();
}

// A write only records the row's place: asking the list view anything per write costs
// more than the write. The flush repaints the part of the range that is on screen.
void vbalGrid::rowChanged(int row)
{
    if (!list_ || !redraw_ || repaintAll_)
        return;
    const int position = model_.shownPosition(row);
    if (position < 0)
        return;
    dirtyFirst_ = dirtyFirst_ < 0 ? position : std::min(dirtyFirst_, position);
    dirtyLast_ = std::max(dirtyLast_, position);
    schedule();
}

// Telling the list view its row count takes milliseconds (it recomputes its scroll bars), so
// while rows keep arriving pass after pass it learns the count at most every
// kCountIntervalMs; a timer brings the rest.
void vbalGrid::passFlush()
{
    if (!list_)
        return;
    const ULONGLONG now = GetTickCount64();
    if (countDirty_ && redraw_ && !repaintAll_ && lastCount_ && now - lastCount_ < kCountIntervalMs) {
        if (!countTimer_) {
            countTimer_ = true;
            SetTimer(list_, kCountTimerId, static_cast<UINT>(kCountIntervalMs - (now - lastCount_)), nullptr);
        }
        return; // still scheduled: writes post nothing until the timer
    }
    if (countDirty_)
        lastCount_ = now;
    flushCount();
}

void vbalGrid::flushCount()
{
    scheduled_ = false;
    if (!list_ || !redraw_)
        return;
    if (countDirty_) {
        countDirty_ = false;
        ListView_SetItemCountEx(list_, model_.shownCount(),
                                LVSICF_NOSCROLL | (repaintAll_ ? 0 : LVSICF_NOINVALIDATEALL));
    }
    if (selectionMoved_) {
        selectionMoved_ = false;
        placeSelection();
    }
    if (repaintAll_) {
        InvalidateRect(list_, nullptr, TRUE);
    } else if (dirtyFirst_ >= 0) {
        // Only rows on screen are repainted; the others are drawn when scrolled to.
        const int top = ListView_GetTopIndex(list_);
        const int first = std::max(dirtyFirst_, top);
        const int last = std::min({dirtyLast_, top + ListView_GetCountPerPage(list_), model_.shownCount() - 1});
        if (first <= last)
            ListView_RedrawItems(list_, first, last);
    }
    repaintAll_ = false;
    dirtyFirst_ = dirtyLast_ = -1;
}

void vbalGrid::setRows(int count)
{
    model_.setRows(count);
    syncCount();
}

void vbalGrid::setCellText(int row, int col, std::wstring text)
{
    const int before = model_.rows();
    model_.setCellText(row, col, std::move(text));
    if (model_.rows() != before)
        syncCount();
    else
        rowChanged(row);
}

void vbalGrid::setCellForeColor(int row, int col, std::optional<uint32_t> color)
{
    const int before = model_.rows();
    model_.setCellForeColor(row, col, color);
    if (model_.rows() != before)
        syncCount();
    else
        rowChanged(row);
}

void vbalGrid::setCellPicture(int row, int col, int picture)
{
    const int before = model_.rows();
    model_.setCellPicture(row, col, picture);
    if (model_.rows() != before)
        syncCount();
    else
        rowChanged(row);
}

void vbalGrid::setCellDetails(int row, int col, std::wstring text, uint32_t textFlags, int picture)
{
    const int before = model_.rows();
    model_.setCellDetails(row, col, std::move(text), textFlags, picture);
    if (model_.rows() != before)
        syncCount();
    else
        rowChanged(row);
}

void vbalGrid::setRedraw(bool on)
{
    redraw_ = on;
    if (!list_)
        return;
    SendMessageW(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) {
        repaintAll_ = true;
        flushCount();
    }
}

void vbalGrid::clear(bool removeColumns)
{
    model_.clear(removeColumns);
    if (!list_)
        return;
    ListView_SetItemCountEx(list_, 0, 0);
    countDirty_ = false;
    lastCount_ = 0; // the first row of a new fill shows at once
    dirtyFirst_ = dirtyLast_ = -1;
    if (removeColumns)
        while (ListView_DeleteColumn(list_, 0)) {
        }
}

void vbalGrid::setRowVisible(int row, bool visible)
{
    if (model_.rowVisible(row) == visible)
        return;
    model_.setRowVisible(row, visible);
    if (!list_)
        return;
    // The rows below move up or down: the list view repaints whole at the next pass, and
    // its selection moves with the selected row (keyboard moves start from it).
    repaintAll_ = true;
    selectionMoved_ = true;
    syncCount();
}

void vbalGrid::setSelectedRow(int row)
{
    model_.setSelectedRow(row);
    if (!list_)
        return;
    if (const int position = placeSelection(); position >= 0)
        ListView_EnsureVisible(list_, position, FALSE);
}

// The list view's selected and focused item: the selected row's place in the shown order.
int vbalGrid::placeSelection()
{
    selecting_ = true;
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int position = model_.shownPosition(model_.selectedRow());
    if (position >= 0)
        ListView_SetItemState(list_, position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    selecting_ = false;
    return position;
}

// The cell's place comes from its column's header, wherever the column was dragged to.
bool vbalGrid::drawCellText(HDC dc, int position, int subItem, const std::wstring& text, COLORREF color) const
{
    HWND header = ListView_GetHeader(list_);
    RECT line{}, column{};
    if (!header || !ListView_GetItemRect(list_, position, &line, LVIR_BOUNDS) ||
        !Header_GetItemRect(header, subItem, &column))
        return false;
    MapWindowPoints(header, list_, reinterpret_cast<POINT*>(&column), 2);
    RECT cell{column.left + kCellTextPadding, line.top, column.right - kCellTextPadding, line.bottom};
    if (cell.right <= cell.left)
        return true;
    const Align align = model_.column(subItem + 1).align;
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                       (align == Align::Right ? DT_RIGHT : align == Align::Center ? DT_CENTER : DT_LEFT);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, flags);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
    return true;
}

bool vbalGrid::handleNotify(const NMHDR* header, LRESULT& result)
{
    if (!list_ || header->hwndFrom != list_)
        return false;
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header));
        LVITEMW& item = info->item;
        const int row = model_.rowAtShown(item.iItem);
        const int col = item.iSubItem + 1;
        if (row < 1 || col > model_.columns())
            return true;
        const Cell& c = model_.cell(row, col);
        if (item.mask & LVIF_TEXT) {
            item.pszText = const_cast<wchar_t*>(c.text.c_str());
        }
        if (item.mask & LVIF_IMAGE)
            item.iImage = c.picture >= 0 ? c.picture : I_IMAGENONE;
        result = 0;
        return true;
    }
    case LVN_ODCACHEHINT:
    case LVN_ODFINDITEMW:
        result = header->code == LVN_ODFINDITEMW ? -1 : 0;
        return true;
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        const bool nowSelected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
        if (nowSelected && change->iItem >= 0 && !selecting_) {
            const int row = model_.rowAtShown(change->iItem);
            model_.setSelectedRow(row);
            if (SelectionChange)
                SelectionChange(row, 1);
        }
        result = 0;
        return true;
    }
    case NM_CUSTOMDRAW: {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            paintBackground(draw->nmcd.hdc);
            result = CDRF_NOTIFYITEMDRAW;
            return true;
        case CDDS_ITEMPREPAINT: {
            // We paint the selection ourselves (the grid's highlight colours, no focus box),
            // and the whole row first so the cells' gaps take the row's colour too.
            draw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
            const int position = static_cast<int>(draw->nmcd.dwItemSpec);
            const int row = model_.rowAtShown(position);
            const bool selected = row != 0 && row == model_.selectedRow();
            RECT bounds;
            if (ListView_GetItemRect(list_, position, &bounds, LVIR_BOUNDS)) {
                HBRUSH brush = CreateSolidBrush(rowBack(position, selected));
                FillRect(draw->nmcd.hdc, &bounds, brush);
                DeleteObject(brush);
            }
            result = CDRF_NOTIFYSUBITEMDRAW;
            return true;
        }
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const int position = static_cast<int>(draw->nmcd.dwItemSpec);
            const int row = model_.rowAtShown(position);
            const int col = draw->iSubItem + 1;
            const bool selected = row != 0 && row == model_.selectedRow();
            draw->clrTextBk = rowBack(position, selected);
            COLORREF text = selected ? colors_.highlightFore : colors_.fore;
            if (!selected && row >= 1 && col <= model_.columns()) {
                if (auto own = model_.cell(row, col).foreColor)
                    text = static_cast<COLORREF>(*own);
            }
            draw->clrText = text;
            // A cell without a picture has its text drawn here, across the column's own
            // width: the list view keeps a picture's room and its own padding before every
            // cell's text, which left "16/..." of "16/16" in the 45-pixel players column.
            if (row >= 1 && col <= model_.columns() && model_.cell(row, col).picture < 0 &&
                drawCellText(draw->nmcd.hdc, position, draw->iSubItem, model_.cell(row, col).text, text)) {
                result = CDRF_SKIPDEFAULT;
                return true;
            }
            result = CDRF_NEWFONT;
            return true;
        }
        default:
            result = CDRF_DODEFAULT;
            return true;
        }
    }
    }
    return false;
}

} // namespace grid
