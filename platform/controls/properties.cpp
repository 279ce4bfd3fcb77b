/*
 * Reads and writes a text form of a form's layout: "[Name(index) Type]" lines start a control and
 * "key = value" lines fill its property bag. ParseValue picks a PropValue alternative from the
 * value's shape (quoted text, True/False, &H colour, decimal long, font(...), picture(...)), and
 * FormatValue writes the matching shape back. Keys and control names compare ignoring ASCII case.
 * Typed reads go through PropValue's as* conversions, which cross between alternatives, and
 * PropertyBag's read* methods fall back to the caller's default.
 */
#include "platform/controls/properties.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace controls {

namespace {

// Folds only ASCII A to Z, so SameKey ignores case for ASCII letters alone.
wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Strips spaces, tabs and carriage returns from both ends; stripping '\r' lets CRLF text split on
// '\n' parse like LF text.
std::wstring Trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t' || s[b] == L'\r'))
        ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t' || s[e - 1] == L'\r'))
        --e;
    return s.substr(b, e - b);
}

// An optional sign, then one or more digits and nothing else, not even spaces: "-42" gives -42,
// while "+", "4 2" and "" give nothing. The magnitude may reach 0xFFFFFFFF, and the check after
// every digit keeps the next v * 10 from overflowing int64_t.
std::optional<int64_t> ParseDecimal(const std::wstring& s)
{
    if (s.empty())
        return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[0] == L'-' || s[0] == L'+') {
        negative = s[0] == L'-';
        i = 1;
    }
    if (i == s.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9')
            return std::nullopt;
        v = v * 10 + (s[i] - L'0');
        if (v > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return negative ? -v : v;
}

// The whole text must be a finite number: "8.25" passes, while "8pt" stops early and "1e400"
// becomes infinity, so both fail.
std::optional<double> ParseNumber(const std::wstring& s)
{
    if (s.empty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const double v = std::wcstod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// True or False in any ASCII case, or exactly "-1", "1" or "0"; nothing is trimmed here, so "
// True" and "2" give nothing.
std::optional<bool> ParseBoolText(const std::wstring& s)
{
    if (SameKey(s, L"True") || s == L"-1" || s == L"1")
        return true;
    if (SameKey(s, L"False") || s == L"0")
        return false;
    return std::nullopt;
}

// Doubles each embedded quote: a"b becomes "a""b", which Unquote turns back.
std::wstring Quote(const std::wstring& s)
{
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        if (c == L'"')
            out += L"\"\"";
        else
            out += c;
    }
    return out + L"\"";
}

// Reads a quoted text at s[pos] (pos on the opening quote); pos ends after the closing one.
std::optional<std::wstring> Unquote(const std::wstring& s, size_t& pos)
{
    if (pos >= s.size() || s[pos] != L'"')
        return std::nullopt;
    std::wstring out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == L'"') {
            // A doubled quote stands for one quote and any single quote ends the text; without a
            // closing quote the result is empty and pos is unchanged.
            if (i + 1 < s.size() && s[i + 1] == L'"') {
                out += L'"';
                ++i;
                continue;
            }
            pos = i + 1;
            return out;
        }
        out += s[i];
    }
    return std::nullopt;
}

// Ten significant digits, trailing zeros dropped: 8.25 gives "8.25" and 12.0 gives "12".
std::wstring FormatNumber(double v)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.10g", v);
    return buffer;
}

// picture("hex digits"): the bytes of a picture's image file.
std::optional<Picture> ParsePicture(const std::wstring& text)
{
    const std::wstring prefix = L"picture(\"";
    // The prefix matches in any ASCII case, but the closing pair must be exact; picture("") gives
    // a picture with no bytes.
    if (text.size() < prefix.size() + 2 || !SameKey(text.substr(0, prefix.size()), prefix) ||
        text.compare(text.size() - 2, 2, L"\")") != 0)
        return std::nullopt;
    const std::wstring hex = text.substr(prefix.size(), text.size() - prefix.size() - 2);
    if (hex.size() % 2 != 0)
        return std::nullopt;
    auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        return -1;
    };
    Picture picture;
    picture.bytes.reserve(hex.size() / 2);
    // Two digits per byte, high nibble first: "0aFF" gives 0x0A, 0xFF; any non-hex digit rejects
    // the whole picture.
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        picture.bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return picture;
}

