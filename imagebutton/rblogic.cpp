#include "imagebutton/rblogic.h"

#include <algorithm>

namespace imagebutton {

using controls::Colour;
using controls::PropertyBag;

std::wstring CaptionLines(const std::wstring& caption)
{
    std::wstring out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'|' && i + 1 < caption.size() && caption[i + 1] == L'|') {
            out += L"\r\n";
            ++i;
        } else
            out += caption[i];
    }
    return out;
}

std::wstring CaptionWindowText(const std::wstring& caption)
{
    std::wstring out = CaptionLines(caption);
    std::wstring text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == L'\r' && i + 1 < out.size() && out[i + 1] == L'\n') {
            text += L' ';
            ++i;
        } else
            text += out[i];
    }
    return text;
}

std::optional<wchar_t> FindAccessKey(const std::wstring& caption)
{
    std::optional<wchar_t> key;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == L'&') {
            ++i; // a literal ampersand
            continue;
        }
        wchar_t c = i + 1 < caption.size() ? caption[i + 1] : L'\0';
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        key = c;
    }
    return key;
}

LayoutResult CalcLayout(const LayoutInput& in, const MeasureCaption& measure, const ScaleToFit& scale)
{
    const int32_t sw = in.width, sh = in.height;
    int32_t l = 0, x = sw, w = in.rightEdge;
    switch (in.shape) {
    case 1:
        l = in.leftInset - in.leftInset / 3 + 3;
        x = sw;
        w = sw - l;
        break;
    case 2:
        x = w = (sw - in.rightEdge) / 3 + in.rightEdge;
        break;
    case 3:
        l = in.leftInset - in.leftInset / 3 + 3;
        x = (sw - in.rightEdge) / 3 + in.rightEdge;
        w = x - l;
        break;
    case 7:
    case 8:
        l = 3;
        x = w = in.rightEdge - 3;
        break;
    default:
        break;
    }

    const int32_t size = in.imageSize == 0 ? 16 : in.imageSize;
    const bool hasPicture = in.pictureWidth + in.pictureHeight > 0;
    int32_t ls = 0, rs = 0, ts = 0, bs = 0;
    if (hasPicture && size <= 32) {
        switch (in.pictureAlign) {
        case 0:
        case 1:
            ls = size;
            break;
        case 2:
        case 3:
            rs = size;
            break;
        case 4:
            ts = size;
            break;
        case 5:
            bs = size;
            break;
        default:
            break;
        }
    }

    int32_t tw = 0, th = 0;
    if (in.hasCaption && measure) {
        measure(w - 8 - (ls + rs), sh - 8 - (ts + bs), tw, th);
        if (in.captionStyle != 0) {
            tw += 2;
            th += 2;
        }
    }

    int32_t dx;
    if (in.captionAlign == 0)
        dx = l + 4 + ls + (ls > 0 ? 4 : 0);
    else if (in.captionAlign == 1)
        dx = x - rs - 4 - tw - (rs > 0 ? 4 : 0);
    else if (ls > 0 && in.pictureAlign == 1)
        dx = ls + l + (w - (tw + ls + 4)) / 2 + 4;
    else if (rs > 0 && in.pictureAlign == 3)
        dx = l + (w - (tw + rs + 4)) / 2;
    else
        dx = ls + l + (w - ls - rs - tw) / 2;
    Rect caption{dx, 0, dx + tw, th};
    Rect image;

    auto moveCaptionDown = [&](int32_t dy) {
        caption.top += dy;
        caption.bottom += dy;
    };
    if (!hasPicture) {
        moveCaptionDown((sh - th) / 2);
    } else {
        switch (in.pictureAlign) {
        case 4: {
            const int32_t v = (sh - (th + ts)) / 2;
            image.top = v;
            moveCaptionDown(v + ts + 2);
            image.left = l + (w - size) / 2;
            break;
        }
        case 5: {
            const int32_t v = (sh - (th + bs)) / 2;
            image.top = v + th + 4;
            moveCaptionDown(v + 2);
            image.left = l + (w - size) / 2;
            break;
        }
        default:
            if (in.pictureAlign == 1)
                image.left = in.hasCaption ? caption.left - 4 - ls : l + 4;
            else if (in.pictureAlign == 2)
                image.left = x - 4 - rs;
            else if (in.pictureAlign == 3)
                image.left = in.hasCaption ? caption.right + 4 : x - 4 - rs;
            else
                image.left = l + 4;
            moveCaptionDown((sh - th) / 2);
            image.top = (sh - size) / 2;
            break;
        }
        image.right = image.left + size;
        image.bottom = image.top + size;
    }

    auto limit = [&](Rect& r) {
        r.top = std::max(r.top, 4);
        r.left = std::max(r.left, l + 4);
        r.right = std::min(r.right, x - 4);
        r.bottom = std::min(r.bottom, sh - 5);
    };
    limit(caption);

    LayoutResult result;
    if (size <= 32) {
        limit(image);
    } else if (size == 40) {
        image = in.shape == 6 ? Rect{1, 1, sw - 1, sh - 1} : Rect{3, 3, sw - 3, sh - 3};
        result.rebuildImage = true;
    } else if (in.shape == 7 || in.shape == 8) {
        image = Rect{0, 0, sw, sh};
    } else if (hasPicture) {
        int32_t pw = in.pictureWidth, ph = in.pictureHeight;
        if (scale)
            scale(w - 12, sh - 12, pw, ph);
        image.left = l + (w - pw) / 2;
        image.top = (sh - ph) / 2;
        image.right = image.left + pw;
        image.bottom = image.top + ph;
        result.rebuildImage = true;
    }
    result.caption = caption;
    result.image = image;
    return result;
}

