/*
 * Reads and writes the colour texts of theme slots and keeps a colour editor's five text fields
 * (R, G, B, hex and long value) in step with one colour. A slot table gives each slot's value name
 * and default; ParseColourText accepts "&H" hex or a signed 32-bit decimal, and StoredColourText
 * writes a colour back as signed decimal. In ColourFields each write that changes a field calls
 * changed, which recomputes colour_ and rewrites the other fields; a write that leaves the text as
 * it was returns at once, and that is what ends the chain of updates. The swatch table and the
 * spectrum produce the colours offered for picking, packed with red in the low byte.
 */
#include "ui/themelogic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::theme {

namespace {

struct SlotInfo {
    const wchar_t* name;
    const wchar_t* defaultText;
    uint32_t defaultColour;
};

// Info indexes this table by the Slot value, so the rows must keep the order of the Slot
// enumerators.
constexpr SlotInfo kSlotInfo[] = {
    {L"backColor", L"&H400000", 0x400000},
    {L"texts", L"&H400000", 0x400000},
    {L"texts2", L"&HF7F7F7", 0xF7F7F7},
    {L"shapes", L"&HE0E0E0", 0xE0E0E0},
    {L"shapesbrdr", L"&H80000008", 0x80000008},
};

// No range check: slot must be one of the five listed enumerators.
const SlotInfo& Info(Slot slot) { return kSlotInfo[static_cast<int>(slot)]; }

std::wstring Trim(const std::wstring& text)
{
    // Only spaces and tabs are trimmed; text of nothing but those trims to empty.
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// A signed decimal whole number within `low` to `high`.
std::optional<int64_t> ParseWhole(const std::wstring& raw, int64_t low, int64_t high)
{
    const std::wstring text = Trim(raw);
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    if (at == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9')
            return std::nullopt;
        value = value * 10 + (text[at] - L'0');
        if (value > (int64_t{1} << 40)) // far out of any range asked for
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // The bounds are checked after the sign is applied, so " -12 " with bounds of -20 and 20 gives
    // -12.
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::wstring TwoHexDigits(int value)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    // Upper-case digits of the low byte, so 200 gives "C8".
    return {digits[value >> 4 & 0xF], digits[value & 0xF]};
}

} // namespace

const wchar_t* ValueName(Slot slot) { return Info(slot).name; }
const wchar_t* DefaultText(Slot slot) { return Info(slot).defaultText; }
uint32_t DefaultColour(Slot slot) { return Info(slot).defaultColour; }

std::optional<uint32_t> ParseColourText(const std::wstring& raw)
{
    const std::wstring text = Trim(raw);
    // "&H" or "&h" then 1 to 8 hex digits, which always fit 32 bits: "&HF7F7F7" gives 0xF7F7F7.
    if (text.size() >= 2 && text[0] == L'&' && (text[1] == L'H' || text[1] == L'h')) {
        const std::wstring digits = text.substr(2);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        uint32_t value = 0;
        for (wchar_t c : digits) {
            const int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value << 4 | static_cast<uint32_t>(d);
        }
        return value;
    }
    const auto whole = ParseWhole(text, INT32_MIN, INT32_MAX);
    if (!whole)
        return std::nullopt;
    // A negative decimal keeps its 32-bit pattern, so "-1" gives 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<int32_t>(*whole));
}

uint32_t ColourOrDefault(const std::wstring& text, Slot slot) { return ParseColourText(text).value_or(DefaultColour(slot)); }

// The inverse of the decimal path above: 0x80000008 is stored as "-2147483640".
std::wstring StoredColourText(uint32_t colour) { return std::to_wstring(static_cast<int32_t>(colour)); }

std::optional<Slot> EditorSlot(const std::wstring& listText)
{
    // slots is read at the same index as kEditorSlotNames, so the two lists must stay in the same
    // order.
    constexpr Slot slots[] = {Slot::texts, Slot::texts2, Slot::backColor, Slot::shapes, Slot::shapesbrdr};
    for (size_t i = 0; i < kEditorSlotNames.size(); ++i)
        if (listText == kEditorSlotNames[i])
            return slots[i];
    return std::nullopt;
}

// The colour fields.

const std::wstring& ColourFields::text(Field field) const { return texts_[static_cast<size_t>(field)]; }

void ColourFields::write(Field field, const std::wstring& text)
{
    std::wstring& held = texts_[static_cast<size_t>(field)];
    // This early return ends the chain of updates: a field that changed calls changed, which
    // writes the other fields, and those writes stop once the texts agree.
    if (held == text)
        return;
    held = text;
    changed(field);
}

void ColourFields::typed(Field field, const std::wstring& text) { write(field, text); }

void ColourFields::pick(uint32_t colour)
{
    // The long field is written first; each of these writes may run changed and rewrite the other
    // fields in turn.
    colour_ = colour;
    GetLongValue();
    GetRGBValue();
    GetHEXValue();
}

void ColourFields::GetRGBValue()
{
    const std::wstring r = std::to_wstring(colour_ & 0xFF);
    // For 0x400000, r = 0, g = 0 and b = 0x40 / 1 = 64.
    const std::wstring g = std::to_wstring((colour_ & 0xFF00) / 256);
    const std::wstring b = std::to_wstring((colour_ & 0xFF0000) / 65536);
    write(Field::R, r);
    write(Field::G, g);
    write(Field::B, b);
}

void ColourFields::GetLongValue() { write(Field::LongValue, StoredColourText(colour_)); }

void ColourFields::GetHEXValue()
{
    std::wstring hex;
    for (Field f : {Field::R, Field::G, Field::B}) {
        const auto value = ParseWhole(text(f), INT32_MIN, INT32_MAX);
        // If any of R, G or B is not a whole number, the hex field keeps its text.
        if (!value)
            return; // the hex field keeps its text
        // Out-of-range components are clamped, so 300 becomes FF and -5 becomes 00.
        hex += TwoHexDigits(static_cast<int>(std::clamp<int64_t>(*value, 0, 255)));
    }
    write(Field::HEXvalue, hex);
}

void ColourFields::changed(Field field)
{
    switch (field) {
    case Field::R:
    case Field::G:
    case Field::B: {
        const auto r = ParseWhole(text(Field::R), INT32_MIN, INT32_MAX);
        const auto g = ParseWhole(text(Field::G), INT32_MIN, INT32_MAX);
        const auto b = ParseWhole(text(Field::B), INT32_MIN, INT32_MAX);
        // If any component does not parse, colour_ keeps its value, but the long and hex fields
        // are still rewritten from it.
        if (r && g && b) {
            // Each component is limited to 0 to 255, so none borrows from its neighbour.
            const auto limit = [](int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)); };
            // R 300, G 16 and B 0 give 255 + 256 * 16 = 4351.
            colour_ = limit(*r) + 256 * limit(*g) + 65536 * limit(*b);
        }
        GetLongValue();
        GetHEXValue();
        break;
    }
    case Field::HEXvalue:
        GetLongValue();
        GetRGBValue();
        break;
    case Field::LongValue:
        // Text that does not parse leaves colour_ as it was; the RGB and hex fields are then
        // rewritten from it.
        if (const auto value = ParseColourText(text(Field::LongValue)))
            colour_ = *value;
        GetRGBValue();
        GetHEXValue();
        break;
    }
}

