// Tool tips over a report list's value cells: resting the pointer on a cell of any column
// but the first shows the cell's whole text, so a value its column cuts can still be read.
#pragma once

#include <windows.h>

#include <string>

namespace app {

class ValueCellTips {
public:
    ValueCellTips() = default;
    ~ValueCellTips();
    ValueCellTips(const ValueCellTips&) = delete;
    ValueCellTips& operator=(const ValueCellTips&) = delete;

    // Watches the list's pointer moves; the tip window is owned by the list's top window.
    void Attach(HWND list);

    HWND tipWindow() const { return tip_; }
    // What the tip shows now (empty: no tip), as set by the last pointer move.
    const std::wstring& text() const { return text_; }

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR self);
    void PointerAt(POINT client);
    void SetTip(const std::wstring& text);

    HWND list_ = nullptr;
    HWND tip_ = nullptr;
    int item_ = -1, subItem_ = -1;
    std::wstring text_;
};

} // namespace app
