// A row of image buttons in their states.
#include "gallery/gallery.h"
#include "imagebutton/rbbuttons.h"
#include "platform/controls/ticks.h"

using imagebutton::rbButtons_H;

namespace {

controls::ManualTickSource g_ticks; // hover never times out on the page

void Build(gallery::PageHost& host)
{
    static controls::ScopedTickSource ticks(g_ticks);
    controls::Ambient ambient;
    ambient.container = host.window();
    ambient.displayName = L"rbButtons_H1";

    struct Spec {
        const wchar_t* caption;
        long mode;
        bool value;
    };
    const Spec specs[] = {
        {L"&Normal", 0, false}, {L"Focused", 0, false},  {L"Pressed", 0, false},      {L"Hover", 0, false},
        {L"Check on", 1, true}, {L"Option &A", 2, true}, {L"Option &B", 2, false},   {L"Disabled", 0, false},
        {L"Two||lines", 0, false}, {L"Embossed", 0, false}, {L"Engraved", 0, false}, {L"Themed", 0, false},
    };
    std::vector<rbButtons_H*> made;
    int i = 0;
    for (const auto& s : specs) {
        const int col = i % 4, row = i / 4;
        RECT r{12 + col * 112, 12 + row * 48, 12 + col * 112 + 100, 12 + row * 48 + 38};
        auto& b = host.keep(rbButtons_H::CreateNew(ambient, r, 100 + i));
        b.Caption(s.caption);
        b.Mode(s.mode);
        if (s.value)
            b.Value(true);
        made.push_back(&b);
        ++i;
    }
    made[7]->Enabled(false);
    made[9]->CaptionStyle(1);
    made[10]->CaptionStyle(2);
    made[11]->BackColor(0x400000);
    made[11]->ForeColor(0xFFFFFF);
    made[11]->Font(controls::FontDesc{L"Tahoma", 8.25, 700});
    made[3]->HoverBackColor(0xF0E0D0);

    host.afterShow([made] {
        made[1]->DisplayAsDefaultChanged(true);
        auto& pressed = made[2]->state();
        pressed.stateFlags |= imagebutton::kPressed | imagebutton::kCursorOver;
        pressed.pressedLook = true;
        made[2]->Refresh();
        HWND hover = made[3]->hWnd();
        rbButtons_H::SetWindowUnderCursorProbe([hover] { return hover; });
        SendMessageW(hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    });
}

gallery::Page page(L"imagebuttons", L"image buttons in their states", 460, 156, Build);

} // namespace
