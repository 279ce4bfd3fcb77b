/*
 * Builds the shared pieces of the small tool windows: Tahoma fonts from CreateFontW, static labels
 * coloured through SetControlColors over kBack, and image command buttons whose caption, style,
 * colours and click handler are all set before they are first drawn.
 */
#include "app/toolform.h"

#include "app/controls.h"
#include "platform/controls/site.h"

namespace app::toolform {

namespace {
const controls::FontDesc kButtonFont{L"Tahoma", 8.25};
} // namespace

HFONT CreateTextFont()
{
    // A negative height asks for the character height instead of the cell height, so -11 gives
    // glyphs 11 pixels tall.
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma");
}

HFONT CreateHeadingFont()
{
    return CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Tahoma");
}

HWND CreateLabel(HWND parent, const wchar_t* text, int left, int top, int width, int height, COLORREF colour,
                 HFONT font, DWORD style)
{
    HWND control = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, left, top, width,
                                   height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // FALSE leaves the label unredrawn here, so the font shows on its next paint.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetControlColors(control, colour, kBack);
    return control;
}

std::unique_ptr<imagebutton::rbButtons_H> CreateCommandButton(HWND container, const RECT& place, int id,
                                                              const wchar_t* caption, std::function<void()> onClick)
{
    controls::Ambient ambient;
    ambient.container = container;
    ambient.displayName = L"cmdMenu";
    ambient.backColor = kBack;
    ambient.font = kButtonFont;
    auto button = imagebutton::rbButtons_H::CreateNew(ambient, place, id);
    // A button that could not be made is handed back empty, so callers must test the pointer.
    if (!button)
        return button;
    // The setters run between DelayDrawing(true) and DelayDrawing(false), so the button draws with
    // all of them at once.
    button->DelayDrawing(true);
    button->Caption(caption);
    button->ButtonStyle(3);
    button->ShowFocusRect(false);
    button->BackColor(kButtonFace);
    button->HoverBackColor(kButtonHover);
    button->ForeColor(kText);
    button->events.Click = std::move(onClick);
    button->DelayDrawing(false);
    return button;
}

} // namespace app::toolform
