// Image buttons: the eight styles in their states, the shapes, pictures and gradients.
#include <cmath>

#include "gallery/gallery.h"
#include "imagebutton/rbbuttons.h"
#include "platform/controls/ticks.h"

using imagebutton::rbButtons_H;

namespace {

// The tick source lives for the whole program, because the scoped installer in Build is a
// function-local static that refers to it.
controls::ManualTickSource g_ticks; // hover never times out on the page

// A 32 x 32 picture on a white key colour: a blue disc with a red square over it.
imagebutton::PictureRef Glyph()
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    // A negative height makes the DIB top-down, so row y of px is row y of the picture, one
    // uint32_t per pixel.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t c = 0xFFFFFF; // 0x00RRGGBB in the DIB
            // The disc is centred at 14.5,14.5 with radius 13. The square from 16 to 29 overlaps
            // the disc's lower right quarter and wins there, because it is tested second.
            if (std::hypot(x - 14.5, y - 14.5) < 13)
                c = 0x2050B0;
            if (x >= 16 && x < 30 && y >= 16 && y < 30)
                c = 0xC03020;
            px[y * 32 + x] = c;
        }
    return imagebutton::rbPicture::FromBitmap(bitmap);
}

void Build(gallery::PageHost& host)
{
    // This is static so the tick source is installed once and stays in place after Build returns,
    // while the buttons go on using it.
    static controls::ScopedTickSource ticks(g_ticks);
    controls::Ambient ambient;
    ambient.container = host.window();
    ambient.displayName = L"rbButtons_H1";
    ambient.backColor = 0x8000000F;

    // Holds the state flags and look to force onto a button after showing. It keeps raw pointers
    // that stay valid because host.keep owns the buttons until release.
    struct Later {
        rbButtons_H* button;
        uint16_t flags;
        bool held, hover;
    };
    std::vector<Later> later;
    auto make = [&](int x, int y, int w, int h, const std::wstring& caption) -> rbButtons_H& {
        // The id counter is static, so ids run from 100 upward, one per button in creation order.
        static int id = 100;
        auto& b = host.keep(rbButtons_H::CreateNew(ambient, RECT{x, y, x + w, y + h}, id++));
        // Each button starts with drawing delayed while its properties are set. Every caller below
        // turns drawing back on once it has configured its button.
        b.DelayDrawing(true);
        b.Caption(caption);
        return b;
    };

    // One row per style: normal, focus look, pressed, hover, check box on, disabled.
    const wchar_t* states[] = {L"Normal", L"Focus", L"Pressed", L"Hover", L"On", L"Disabled"};
    for (long style = 0; style < 8; ++style) {
        // Rows sit 32 pixels apart for 26-pixel buttons, and columns sit 92 apart for 86-pixel
        // buttons. For example, the style 7 row starts at 8 + 7 × 32 = 232.
        const int y = 8 + static_cast<int>(style) * 32;
        for (int s = 0; s < 6; ++s) {
            // Column 0 shows the style number instead of its state name, so states[0] is never
            // read.
            std::wstring caption = s == 0 ? L"Style " + std::to_wstring(style) : states[s];
            rbButtons_H& b = make(8 + s * 92, y, 86, 26, caption);
            b.ButtonStyle(style);
            if (s == 4) {
                b.Mode(1);
                b.Value(true);
            }
            if (s == 5)
                b.Enabled(false);
            b.DelayDrawing(false);
            // The focus, pressed and hover columns are not set here. They are queued for the
            // after-show step, which writes their state flags directly.
            if (s == 1)
                later.push_back({&b, imagebutton::kFocusLook, false, false});
            if (s == 2)
                later.push_back({&b, imagebutton::kPressed | imagebutton::kCursorOver, true, false});
            if (s == 3)
                later.push_back({&b, imagebutton::kCursorOver, false, true});
        }
    }

    // Shapes: left, right and both diagonals, three ellipses; the ellipse of style 2 focused.
    const int shapesY = 8 + 8 * 32 + 6;
    const struct {
        long shape, style;
        const wchar_t* caption;
    } shapes[] = {{1, 0, L"Left"}, {2, 7, L"Right"}, {3, 2, L"Both"}, {4, 0, L"Ellipse"}, {6, 1, L""}, {4, 2, L"Blue"}};
    // shapesY is 8 + 256 + 6 = 270, which clears the last style row ending at 232 + 26 = 258.
    for (int i = 0; i < 6; ++i) {
        rbButtons_H& b = make(8 + i * 92, shapesY, 86, 30, shapes[i].caption);
        b.ButtonStyle(shapes[i].style);
        b.DelayDrawing(false); // a shape set while drawing waits gets its region at the next resize
        b.ButtonShape(shapes[i].shape);
        if (i == 5)
            later.push_back({&b, imagebutton::kFocusLook, false, false});
    }

    // Pictures and gradients.
    const int picturesY = shapesY + 40;
    // One picture is shared by four buttons below.
    const auto glyph = Glyph();
    rbButtons_H& left = make(8, picturesY, 120, 40, L"Picture");
    left.Picture(glyph);
    left.PictureSize(1);
    left.PictureAlign(1);
    left.DelayDrawing(false);
    rbButtons_H& off = make(136, picturesY, 120, 40, L"Disabled");
    off.Picture(glyph);
    off.PictureSize(1);
    off.PictureAlign(1);
    off.Enabled(false);
    off.DelayDrawing(false);
    rbButtons_H& fit = make(264, picturesY, 48, 40, L"");
    fit.Picture(glyph);
    fit.PictureSize(4);
    fit.DelayDrawing(false);
    rbButtons_H& icon = make(320, picturesY, 48, 40, L"");
    // CopyIcon gives the button its own copy of the shared system icon.
    icon.Picture(imagebutton::rbPicture::FromIcon(CopyIcon(LoadIconW(nullptr, IDI_INFORMATION))));
    icon.PictureAlign(4);
    icon.PictureSize(2);
    icon.DelayDrawing(false);
    rbButtons_H& shaped = make(376, picturesY, 40, 40, L"");
    shaped.Picture(glyph);
    shaped.DelayDrawing(false);
    // As in the shapes row, the shape is set only after drawing is back on.
    shaped.ButtonShape(8);
    rbButtons_H& shaped7 = make(424, picturesY, 40, 40, L"");
    shaped7.Picture(glyph);
    shaped7.DelayDrawing(false);
    shaped7.ButtonShape(7);
    rbButtons_H& gradient = make(472, picturesY, 86, 40, L"Gradient");
    gradient.ButtonStyle(7);
    gradient.BackColor(0x804000);
    gradient.GradientColor(0xF0C080);
    gradient.GradientMode(3);
    gradient.ForeColor(0xFFFFFF);
    gradient.DelayDrawing(false);

    // Dark faces as the main window draws them: styles 0, 3 and 4, enabled and disabled;
    // then the main window's looks: tabs in style 7 (one down), command buttons in style 3.
    const int darkY = picturesY + 48;
    const long darkStyles[] = {0, 0, 3, 3, 4, 4};
    // The entries come in pairs of the same style. i % 2 disables the second of each pair and also
    // picks its caption.
    for (int i = 0; i < 6; ++i) {
        rbButtons_H& b = make(8 + i * 92, darkY, 86, 26, i % 2 ? L"Rcon" : L"Join");
        b.BackColor(RGB(30, 40, 82));
        b.ForeColor(0xF7F7F7);
        b.ButtonStyle(darkStyles[i]);
        if (i % 2)
            b.Enabled(false);
        b.DelayDrawing(false);
    }
    const int mainY = darkY + 32;
    const wchar_t* mainCaptions[] = {L"Servers", L"Players", L"Query", L"Launch", L"Rcon"};
    for (int i = 0; i < 5; ++i) {
        rbButtons_H& b = make(8 + i * 92, mainY, 86, 26, mainCaptions[i]);
        const bool tab = i < 2;
        b.Font(controls::FontDesc{L"Tahoma", 8.25, tab ? 700 : 400});
        b.ButtonStyle(tab ? 7 : 3);
        // Only the first tab is on, with the lighter back colour and gold text. The command
        // buttons get the dark face, and only the last one (i == 4) is disabled.
        b.BackColor(tab ? (i == 0 ? RGB(40, 84, 164) : RGB(18, 24, 52)) : RGB(30, 40, 82));
        b.ForeColor(i == 0 ? RGB(255, 196, 64) : RGB(247, 247, 247));
        if (tab) {
            b.Mode(1);
            b.Value(i == 0);
        }
        if (i == 4)
            b.Enabled(false);
        b.DelayDrawing(false);
    }

    // Runs after the page is shown. For each queued button it ORs the flags into the button's
    // state, sets the pressed look and hover tracking, and redraws it. The lambda holds its own
    // copy of later, since the local vector is gone by then.
    host.afterShow([later] {
        for (const Later& l : later) {
            auto& s = l.button->state();
            s.stateFlags |= l.flags;
            s.pressedLook = l.held;
            s.hoverTracking = l.hover;
            l.button->Refresh();
        }
    });
}

// The 564-pixel client width fits six columns: 8 + 5 × 92 + 86 = 554.
gallery::Page page(L"imagebuttons", L"image buttons: styles, states, shapes and pictures", 564, 452, Build);

} // namespace
