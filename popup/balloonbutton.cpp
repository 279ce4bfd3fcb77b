/*
 * Builds and measures the balloon's image buttons. Creation hides the button, then sets font,
 * white face and caption between DelayDrawing(true) and DelayDrawing(false). A click is forwarded
 * to the parent by posting a message. The height comes from the caption font's measured line
 * height.
 */
#include "popup/balloonbutton.h"

#include <algorithm>

#include "platform/controls/gdi.h"

namespace popup {

namespace {
constexpr uint32_t kBalloonBack = 0x800000; // the balloon's navy
constexpr uint32_t kWhite = 0xFFFFFF;
} // namespace

std::unique_ptr<imagebutton::rbButtons_H> CreateBalloonButton(HWND parent, int id, const std::wstring& caption)
{
    controls::Ambient ambient;
    ambient.container = parent;
    ambient.backColor = kBalloonBack;
    ambient.font = controls::FontDesc{L"Tahoma", 8.25};
    auto button = imagebutton::rbButtons_H::CreateNew(ambient, RECT{0, 0, 57, 19}, id);
    if (!button)
        return nullptr;
    ShowWindow(button->hWnd(), SW_HIDE);
    button->DelayDrawing(true);
    button->Font(ambient.font);
    button->BackColor(kWhite);
    button->Caption(caption);
    button->DelayDrawing(false);
    HWND window = button->hWnd();
    // Captures the parent, id and HWND by value, so the handler reads nothing from the button
    // object when it posts.
    button->events.Click = [parent, id, window] {
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    };
    return button;
}

int BalloonButtonTextHeight(const imagebutton::rbButtons_H& button)
{
    HFONT font = controls::CreateFontFor(button.Font());
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW tm{};
    bool measured = false;
    // A failed font or DC skips the measurement. The old font is selected back before the DC is
    // deleted, and each object that was made is freed.
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        measured = GetTextMetricsW(dc, &tm) != 0;
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (font)
        DeleteObject(font);
    return measured ? static_cast<int>(tm.tmHeight) : 0;
}

int BalloonButtonHeight(const imagebutton::rbButtons_H& button, int layoutHeight)
{
    const int text = BalloonButtonTextHeight(button);
    if (text == 0)
        return layoutHeight;
    // The 9 is the 4 and 5 pixel caption margins; for example tmHeight 13 gives 22, taller than
    // the layout's 19. The button is never made shorter than layoutHeight.
    return std::max<int>(layoutHeight, text + 9);
}

} // namespace popup
