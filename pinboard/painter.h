// Drawing the list: the rows of the visible band, back to front as the row model orders
// them, into a buffer that is then copied to the window. Fonts are made once per face,
// weight and slant.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>

#include "pinboard/rowmodel.h"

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

// Paints the control's client area: its background, then the list surface's rows that
// fall inside `clip`, the queried-row frame and the drag marker.
void PaintList(HDC dc, const RECT& client, const RECT& clip, const RowModel& model, FontCache& fonts);

// The rows of the list surface that a band of the client area shows (first, last), or
// (1, 0) when none.
std::pair<int, int> VisibleRows(const RowModel& model, double clientTop, double clientBottom);

} // namespace pinboard
