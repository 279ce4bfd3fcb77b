// The colour theme's rules, apart from any window: the five theme slots with their stored
// names and defaults, the stored texts ("&H" hexadecimal or signed decimal), and the theme
// editor's colour fields, swatches and spectrum. Colours are 0x00BBGGRR; &H800000nn names
// system colour nn. No window-system header here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ui::theme {

// The five slots in the order the theme is read and applied.
enum class Slot { backColor, texts, texts2, shapes, shapesbrdr };
inline constexpr std::array<Slot, 5> kSlots = {Slot::backColor, Slot::texts, Slot::texts2, Slot::shapes, Slot::shapesbrdr};

// The registry value name of a slot ("backColor", ...) and the default written when missing.
const wchar_t* ValueName(Slot slot);
const wchar_t* DefaultText(Slot slot);
uint32_t DefaultColour(Slot slot);

// A stored colour text: "&H" and 1 to 8 hexadecimal digits (eight as a two's-complement
// number), or a signed decimal within 32 bits; blanks around are allowed. nullopt for
// anything else.
std::optional<uint32_t> ParseColourText(const std::wstring& text);
// The colour of a stored text, or the slot's default when the text is not a colour.
uint32_t ColourOrDefault(const std::wstring& text, Slot slot);
// The text the editor stores: signed decimal (16777215, -2147483640).
std::wstring StoredColourText(uint32_t colour);
inline bool IsSystemColour(uint32_t colour) { return (colour & 0x80000000u) != 0; }

// The theme editor's slot list, in its order, and the slot each entry stands for.
inline constexpr std::array<const wchar_t*, 5> kEditorSlotNames = {L"Text Color", L"Text Color 2", L"Background Color",
                                                                   L"Label Color", L"Label Border"};
std::optional<Slot> EditorSlot(const std::wstring& listText);

// The editor's text fields and the preview colour, with the handlers that keep them in step.
// A field's handler runs whenever its text changes, typed or written; writing the text a
// field already holds runs nothing, which is what ends the cascade.
class ColourFields {
public:
    enum class Field { R, G, B, HEXvalue, LongValue };

    const std::wstring& text(Field field) const;
    uint32_t colour() const { return colour_; }
    // The preview colour set from outside without refreshing the fields (a slot chosen).
    void setColour(uint32_t colour) { colour_ = colour; }

    // A field's text changed (typed by the user).
    void typed(Field field, const std::wstring& text);
    // A swatch or the spectrum picked a colour: the number, then R, G, B, then hex.
    void pick(uint32_t colour);

    void GetHEXValue();
    void GetLongValue();
    void GetRGBValue();

private:
    void write(Field field, const std::wstring& text);
    void changed(Field field);

    std::array<std::wstring, 5> texts_ = {L"255", L"255", L"255", L"FFFFFF", L"16777215"};
    uint32_t colour_ = 0xFFFFFF;
};

// The 40 swatches, 5 rows of 8 from dark to light, greys first: swatch index, and colour.
struct Swatch {
    int index;
    uint32_t colour;
};
inline constexpr int kSwatchRows = 5;
inline constexpr int kSwatchColumns = 8;
Swatch SwatchAt(int row, int column);
uint32_t SwatchColour(int index); // by MiniPicker index 0 to 39

// The spectrum picture: 61 x 115 pixels, hue from red at the top round to red at the
// bottom; each row from black at the left through the full hue to white at the right.
inline constexpr int kSpectrumWidth = 61;
inline constexpr int kSpectrumHeight = 115;
uint32_t SpectrumPixel(int x, int y);

} // namespace ui::theme
