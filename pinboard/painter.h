// Drawing the list: the rows of the visible band, back to front as the row model orders
// them, into a buffer that is then copied to the window. Fonts are made once per face,
// weight and slant.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>

#include "pinboard/rowmodel.h"
#include "platform/window/handles.h"

namespace pinboard {

class FontCache {
public:
    explicit FontCache(int dpiY);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    HFONT get(const FontKey& key);

private:
    int dpiY_;
    std::map<std::tuple<std::wstring, bool, bool, int>, HFONT> fonts_;
};

// Text widths with the real fonts.
class GdiMeasurer : public TextMeasurer {
public:
    explicit GdiMeasurer(FontCache& fonts);
    ~GdiMeasurer() override;
    GdiMeasurer(const GdiMeasurer&) = delete;
    GdiMeasurer& operator=(const GdiMeasurer&) = delete;
    double TextWidth(std::wstring_view text, const FontKey& font) override;

private:
    FontCache& fonts_;
    HDC dc_;
};

using Bitmap = winhandle::Owned<HBITMAP, winhandle::DeleteGdiObject>;

// The scroller's looks, copied once from the host's skin sheet: the track and the thumb's
// body as strips 1700 pixels tall, the caps and arrows in both looks.
struct ScrollImages {
    Bitmap track;
    Bitmap body, bodyPressed;
    Bitmap capTop, capTopPressed;
    Bitmap capBottom, capBottomPressed;
    Bitmap up, upPressed;
    Bitmap down, downPressed;
};

// Copies the sprites out of `sheet` (any device context holding the sheet). A sprite
// without a size, or no sheet, leaves its image empty, and an empty image draws nothing.
void RenderScrollImages(HDC sheet, const ScrollSkin& skin, ScrollImages& images);

// Paints the scroller over the client area when it is shown.
void PaintScroller(HDC dc, const RowModel& model, const ScrollImages& images);

// Paints the control's client area: its background and background picture, then the list
// surface with its own background, picture and the rows that fall inside `clip`, the
// queried-row frame and the drag marker. `picture` is the background picture (or null).
void PaintList(HDC dc, const RECT& client, const RECT& clip, const RowModel& model, FontCache& fonts,
               HBITMAP picture = nullptr);

// The rows of the list surface that a band of the client area shows (first, last), or
// (1, 0) when none.
std::pair<int, int> VisibleRows(const RowModel& model, double clientTop, double clientBottom);

} // namespace pinboard
