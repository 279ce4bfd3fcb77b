/*
 * Shows a tooltip with the whole text of the report-list cell under the pointer. Attach creates
 * one tooltip window owned by the list's root window, registers the list itself as its only tool,
 * and subclasses the list with ListProc, passing this object as the subclass data. ListProc hands
 * every mouse message to the tooltip and sends pointer moves to PointerAt, which hit-tests the
 * sub-item and calls SetTip only when the cell changes. item_ and subItem_ hold the last cell
 * seen, and -1 means none.
 */
#include "app/celltips.h"

#include "platform/window/subclass.h"

#include <commctrl.h>

namespace app {

namespace {

constexpr UINT_PTR kSubclassId = 0x7A11;
constexpr int kTipWidth = 480; // long values wrap

std::wstring CellText(HWND list, int item, int subItem)
{
    // Starts at 256 characters. A return that fills the buffer to size minus one may be cut short,
    // so the buffer grows fourfold and the read repeats. For a 300-character value, the first read
    // returns 255, which equals 256 - 1, so the buffer becomes 1024; the second read returns 300,
    // and the text is cut to 300.
    std::wstring text(256, L'\0');
    for (;;) {
        LVITEMW cell{};
        cell.iSubItem = subItem;
        cell.pszText = text.data();
        cell.cchTextMax = static_cast<int>(text.size());
        const int length = static_cast<int>(SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                                         reinterpret_cast<LPARAM>(&cell)));
        if (length < static_cast<int>(text.size()) - 1) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
        text.resize(text.size() * 4);
    }
}

TOOLINFOW Tool(HWND list)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND; // the list's hook relays the mouse to the tip
    tool.hwnd = list;
    // With TTF_IDISHWND, the tool id is the list's handle, so SetTip can name the same tool again
    // through Tool(list_).
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    return tool;
}

} // namespace

ValueCellTips::~ValueCellTips()
{
    if (list_ && IsWindow(list_))
        window::RemoveSubclass(list_, ListProc, kSubclassId);
    if (tip_ && IsWindow(tip_))
        DestroyWindow(tip_);
}

void ValueCellTips::Attach(HWND list)
{
    list_ = list;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(list, GA_ROOT),
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip_)
        return;
    TOOLINFOW tool = Tool(list);
    // The tool starts with empty text, and SetTip puts a cell's text in later.
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    window::SetSubclass(list, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK ValueCellTips::ListProc(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self)
{
    auto* tips = reinterpret_cast<ValueCellTips*>(self);
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
        if (message == WM_MOUSEMOVE)
            tips->PointerAt({static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
        if (tips->tip_) {
            MSG relayed{list, message, w, l, 0, {}};
            SendMessageW(tips->tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    switch (message) {
    case WM_MOUSELEAVE:
        // Forgetting the cell makes the next move into the same cell count as a change, so its
        // text is set again.
        tips->item_ = tips->subItem_ = -1;
        break;
    case WM_NCDESTROY:
        window::RemoveSubclass(list, ListProc, kSubclassId);
        // Clearing list_ stops the destructor from removing the subclass a second time.
        tips->list_ = nullptr;
        break;
    default:
        break;
    }
    return window::DefSubclass(list, message, w, l);
}

void ValueCellTips::PointerAt(POINT client)
{
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int item = static_cast<int>(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // If the pointer is on no item, subItem is -1 and the tip becomes empty.
    const int subItem = item >= 0 && (hit.flags & LVHT_ONITEM) ? hit.iSubItem : -1;
    if (item == item_ && subItem == subItem_)
        return;
    item_ = item;
    subItem_ = subItem;
    // Sub-item 0 is the first column, so only columns from 1 onward get a tip.
    SetTip(subItem >= 1 ? CellText(list_, item, subItem) : std::wstring());
}

void ValueCellTips::SetTip(const std::wstring& text)
{
    text_ = text;
    if (!tip_)
        return;
    // The tip of the cell left behind goes; the new cell's shows after the usual delay.
    SendMessageW(tip_, TTM_POP, 0, 0);
    TOOLINFOW tool = Tool(list_);
    tool.lpszText = const_cast<wchar_t*>(text_.c_str());
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace app