// Uppercase digits, high nibble first, in the form ParsePicture reads back.
std::wstring FormatPicture(const Picture& picture)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out = L"picture(\"";
    out.reserve(out.size() + picture.bytes.size() * 2 + 2);
    for (uint8_t b : picture.bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out + L"\")";
}

// font("Arial", 8.25, bold, italic) splits after the name into "", "8.25", "bold", "italic",
// giving Arial at 8.25 points, weight 700, italic.
std::optional<FontDesc> ParseFont(const std::wstring& text)
{
    // font("Name", size[, word]...)
    const std::wstring prefix = L"font(";
    if (text.size() < prefix.size() + 1 || !SameKey(text.substr(0, prefix.size()), prefix) || text.back() != L')')
        return std::nullopt;
    const std::wstring inner = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    size_t pos = 0;
    while (pos < inner.size() && inner[pos] == L' ')
        ++pos;
    FontDesc font;
    auto name = Unquote(inner, pos);
    if (!name)
        return std::nullopt;
    font.name = *name;
    std::vector<std::wstring> parts;
    // Unquote has already consumed the name, so commas and quotes inside it never reach this
    // split.
    std::wstring rest = inner.substr(pos);
    size_t start = 0;
    for (;;) {
        size_t comma = rest.find(L',', start);
        parts.push_back(Trim(rest.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    // parts[0] is what stood between the name and the first comma: must be empty.
    if (parts.size() < 2 || !parts[0].empty())
        return std::nullopt;
    // Zero, negative or missing sizes reject the font.
    auto size = ParseNumber(parts[1]);
    if (!size || *size <= 0)
        return std::nullopt;
    font.size = *size;
    // Words may come in any order and later ones win, so "bold, weight=400" ends at 400; an
    // unknown word rejects the whole font.
    for (size_t i = 2; i < parts.size(); ++i) {
        const std::wstring& word = parts[i];
        if (SameKey(word, L"bold"))
            font.weight = 700;
        else if (SameKey(word, L"italic"))
            font.italic = true;
        else if (SameKey(word, L"underline"))
            font.underline = true;
        else if (SameKey(word, L"strikeout"))
            font.strikeout = true;
        else if (word.size() > 7 && SameKey(word.substr(0, 7), L"weight=")) {
            // ParseDecimal allows a sign, so "weight=+500" passes; the weight must lie in 0 to
            // 1000, the charset in 0 to 255.
            auto w = ParseDecimal(word.substr(7));
            if (!w || *w < 0 || *w > 1000)
                return std::nullopt;
            font.weight = static_cast<int>(*w);
        } else if (word.size() > 8 && SameKey(word.substr(0, 8), L"charset=")) {
            auto c = ParseDecimal(word.substr(8));
            if (!c || *c < 0 || *c > 255)
                return std::nullopt;
            font.charset = static_cast<int>(*c);
        } else
            return std::nullopt;
    }
    return font;
}

std::wstring FormatFont(const FontDesc& font)
{
    // Weight 700 is written as bold and 400 is left out, as is charset 0; the words follow a fixed
    // order.
    std::wstring out = L"font(" + Quote(font.name) + L", " + FormatNumber(font.size);
    if (font.weight == 700)
        out += L", bold";
    else if (font.weight != 400)
        out += L", weight=" + std::to_wstring(font.weight);
    if (font.italic)
        out += L", italic";
    if (font.underline)
        out += L", underline";
    if (font.strikeout)
        out += L", strikeout";
    if (font.charset != 0)
        out += L", charset=" + std::to_wstring(font.charset);
    return out + L")";
}

} // namespace

// Equal length and equal letters after ASCII case folding: "BackColor" matches "backcolor".
bool SameKey(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

// &H or &h, one to eight hex digits and an optional trailing &, else a plain decimal:
// "&H8000000F&" gives 0x8000000F, while "&H" alone fails as a decimal.
std::optional<uint32_t> ParseColourText(const std::wstring& raw)
{
    std::wstring text = Trim(raw);
    if (text.size() > 2 && (text[0] == L'&') && (text[1] == L'H' || text[1] == L'h')) {
        std::wstring digits = text.substr(2);
        if (!digits.empty() && digits.back() == L'&')
            digits.pop_back();
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        uint32_t v = 0;
        for (wchar_t c : digits) {
            int d;
            if (c >= L'0' && c <= L'9')
                d = c - L'0';
            else if (Lower(c) >= L'a' && Lower(c) <= L'f')
                d = Lower(c) - L'a' + 10;
            else
                return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return v;
    }
    auto v = ParseDecimal(text);
    // Negatives down to INT32_MIN wrap through the cast, so "-1" and "4294967295" both give
    // 0xFFFFFFFF.
    if (!v || *v < INT32_MIN || *v > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<uint32_t>(*v);
}

// Uppercase hex without leading zeros or a trailing &: 255 gives "&HFF".
std::wstring FormatColourText(uint32_t colour)
{
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"&H%X", colour);
    return buffer;
}

// True counts as -1, and colours above 0x7FFFFFFF wrap negative: 0x8000000F gives -2147483633. A
// boolean word counts only when the trimmed text is not a plain decimal, so "True" gives -1 while
// "1" stays 1.
std::optional<int32_t> PropValue::asLong() const
{
    if (auto v = std::get_if<int32_t>(&data_))
        return *v;
    if (auto v = std::get_if<bool>(&data_))
        return *v ? -1 : 0;
    if (auto v = std::get_if<Colour>(&data_))
        return static_cast<int32_t>(v->value);
    if (auto v = std::get_if<std::wstring>(&data_)) {
        if (auto b = ParseBoolText(*v); b && !ParseDecimal(Trim(*v)))
            return *b ? -1 : 0;
        if (auto c = ParseColourText(*v))
            return static_cast<int32_t>(*c);
    }
    return std::nullopt;
}

// Any nonzero long or colour is true; text is trimmed first, and "2" gives nothing.
std::optional<bool> PropValue::asBool() const
{
    if (auto v = std::get_if<bool>(&data_))
        return *v;
    if (auto v = std::get_if<int32_t>(&data_))
        return *v != 0;
    if (auto v = std::get_if<Colour>(&data_))
        return v->value != 0;
    if (auto v = std::get_if<std::wstring>(&data_))
        return ParseBoolText(Trim(*v));
    return std::nullopt;
}

// Fonts and pictures have no text form and give nothing; a colour comes back in &H form.
std::optional<std::wstring> PropValue::asText() const
{
    if (auto v = std::get_if<std::wstring>(&data_))
        return *v;
    if (auto v = std::get_if<int32_t>(&data_))
        return std::to_wstring(*v);
    if (auto v = std::get_if<bool>(&data_))
        return std::wstring(*v ? L"True" : L"False");
    if (auto v = std::get_if<Colour>(&data_))
        return FormatColourText(v->value);
    return std::nullopt;
}

// A long is reinterpreted bit for bit; a boolean gives nothing.
std::optional<uint32_t> PropValue::asColour() const
{
    if (auto v = std::get_if<Colour>(&data_))
        return v->value;
    if (auto v = std::get_if<int32_t>(&data_))
        return static_cast<uint32_t>(*v);
    if (auto v = std::get_if<std::wstring>(&data_))
        return ParseColourText(*v);
    return std::nullopt;
}

// Fonts, like pictures below, convert from no other alternative.
std::optional<FontDesc> PropValue::asFont() const
{
    if (auto v = std::get_if<FontDesc>(&data_))
        return *v;
    return std::nullopt;
}

std::optional<Picture> PropValue::asPicture() const
{
    if (auto v = std::get_if<Picture>(&data_))
        return *v;
    return std::nullopt;
}

// A matching key keeps its position and first spelling and takes the new value; new keys go last,
// so FormatLayout writes properties in first-write order.
void PropertyBag::write(const std::wstring& key, PropValue value)
{
    for (auto& item : items_) {
        if (SameKey(item.first, key)) {
            item.second = std::move(value);
            return;
        }
    }
    items_.emplace_back(key, std::move(value));
}

// Writing a value equal to def removes the key, so the bag holds only values that differ from
// their defaults.
void PropertyBag::write(const std::wstring& key, PropValue value, const PropValue& def)
{
    if (value == def)
        remove(key);
    else
        write(key, std::move(value));
}

const PropValue* PropertyBag::find(const std::wstring& key) const
{
    for (const auto& item : items_) {
        if (SameKey(item.first, key))
            return &item.second;
    }
    return nullptr;
}

bool PropertyBag::has(const std::wstring& key) const { return find(key) != nullptr; }

void PropertyBag::remove(const std::wstring& key)
{
    std::erase_if(items_, [&](const auto& item) { return SameKey(item.first, key); });
}

// Each read* gives def both when the key is absent and when its value does not convert, e.g.
// readLong on text "abc".
int32_t PropertyBag::readLong(const std::wstring& key, int32_t def) const
{
    const PropValue* v = find(key);
    return v ? v->asLong().value_or(def) : def;
}

bool PropertyBag::readBool(const std::wstring& key, bool def) const
{
    const PropValue* v = find(key);
    return v ? v->asBool().value_or(def) : def;
}

std::wstring PropertyBag::readText(const std::wstring& key, const std::wstring& def) const
{
    const PropValue* v = find(key);
    return v ? v->asText().value_or(def) : def;
}

uint32_t PropertyBag::readColour(const std::wstring& key, uint32_t def) const
{
    const PropValue* v = find(key);
    return v ? v->asColour().value_or(def) : def;
}

FontDesc PropertyBag::readFont(const std::wstring& key, const FontDesc& def) const
{
    const PropValue* v = find(key);
    return v ? v->asFont().value_or(def) : def;
}

// Appends without looking for a duplicate; ParseLayout keeps the returned address only until its
// next add replaces it.
ControlLayout& FormLayout::add(std::wstring name, int index, std::wstring type)
{
    controls_.push_back(ControlLayout{std::move(name), index, std::move(type), {}});
    return controls_.back();
}

// The name matches ignoring case, the index exactly, with -1 for a control without one.
const ControlLayout* FormLayout::find(const std::wstring& name, int index) const
{
    for (const auto& c : controls_) {
        if (c.index == index && SameKey(c.name, name))
            return &c;
    }
    return nullptr;
}

ControlLayout* FormLayout::find(const std::wstring& name, int index)
{
    // Reuses the const search; the cast only drops the const this call added.
    return const_cast<ControlLayout*>(static_cast<const FormLayout*>(this)->find(name, index));
}

// Shapes are tried in a fixed order: "12" gives a long and "&HFF" a colour, while "8.25" gives
// nothing and "3000000000" is rejected as a decimal outside int32 before any font is tried.
std::optional<PropValue> ParseValue(const std::wstring& raw)
{
    const std::wstring text = Trim(raw);
    if (text.empty())
        return std::nullopt;
    if (text[0] == L'"') {
        size_t pos = 0;
        auto s = Unquote(text, pos);
        // The closing quote must end the value, so "a" b is rejected.
        if (!s || pos != text.size())
            return std::nullopt;
        return PropValue(*s);
    }
    if (SameKey(text, L"True"))
        return PropValue(true);
    if (SameKey(text, L"False"))
        return PropValue(false);
    if (text[0] == L'&') {
        auto c = ParseColourText(text);
        if (!c)
            return std::nullopt;
        return PropValue(Colour{*c});
    }
    if (auto d = ParseDecimal(text)) {
        if (*d < INT32_MIN || *d > INT32_MAX)
            return std::nullopt;
        return PropValue(static_cast<int32_t>(*d));
    }
    if (auto f = ParseFont(text))
        return PropValue(*f);
    if (auto p = ParsePicture(text))
        return PropValue(*p);
    return std::nullopt;
}

// Colours keep their &H form so they read back as colours rather than longs; anything not matched
// above is taken as a FontDesc.
std::wstring FormatValue(const PropValue& value)
{
    const auto& d = value.data();
    if (auto v = std::get_if<int32_t>(&d))
        return std::to_wstring(*v);
    if (auto v = std::get_if<bool>(&d))
        return *v ? L"True" : L"False";
    if (auto v = std::get_if<std::wstring>(&d))
        return Quote(*v);
    if (auto v = std::get_if<Colour>(&d))
        return FormatColourText(v->value);
    if (auto v = std::get_if<Picture>(&d))
        return FormatPicture(*v);
    return FormatFont(std::get<FontDesc>(d));
}

bool ParseLayout(const std::wstring& text, FormLayout& out, std::wstring* error)
{
    auto fail = [&](int line, const std::wstring& what) {
        if (error)
            *error = L"line " + std::to_wstring(line) + L": " + what;
        return false;
    };
    ControlLayout* current = nullptr;
    size_t start = 0;
    int lineNumber = 0;
    // The <= reads a last line without a trailing newline; after a final newline one empty line is
    // read and skipped.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == L'#')
            continue;
        if (line[0] == L'[') {
            if (line.back() != L']')
                return fail(lineNumber, L"section without ]");
            std::wstring head = Trim(line.substr(1, line.size() - 2));
            std::wstring type;
            // Everything after the first space is the type: "[Text1(2) TextBox]" gives name Text1,
            // index 2, type TextBox.
            if (size_t space = head.find(L' '); space != std::wstring::npos) {
                type = Trim(head.substr(space + 1));
                head = head.substr(0, space);
            }
            int index = -1;
            // "List()" and "List(x)" fail; a section without parentheses keeps index -1.
            if (size_t open = head.find(L'('); open != std::wstring::npos) {
                if (head.back() != L')')
                    return fail(lineNumber, L"bad index");
                auto n = ParseDecimal(head.substr(open + 1, head.size() - open - 2));
                if (!n || *n < 0 || *n > 32767)
                    return fail(lineNumber, L"bad index");
                index = static_cast<int>(*n);
                head = head.substr(0, open);
            }
            if (head.empty())
                return fail(lineNumber, L"control without a name");
            current = &out.add(head, index, type);
            continue;
        }
        // The key ends at the first =, so values may contain = but keys cannot.
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos)
            return fail(lineNumber, L"expected key = value");
        if (!current)
            return fail(lineNumber, L"value outside a control");
        const std::wstring key = Trim(line.substr(0, eq));
        if (key.empty())
            return fail(lineNumber, L"empty key");
        auto value = ParseValue(line.substr(eq + 1));
        if (!value)
            return fail(lineNumber, L"bad value for " + key);
        // A key repeated in one section replaces its earlier value.
        current->props.write(key, *value);
    }
    return true;
}

// The index is written only when it is 0 or more and the type only when set, matching what
// ParseLayout reads.
std::wstring FormatLayout(const FormLayout& layout)
{
    std::wstring out;
    for (const auto& c : layout.controls()) {
        out += L"[" + c.name;
        if (c.index >= 0)
            out += L"(" + std::to_wstring(c.index) + L")";
        if (!c.type.empty())
            out += L" " + c.type;
        out += L"]\n";
        for (const auto& [key, value] : c.props.items())
            out += key + L" = " + FormatValue(value) + L"\n";
    }
    return out;
}

} // namespace controls