// Swatches.

namespace {
struct Cell {
    int index;
    int r, g, b;
};
// The index numbers let SwatchColour find a cell without its row and column.
constexpr Cell kSwatches[kSwatchRows][kSwatchColumns] = {
    {{0, 0, 0, 0}, {9, 128, 0, 0}, {14, 128, 64, 0}, {19, 128, 128, 0}, {24, 0, 128, 0}, {29, 0, 128, 128}, {34, 0, 0, 128}, {39, 128, 0, 128}},
    {{2, 128, 128, 128}, {8, 192, 0, 0}, {13, 192, 64, 0}, {18, 192, 192, 0}, {23, 0, 192, 0}, {28, 0, 192, 192}, {33, 0, 0, 192}, {38, 192, 0, 192}},
    {{3, 192, 192, 192}, {7, 255, 0, 0}, {12, 255, 128, 0}, {17, 255, 255, 0}, {22, 0, 255, 0}, {27, 0, 255, 255}, {32, 0, 0, 255}, {37, 255, 0, 255}},
    {{4, 224, 224, 224}, {6, 255, 128, 128}, {11, 255, 192, 128}, {16, 255, 255, 128}, {21, 128, 255, 128}, {26, 128, 255, 255}, {31, 128, 128, 255}, {36, 255, 128, 255}},
    {{5, 255, 255, 255}, {1, 255, 192, 192}, {10, 255, 224, 192}, {15, 255, 255, 192}, {20, 192, 255, 192}, {25, 192, 255, 255}, {30, 192, 192, 255}, {35, 255, 192, 255}},
};
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16; }
} // namespace

Swatch SwatchAt(int row, int column)
{
    // Out-of-range rows and columns are clamped, so the nearest edge cell is returned.
    const Cell& c = kSwatches[std::clamp(row, 0, kSwatchRows - 1)][std::clamp(column, 0, kSwatchColumns - 1)];
    return {c.index, Rgb(c.r, c.g, c.b)};
}

uint32_t SwatchColour(int index)
{
    for (const auto& row : kSwatches)
        for (const Cell& c : row)
            if (c.index == index)
                return Rgb(c.r, c.g, c.b);
    // An unknown index gives 0, the same colour as index 0.
    return 0;
}

// Spectrum.

uint32_t SpectrumPixel(int x, int y)
{
    x = std::clamp(x, 0, kSpectrumWidth - 1);
    y = std::clamp(y, 0, kSpectrumHeight - 1);
    // The full hue of the row: red, yellow, green, cyan, blue, magenta, back towards red.
    const double hue = 6.0 * y / kSpectrumHeight;
    const int sector = static_cast<int>(hue);
    const double f = hue - sector;
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = 1, g = f; break;
    case 1: r = 1 - f, g = 1; break;
    case 2: g = 1, b = f; break;
    case 3: g = 1 - f, b = 1; break;
    case 4: r = f, b = 1; break;
    default: r = 1, b = 1 - f; break;
    }
    // Black at the left edge, the full hue in the middle column, white at the right edge.
    const int middle = kSpectrumWidth / 2;
    const auto channel = [&](double c) {
        // Left of the middle column each channel scales from 0 up to the hue; right of it the
        // channel blends from the hue up to 1, so the last column is white.
        const double v = x <= middle ? c * x / middle : c + (1 - c) * (x - middle) / (kSpectrumWidth - 1 - middle);
        return static_cast<int>(std::lround(255 * v));
    };
    return Rgb(channel(r), channel(g), channel(b));
}

} // namespace ui::theme
