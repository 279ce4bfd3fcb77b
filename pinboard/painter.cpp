/*
 * Draws the row model with GDI: filled and framed boxes, lines drawn as thin fills, single-line
 * labels, the background picture and the skinned scroller, and it measures text for the model.
 * FontCache makes one HFONT per face, weight, slant and size, owns it until the cache is
 * destroyed, and is shared by PaintList and GdiMeasurer. RenderScrollImages copies the scroller's
 * sprites out of the skin sheet once into ScrollImages, which PaintScroller then blits on each
 * paint. PaintList first fills the control's background and picture, then clips to the list
 * surface and draws only the rows VisibleRows picks, each shifted down by the surface's top.
 */
#include "pinboard/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/controls/gdi.h"
#include "platform/controls/units.h"

namespace pinboard {

namespace {

// Equals the Windows EASTEUROPE_CHARSET value; every font the cache creates asks for it.
constexpr BYTE kEastEuropeCharset = 238;

// Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Px(double value) { return static_cast<int>(std::lround(value)); }

// An empty or inverted box draws nothing; a brush is made and deleted on each call.
void Fill(HDC dc, int left, int top, int right, int bottom, uint32_t colour)
{
    if (right <= left || bottom <= top)
        return;
    RECT box{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(controls::ResolveColour(colour));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void DrawShape(HDC dc, const Shape& shape, double dy)
{
    if (!shape.visible)
        return;
    // Right and bottom add the rounded size to the rounded corner, so a box keeps its width
    // wherever it falls: left 10.4, width 20.4 gives 10 to 30.
    int left = Px(shape.left), top = Px(shape.top + dy);
    int right = left + Px(shape.width), bottom = top + Px(shape.height);
    if (shape.filled)
        Fill(dc, left, top, right, bottom, shape.fillColor);
    // The frame is drawn after the fill, so it lies on the fill's outermost pixels.
    if (shape.bordered && right > left && bottom > top) {
        RECT box{left, top, right, bottom};
        HBRUSH brush = CreateSolidBrush(controls::ResolveColour(shape.borderColor));
        FrameRect(dc, &box, brush);
        DeleteObject(brush);
    }
}

void DrawLine(HDC dc, const Line& line, double dy)
{
    if (!line.visible)
        return;
    // Ends are sorted, so a line given in either direction draws the same.
    int x1 = Px(std::min(line.x1, line.x2)), x2 = Px(std::max(line.x1, line.x2));
    int y1 = Px(std::min(line.y1, line.y2) + dy), y2 = Px(std::max(line.y1, line.y2) + dy);
    // A line is a fill at least one pixel thick: x 5 to 50 at y 10 gives the box 5..50 by 10..11.
    Fill(dc, x1, y1, std::max(x2, x1 + 1), std::max(y2, y1 + 1), line.color);
}

// One line of text as it stands (no "&" shortcuts), clipped to its label.
void DrawLabel(HDC dc, const Label& label, double dy, FontCache& fonts)
{
    if (!label.visible)
        return;
    RECT box{Px(label.left), Px(label.top + dy), Px(label.left + label.width), Px(label.top + dy + label.height)};
    if (label.opaque)
        Fill(dc, box.left, box.top, box.right, box.bottom, label.backColor);
    if (label.caption.empty())
        return;
    // The font is selected only for this text and the previous one restored; the transparent mode
    // lets the fill or whatever lies below show between glyphs.
    HGDIOBJ old = SelectObject(dc, fonts.get(label.font()));
    SetTextColor(dc, controls::ResolveColour(label.look.foreColor));
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | (label.rightAlign ? DT_RIGHT : DT_LEFT);
    DrawTextW(dc, label.caption.c_str(), static_cast<int>(label.caption.size()), &box, format);
    SelectObject(dc, old);
}

// A 32-bit image of the given size, black until drawn on.
Bitmap NewImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return Bitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the image top-down, so its first row is the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

// One look of a sprite, or the sprite tiled down a strip.
Bitmap CopySprite(HDC sheet, const Sprite& sprite, bool pressed, bool strip)
{
    if (!sheet || sprite.width <= 0 || sprite.height <= 0)
        return Bitmap();
    // In a strip the loop makes kStripHeight / height + 1 copies, so the last may run past the
    // bottom and is cut off by the image: a 30-pixel sprite in a 1700-pixel strip gives 57 copies
    // reaching 1710. A single look runs the loop once.
    const int height = strip ? kStripHeight : sprite.height;
    Bitmap image = NewImage(sprite.width, height);
    if (!image)
        return image;
    HDC dc = CreateCompatibleDC(sheet);
    HGDIOBJ old = SelectObject(dc, image.get());
    const int x = pressed ? sprite.xd : sprite.x, y = pressed ? sprite.yd : sprite.y;
    for (int i = 0; i <= (strip ? kStripHeight / sprite.height : 0); ++i)
        BitBlt(dc, 0, i * sprite.height, sprite.width, sprite.height, sheet, x, y, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    return image;
}

// The picture scaled to `place`, moved down by dy.
void DrawPicture(HDC dc, HBITMAP picture, const RectF& place, double dy)
{
    BITMAP info{};
    // A bitmap's height is negative when stored top-down, hence the abs below; zero width or
    // height draws nothing.
    if (!GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    const int left = Px(place.left), top = Px(place.top + dy);
    const int right = Px(place.left + place.width), bottom = Px(place.top + dy + place.height);
    // COLORONCOLOR drops rows and columns rather than blending them when the picture is shrunk;
    // the caller's mode is put back afterwards.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, left, top, right - left, bottom - top, source, 0, 0, info.bmWidth, std::abs(info.bmHeight),
               SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    SelectObject(source, old);
    DeleteDC(source);
}

// Copies the whole image at its own size and leaves clipping to the caller; `source` is the
// caller's DC, reused across calls and deleted by the caller.
void DrawImage(HDC dc, HDC source, const Bitmap& image, int x, int y)
{
    if (!image)
        return;
    BITMAP info{};
    GetObjectW(image.get(), sizeof info, &info);
    HGDIOBJ old = SelectObject(source, image.get());
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
}

} // namespace

// Each look is copied on its own, so a sprite without a size empties only its own image.
void RenderScrollImages(HDC sheet, const ScrollSkin& skin, ScrollImages& images)
{
    images.track = CopySprite(sheet, skin.track, false, true);
    images.body = CopySprite(sheet, skin.thumbBody, false, true);
    images.bodyPressed = CopySprite(sheet, skin.thumbBody, true, true);
    images.capTop = CopySprite(sheet, skin.thumbTop, false, false);
    images.capTopPressed = CopySprite(sheet, skin.thumbTop, true, false);
    images.capBottom = CopySprite(sheet, skin.thumbBottom, false, false);
    images.capBottomPressed = CopySprite(sheet, skin.thumbBottom, true, false);
    images.up = CopySprite(sheet, skin.up, false, false);
    images.upPressed = CopySprite(sheet, skin.up, true, false);
    images.down = CopySprite(sheet, skin.down, false, false);
    images.downPressed = CopySprite(sheet, skin.down, true, false);
}

void PaintScroller(HDC dc, const RowModel& model, const ScrollImages& images)
{
    const Scroller& s = model.scroller;
    const Box& panel = s.picScroll;
    if (!panel.visible)
        return;
    const int px = Px(panel.left), py = Px(panel.top);
    // SaveDC and RestoreDC undo the nested clips: panel, then track, then thumb, each narrowing
    // the last, so the tall body strip shows only as high as the thumb.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, px, py, px + Px(panel.width), py + Px(panel.height));
    // The panel's backing takes the list surface's colour.
    Fill(dc, px, py, px + Px(panel.width), py + Px(panel.height), model.picFaves.backColor);
    HDC source = CreateCompatibleDC(dc);
    if (s.PicGor.visible)
        DrawImage(dc, source, s.gorPressed ? images.upPressed : images.up, px + Px(s.PicGor.left),
                  py + Px(s.PicGor.top));
    if (s.PicDol.visible)
        DrawImage(dc, source, s.dolPressed ? images.downPressed : images.down, px + Px(s.PicDol.left),
                  py + Px(s.PicDol.top));
    const Box& track = s.PicPoljeDrsnika;
    if (track.visible) {
        const int tx = px + Px(track.left), ty = py + Px(track.top);
        IntersectClipRect(dc, tx, ty, tx + Px(track.width), ty + Px(track.height));
        DrawImage(dc, source, images.track, tx, ty);
        const Box& thumb = s.PicDrsnik;
        if (thumb.visible) {
            const int x = tx + Px(thumb.left), y = ty + Px(thumb.top);
            IntersectClipRect(dc, x, y, x + Px(thumb.width), y + Px(thumb.height));
            const bool pressed = s.drsnikPressed;
            DrawImage(dc, source, pressed ? images.bodyPressed : images.body, x, y);
            // The top cap lies over the body's top; the bottom cap goes down by capBottomTop.
            DrawImage(dc, source, pressed ? images.capTopPressed : images.capTop, x, y);
            DrawImage(dc, source, pressed ? images.capBottomPressed : images.capBottom, x, y + Px(s.capBottomTop));
        }
    }
    DeleteDC(source);
    RestoreDC(dc, saved);
}

FontCache::FontCache(int dpiY) : dpiY_(dpiY) {}

FontCache::~FontCache()
{
    for (auto& entry : fonts_)
        DeleteObject(entry.second);
}

HFONT FontCache::get(const FontKey& key)
{
    // Sizes are keyed in hundredths of a point, so 9.0 and 9.004 share one font.
    auto id = std::make_tuple(key.name, key.bold, key.italic, static_cast<int>(std::lround(key.points * 100)));
    auto found = fonts_.find(id);
    if (found != fonts_.end())
        return found->second;
    controls::FontDesc desc;
    desc.name = key.name;
    desc.size = key.points;
    // 700 and 400 are the usual bold and normal weights.
    desc.weight = key.bold ? 700 : 400;
    desc.italic = key.italic;
    desc.charset = kEastEuropeCharset;
    HFONT font = controls::CreateFontFor(desc, dpiY_);
    fonts_.emplace(id, font);
    return font;
}

// A memory DC is used only for measuring; the cache is held by reference and must outlive the
// measurer.
GdiMeasurer::GdiMeasurer(FontCache& fonts) : fonts_(fonts), dc_(CreateCompatibleDC(nullptr)) {}

GdiMeasurer::~GdiMeasurer() { DeleteDC(dc_); }

// Returns the width in pixels of the font's glyphs; empty text returns 0 without touching the DC.
double GdiMeasurer::TextWidth(std::wstring_view text, const FontKey& font)
{
    if (text.empty())
        return 0;
    HGDIOBJ old = SelectObject(dc_, fonts_.get(font));
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc_, old);
    return size.cx;
}

std::pair<int, int> VisibleRows(const RowModel& model, double clientTop, double clientBottom)
{
    const int count = model.ListCount();
    if (count == 0 || !model.picFaves.visible)
        return {1, 0};
    const double pitch = model.Pitch();
    // A row's highlight reaches one pixel into the next row.
    int first = static_cast<int>(std::floor((clientTop - model.picFaves.top - 1) / pitch)) + 1;
    // Row i spans top + (i-1)*pitch to top + i*pitch. With top 0 and pitch 20, a band 40 to 100
    // gives first floor(39/20)+1 = 2, so row 2 is kept for its highlight reaching pixel 40, and
    // last floor(100/20)+1 = 6.
    int last = static_cast<int>(std::floor((clientBottom - model.picFaves.top) / pitch)) + 1;
    // Clamped to 1..count; a band above or below the list gives first > last, which callers' loops
    // skip.
    return {std::max(first, 1), std::min(last, count)};
}

void PaintList(HDC dc, const RECT& client, const RECT& clip, const RowModel& model, FontCache& fonts,
               HBITMAP picture)
{
    const Surface& surface = model.picFaves;
    // The whole clip first takes the control's own colour, which shows wherever the list surface
    // does not reach.
    Fill(dc, clip.left, clip.top, clip.right, clip.bottom, model.ControlBackColor());
    if (picture) {
        if (auto place = model.ControlPictureRect())
            DrawPicture(dc, picture, *place, 0);
    }
    if (!surface.visible)
        return;
    const double dy = surface.top;
    // The list's clip runs from the surface's top to its bottom, kept inside the client area, and
    // is as wide as the surface.
    HRGN region = CreateRectRgn(client.left, std::max<LONG>(client.top, Px(surface.top)),
                                client.left + Px(surface.width),
                                std::min<LONG>(client.bottom, Px(surface.top + surface.height)));
    SelectClipRgn(dc, region);
    // The list surface: its own background and picture, scrolling with it.
    Fill(dc, clip.left, clip.top, clip.right, clip.bottom, surface.backColor);
    if (picture) {
        if (auto place = model.ListPictureRect())
            DrawPicture(dc, picture, *place, dy);
    }
    auto [first, last] = VisibleRows(model, clip.top, clip.bottom);
    // Every highlight, then every title, lies behind the other parts of all rows (a later
    // row's behind an earlier one's), so join lines cover the borders between highlights.
    for (int i = last; i >= first; --i)
        DrawShape(dc, model.row(i).shpSelected, dy);
    for (int i = last; i >= first; --i)
        DrawLabel(dc, model.row(i).lblIme, dy, fonts);
    // The other parts go first to last, so a later row's parts lie over an earlier one's.
    for (int i = first; i <= last; ++i) {
        const Row& row = model.row(i);
        DrawLine(dc, row.line1, dy);
        DrawLine(dc, row.line2, dy);
        DrawLine(dc, row.lineUp1, dy);
        DrawLabel(dc, row.lblSpot, dy, fonts);
        DrawShape(dc, row.shpSelBorder, dy);
        DrawLabel(dc, row.lblBorder, dy, fonts);
        DrawLabel(dc, row.lblItem, dy, fonts);
    }
    // The queried-row frame is drawn once, after all rows, so it lies over them.
    DrawShape(dc, model.shpSelBorderB, dy);
    if (model.pic1.visible)
        Fill(dc, 0, Px(model.pic1.top + dy), Px(surface.width), Px(model.pic1.top + dy) + 3,
             model.row(0).shpSelected.borderColor);
    // The clip is removed before the region is deleted; the DC holds its own copy of the region.
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
}

} // namespace pinboard