std::array<Point, 16> EdgePoints(int32_t shape, int32_t sw, int32_t sh, int32_t a, int32_t b)
{
    const int32_t sL = (shape == 1 || shape == 3) ? 1 : 0;
    const int32_t sR = (shape == 2 || shape == 3) ? 1 : 0;
    std::array<Point, 16> p;
    p[0] = {a + 2 - 4 * sL, sh - 3};
    p[1] = {2 + 2 * sL, 2};
    p[2] = {b + 3 * sR - 3, 2};
    p[3] = {sw - 3 - 3 * sR, sh - 3};
    p[4] = {a + 1 - 4 * sL, sh - 3};
    const Point shift[5] = {{sL - 1, 1}, {-sL - 1, -1}, {1 - sR, -1}, {sR + 1, 1}, {-1, 1}};
    for (int i = 0; i < 5; ++i)
        p[5 + i] = {p[i].x + shift[i].x, p[i].y + shift[i].y};
    p[10] = {a - sL, sh - 1 + sL};
    p[11] = {0, 0};
    p[12] = {b + sR - 1, 0};
    p[13] = {sw - 1, sh - 1 + sR};
    p[14] = {a - 2 * sL - 1, sh - 1};
    p[15] = {sw - 1, sh - 1};
    return p;
}

void SaveSettings(const StoredSettings& s, PropertyBag& bag)
{
    bag.write(L"Caption", s.caption, L"");
    bag.write(L"CapAlign", s.captionAlign, int32_t{2});
    bag.write(L"BackStyle", s.buttonStyle, int32_t{0});
    bag.write(L"Shape", s.buttonShape, int32_t{0});
    bag.write(L"Font", s.font);
    bag.write(L"cFore", Colour{s.foreColor}, Colour{0x80000012});
    bag.write(L"cFHover", Colour{s.hoverForeColor}, Colour{0x80000012});
    bag.write(L"cBhover", Colour{s.hoverBackColor}, Colour{s.backColor});
    bag.write(L"Focus", s.showFocusRect, true);
    bag.write(L"LockHover", s.hoverColorLocks, int32_t{0});
    bag.write(L"cGradient", Colour{s.gradientColor}, Colour{0x8000000F});
    bag.write(L"Gradient", s.gradientMode, int32_t{0});
    bag.write(L"CapStyle", s.captionStyle, int32_t{0});
    bag.write(L"Mode", s.mode);
    bag.write(L"Value", s.value);
    bag.write(L"CustomClick", s.customClick, int32_t{0});
    bag.write(L"ImgAlign", s.pictureAlign, int32_t{0});
    bag.write(L"Image", s.picture, L"");
    bag.write(L"ImgSize", s.imageSize, int32_t{16});
    bag.write(L"Enabled", s.enabled, true);
    bag.write(L"cBack", Colour{s.backColor});
    bag.write(L"mPointer", s.mousePointer, int32_t{0});
    bag.write(L"mIcon", s.mouseIcon, L"");
}

StoredSettings LoadSettings(const PropertyBag& bag, const controls::FontDesc& containerFont, uint32_t containerBack)
{
    StoredSettings s;
    s.caption = bag.readText(L"Caption", L"");
    s.captionAlign = bag.readLong(L"CapAlign", 2);
    s.buttonStyle = bag.readLong(L"BackStyle", 0);
    s.buttonShape = bag.readLong(L"Shape", 0);
    s.gradientMode = bag.readLong(L"Gradient", 0);
    s.gradientColor = bag.readColour(L"cGradient", 0x8000000F);
    s.foreColor = bag.readColour(L"cFore", 0x80000012);
    s.font = bag.readFont(L"Font", containerFont);
    s.showFocusRect = bag.readBool(L"Focus", true);
    s.mode = bag.readLong(L"Mode", 0);
    s.value = bag.readBool(L"Value", false);
    s.customClick = bag.readLong(L"CustomClick", 0);
    s.picture = bag.readText(L"Image", L"");
    s.imageSize = bag.readLong(L"ImgSize", 16);
    s.pictureAlign = bag.readLong(L"ImgAlign", 0);
    s.hoverForeColor = bag.readColour(L"cFHover", 0x80000012);
    s.enabled = bag.readBool(L"Enabled", true);
    s.backColor = bag.readColour(L"cBack", containerBack);
    s.hoverBackColor = bag.readColour(L"cBHover", s.backColor);
    s.hoverColorLocks = bag.readLong(L"LockHover", 0);
    s.captionStyle = bag.readLong(L"CapStyle", 0);
    s.mouseIcon = bag.readText(L"mIcon", L"");
    s.mousePointer = bag.readLong(L"mPointer", 0);
    return s;
}

} // namespace imagebutton
