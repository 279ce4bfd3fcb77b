#include "pinboard/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/gdi.h"
#include "platform/controls/units.h"

namespace pinboard {

namespace {

constexpr BYTE kEastEuropeCharset = 238;

int Px(double value) { return static_cast<int>(std::lround(value)); }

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
    int left = Px(shape.left), top = Px(shape.top + dy);
    int right = left + Px(shape.width), bottom = top + Px(shape.height);
    if (shape.filled)
        Fill(dc, left, top, right, bottom, shape.fillColor);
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
    int x1 = Px(std::min(line.x1, line.x2)), x2 = Px(std::max(line.x1, line.x2));
    int y1 = Px(std::min(line.y1, line.y2) + dy), y2 = Px(std::max(line.y1, line.y2) + dy);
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
    HGDIOBJ old = SelectObject(dc, fonts.get(label.font()));
    SetTextColor(dc, controls::ResolveColour(label.look.foreColor));
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | (label.rightAlign ? DT_RIGHT : DT_LEFT);
    DrawTextW(dc, label.caption.c_str(), static_cast<int>(label.caption.size()), &box, format);
    SelectObject(dc, old);
}

} // namespace

FontCache::FontCache(int dpiY) : dpiY_(dpiY) {}

FontCache::~FontCache()
{
    for (auto& entry : fonts_)
        DeleteObject(entry.second);
}

HFONT FontCache::get(const FontKey& key)
{
    auto id = std::make_tuple(key.name, key.bold, key.italic, static_cast<int>(std::lround(key.points * 100)));
    auto found = fonts_.find(id);
    if (found != fonts_.end())
        return found->second;
    controls::FontDesc desc;
    desc.name = key.name;
    desc.size = key.points;
    desc.weight = key.bold ? 700 : 400;
    desc.italic = key.italic;
    desc.charset = kEastEuropeCharset;
    HFONT font = controls::CreateFontFor(desc, dpiY_);
    fonts_.emplace(id, font);
    return font;
}

GdiMeasurer::GdiMeasurer(FontCache& fonts) : fonts_(fonts), dc_(CreateCompatibleDC(nullptr)) {}

GdiMeasurer::~GdiMeasurer() { DeleteDC(dc_); }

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
    int last = static_cast<int>(std::floor((clientBottom - model.picFaves.top) / pitch)) + 1;
    return {std::max(first, 1), std::min(last, count)};
}

void PaintList(HDC dc, const RECT& client, const RECT& clip, const RowModel& model, FontCache& fonts)
{
    const Surface& surface = model.picFaves;
    Fill(dc, clip.left, clip.top, clip.right, clip.bottom, surface.backColor);
    if (!surface.visible)
        return;
    const double dy = surface.top;
    HRGN region = CreateRectRgn(client.left, client.top, client.left + Px(surface.width),
                                std::min<LONG>(client.bottom, Px(surface.top + surface.height)));
    SelectClipRgn(dc, region);
    auto [first, last] = VisibleRows(model, clip.top, clip.bottom);
    // Every highlight, then every title, lies behind the other parts of all rows (a later
    // row's behind an earlier one's), so join lines cover the borders between highlights.
    for (int i = last; i >= first; --i)
        DrawShape(dc, model.row(i).shpSelected, dy);
    for (int i = last; i >= first; --i)
        DrawLabel(dc, model.row(i).lblIme, dy, fonts);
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
    DrawShape(dc, model.shpSelBorderB, dy);
    if (model.pic1.visible)
        Fill(dc, 0, Px(model.pic1.top + dy), Px(surface.width), Px(model.pic1.top + dy) + 3,
             model.row(0).shpSelected.borderColor);
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
}

} // namespace pinboard
