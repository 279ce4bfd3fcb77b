// Stored settings of custom controls: a keyed bag of typed values per control, and a
// window layout (the bags of all controls on one window) in a small text form.
//
// Keys are matched without regard to case and keep their write order. Writing with a
// default leaves the key out when the value equals it; reading with a default gives the
// default when the key is missing or holds something that does not convert.
//
// Text form of a layout (what a window ships as its design-time data):
//
//   # comment
//   [cmdMenu(3) rbButtons_H]      control name, optional array index, optional type
//   Caption = "Join ""now"""      text (quotes doubled inside; no line breaks)
//   Mode = 2                      32-bit integer
//   Focus = False                 True / False
//   cBack = &H400000              colour (hexadecimal, red in the low byte)
//   Font = font("Tahoma", 8.25, bold, italic, underline, strikeout, weight=600, charset=1)
//   Picture = picture("424D3A...")  the image file's bytes in hexadecimal
//
// No window-system header here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace controls {

// A 32-bit colour number: red in the low byte; the top bit set names system colour nn.
struct Colour {
    uint32_t value = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A font as a control stores it.
struct FontDesc {
    std::wstring name = L"MS Sans Serif";
    double size = 8.25; // points
    int weight = 400;   // 700 and above is bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 0;
    bool bold() const { return weight >= 700; }
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// A picture as a control stores it: the bytes of its image file. No bytes, no picture.
struct Picture {
    std::vector<uint8_t> bytes;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// One stored value.
class PropValue {
public:
    using Data = std::variant<int32_t, bool, std::wstring, Colour, FontDesc, Picture>;
    PropValue(int32_t v) : data_(v) {}
    PropValue(bool v) : data_(v) {}
    PropValue(std::wstring v) : data_(std::move(v)) {}
    PropValue(const wchar_t* v) : data_(std::wstring(v)) {}
    PropValue(Colour v) : data_(v) {}
    PropValue(FontDesc v) : data_(std::move(v)) {}
    PropValue(Picture v) : data_(std::move(v)) {}
    const Data& data() const { return data_; }

    // Conversions used by the reads; nullopt when the value does not convert.
    // Booleans read as numbers give -1 / 0; text converts when it is a number, "&H" hex,
    // "True"/"False".
    std::optional<int32_t> asLong() const;
    std::optional<bool> asBool() const;
    std::optional<std::wstring> asText() const;
    std::optional<uint32_t> asColour() const;
    std::optional<FontDesc> asFont() const;
    // Only a stored picture converts.
    std::optional<Picture> asPicture() const;

    friend bool operator==(const PropValue&, const PropValue&) = default;

private:
    Data data_;
};

// Case-insensitive comparison of keys (ASCII letters; other characters compare as is).
bool SameKey(const std::wstring& a, const std::wstring& b);

class PropertyBag {
public:
    // Always writes (replacing a key of the same name in place).
    void write(const std::wstring& key, PropValue value);
    // Writes unless value equals def; when equal, an existing key is removed.
    void write(const std::wstring& key, PropValue value, const PropValue& def);

    bool has(const std::wstring& key) const;
    const PropValue* find(const std::wstring& key) const;
    void remove(const std::wstring& key);
    void clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    const std::vector<std::pair<std::wstring, PropValue>>& items() const { return items_; }

    int32_t readLong(const std::wstring& key, int32_t def) const;
    bool readBool(const std::wstring& key, bool def) const;
    std::wstring readText(const std::wstring& key, const std::wstring& def) const;
    uint32_t readColour(const std::wstring& key, uint32_t def) const;
    FontDesc readFont(const std::wstring& key, const FontDesc& def) const;

    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    std::vector<std::pair<std::wstring, PropValue>> items_;
};

// The stored settings of one control of a window.
struct ControlLayout {
    std::wstring name;  // e.g. L"cmdMenu"
    int index = -1;     // element of a control array, -1 for a single control
    std::wstring type;  // e.g. L"rbButtons_H"; may be empty
    PropertyBag props;
};

// The stored settings of all controls of one window, in declared order.
class FormLayout {
public:
    // The reference holds until the next add.
    ControlLayout& add(std::wstring name, int index = -1, std::wstring type = {});
    // Case-insensitive name; nullptr when missing.
    const ControlLayout* find(const std::wstring& name, int index = -1) const;
    ControlLayout* find(const std::wstring& name, int index = -1);
    const std::vector<ControlLayout>& controls() const { return controls_; }
    std::vector<ControlLayout>& controls() { return controls_; }

private:
    std::vector<ControlLayout> controls_;
};

// Text form (above). Parse stops at the first malformed line: returns false and, when
// given, sets *error to "line N: what".
bool ParseLayout(const std::wstring& text, FormLayout& out, std::wstring* error = nullptr);
std::wstring FormatLayout(const FormLayout& layout);

// Single values in the text form (a value as it appears after "key = ").
std::optional<PropValue> ParseValue(const std::wstring& text);
std::wstring FormatValue(const PropValue& value);

// "&H" followed by hexadecimal digits (an optional trailing "&"), or a signed decimal.
std::optional<uint32_t> ParseColourText(const std::wstring& text);
std::wstring FormatColourText(uint32_t colour); // "&H400000"

// Where a control's stored settings live while its window runs: the bag it reads from on
// load and writes to on save, and the notice that a stored setting changed.
class PropertyChangeSink {
public:
    virtual ~PropertyChangeSink() = default;
    virtual void propertyChanged(const std::wstring& key) = 0;
};

} // namespace controls
