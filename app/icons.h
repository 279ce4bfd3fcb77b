// The main window's two image lists, drawn at start: `ilsIcons` (the grid's fifteen
// pictures) and `ImageList1` (list images and the "on"/"off" switch pictures).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string_view>

namespace app {

namespace icon {
enum : int {
    Empty = 0,
    ClosedPadlock,
    OpenPadlock,
    Soldier,
    Computer,
    Warning,
    BlankPage,
    Flag,
    PaperClip,
    RedFlag,
    PaperClip2,
    MinusBox,
    PlusBox,
    TriangleUp,
    TriangleDown,
};
}

HIMAGELIST CreateGridIcons();   // ilsIcons
HIMAGELIST CreateListImages();  // ImageList1
// Index of a keyed picture of ImageList1 ("on", "off"); -1 for an unknown key.
int ListImageIndex(std::wstring_view key);

} // namespace app
