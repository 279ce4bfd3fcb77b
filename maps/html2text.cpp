#include "maps/html2text.h"

#include "base/error.h"
#include "maps/cp1252.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace maps {

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";
constexpr std::wstring_view kParagraphBreak = L"\r\n\r\n";
constexpr wchar_t kBullet = 0x2022; // byte 149 of Windows-1252
constexpr int kWrapColumn = 75;
constexpr int kNarrowRowLimit = 65;
constexpr int kPumpEvery = 256; // positions between two message dispatches

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }
wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

std::wstring Upper(std::wstring_view text)
{
    std::wstring result(text);
    for (auto& c : result)
        c = UpperAscii(c);
    return result;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// "NAME" alone or "NAME " followed by anything (only a space counts as the separator).
bool IsNamed(std::wstring_view tag, std::wstring_view name)
{
    return tag == name || (tag.size() > name.size() && StartsWith(tag, name) && tag[name.size()] == L' ');
}

std::wstring TrimSpaces(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    const auto last = text.find_last_not_of(L' ');
    return std::wstring(text.substr(first, last - first + 1));
}

// Digits with an optional fraction, as a reference's number may be written.
bool ParseNumber(std::wstring_view text, double& value)
{
    if (text.empty())
        return false;
    bool digits = false, dot = false;
    double whole = 0, scale = 1;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            digits = true;
            if (dot) {
                scale /= 10;
                whole += (c - L'0') * scale;
            } else {
                whole = whole * 10 + (c - L'0');
            }
        } else if (c == L'.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    value = whole;
    return digits;
}

struct NamedEntity {
    std::wstring_view name;
    int code;
};

// The ISO 8859-1 set by code; the capital letters 192 to 222 are found through their small
// letter (see DecodeHtmlEntity).
constexpr NamedEntity kEntities[] = {
    {L"quot", 34}, {L"amp", 38}, {L"lt", 60}, {L"gt", 62},
    {L"nbsp", 160}, {L"iexcl", 161}, {L"cent", 162}, {L"pound", 163}, {L"curren", 164},
    {L"yen", 165}, {L"brvbar", 166}, {L"sect", 167}, {L"uml", 168}, {L"copy", 169},
    {L"ordf", 170}, {L"laquo", 171}, {L"not", 172}, {L"shy", 173}, {L"reg", 174},
    {L"macr", 175}, {L"deg", 176}, {L"plusmn", 177}, {L"sup2", 178}, {L"sup3", 179},
    {L"acute", 180}, {L"micro", 181}, {L"para", 182}, {L"middot", 183}, {L"cedil", 184},
    {L"sup1", 185}, {L"ordm", 186}, {L"raquo", 187}, {L"frac14", 188}, {L"frac12", 189},
    {L"frac34", 190}, {L"iquest", 191}, {L"times", 215}, {L"szlig", 223},
    {L"agrave", 224}, {L"aacute", 225}, {L"acirc", 226}, {L"atilde", 227}, {L"auml", 228},
    {L"aring", 229}, {L"aelig", 230}, {L"ccedil", 231}, {L"egrave", 232}, {L"eacute", 233},
    {L"ecirc", 234}, {L"euml", 235}, {L"igrave", 236}, {L"iacute", 237}, {L"icirc", 238},
    {L"iuml", 239}, {L"eth", 240}, {L"ntilde", 241}, {L"ograve", 242}, {L"oacute", 243},
    {L"ocirc", 244}, {L"otilde", 245}, {L"ouml", 246}, {L"divide", 247}, {L"oslash", 248},
    {L"ugrave", 249}, {L"uacute", 250}, {L"ucirc", 251}, {L"uuml", 252}, {L"yacute", 253},
    {L"thorn", 254}, {L"yuml", 255},
};

bool HasSmallAndCapital(int code) { return code >= 224 && code <= 254 && code != 247; }

class Converter {
public:
    Converter(std::wstring_view html, const std::function<bool()>& pump) : s_(html), pump_(pump) {}

    std::wstring run()
    {
        int sincePump = 0;
        for (i_ = 0; i_ < s_.size(); ++i_) {
            const bool goOn = (s_[i_] == L'<' && !comment_) ? readTag() : character();
            if (!goOn)
                break;
            if (++sincePump >= kPumpEvery) {
                sincePump = 0;
                if (pump_ && !pump_())
                    break;
            }
        }
        return std::move(out_);
    }

private:
    // Moves a look-ahead position on; false once it reaches the page's last position, which
    // ends the whole conversion (so a tag closing on one of the last two positions does nothing).
    bool advance(size_t& k) const { return ++k < s_.size() - 1; }

    // Raw text of a tag from the "<" at k up to its ">"; k ends on the ">".
    bool readRaw(size_t& k, std::wstring& raw, bool stopAtComment) const
    {
        raw.clear();
        for (;;) {
            if (!advance(k))
                return false;
            if (s_[k] == L'>')
                return true;
            raw.push_back(s_[k]);
            if (stopAtComment && raw == L"!--")
                return true;
        }
    }

    void lineBreak() { out_ += kLineBreak; }
    void paragraphBreak() { out_ += kParagraphBreak; }
    void clearFlags() { space_ = lineBreakFlag_ = paragraph_ = false; }
    bool quiet() const { return comment_ || script_; }

    bool readTag()
    {
        size_t k = i_;
        std::wstring raw;
        if (!readRaw(k, raw, true))
            return false;
        i_ = k;
        const std::wstring tag = Upper(TrimSpaces(raw));

        // What the whitespace right after the tag produces.
        size_t next = i_;
        if (!advance(next))
            return false;
        if (s_[next] <= 32) {
            while (s_[next] <= 32) {
                if (!advance(next))
                    return false;
            }
            space_ = s_[next] == L'<' || s_[next - 1] != L' ';
        }
        return applyTag(tag);
    }

    bool applyTag(const std::wstring& tag)
    {
        if (StartsWith(tag, L"/")) {
            closingTag(tag);
        } else if (StartsWith(tag, L"TITLE")) {
            return captureTitle();
        } else if (!script_ && StartsWith(tag, L"BODY")) {
            body_ = true;
        } else if (!script_ && IsNamed(tag, L"P")) {
            if (textBegun_ && !paragraph_ && !comment_ && !script_) {
                paragraphBreak();
                column_ = 0;
                paragraph_ = true;
            }
        } else if (!script_ && IsNamed(tag, L"TR")) {
            if (!lookAheadRow())
                return false;
            lineBreak();
            column_ = 0;
            lineBreakFlag_ = true;
            cellSeen_ = false;
        } else if (IsNamed(tag, L"TD") || IsNamed(tag, L"TH")) {
            if (narrowRow_) {
                if (cellSeen_)
                    out_ += L"   ";
                cellSeen_ = true;
            } else {
                lineBreak();
                lineBreakFlag_ = true;
            }
        } else if (tag == L"BR" || StartsWith(tag, L"TABLE")) {
            if (textBegun_ && !lineBreakFlag_) {
                lineBreak();
                column_ = 0;
                lineBreakFlag_ = true;
            }
        } else if (IsNamed(tag, L"OPTION")) {
            lineBreak();
            out_ += L'\t';
            column_ = 0;
        } else if (IsNamed(tag, L"SCRIPT")) {
            script_ = true;
        } else if (body_ && StartsWith(tag, L"!--")) {
            comment_ = true;
        } else if (IsNamed(tag, L"OL")) {
            orderedList_ = true;
            paragraphBreak();
            column_ = 0;
        } else if (IsNamed(tag, L"UL")) {
            paragraphBreak();
            column_ = 0;
        } else if (IsNamed(tag, L"LI")) {
            lineBreak();
            column_ = 0;
            if (orderedList_) {
                ++itemNumber_;
                out_ += std::to_wstring(itemNumber_) + L". ";
            } else {
                out_ += kBullet;
                out_ += L' ';
            }
            column_ += 2;
        }
        return true;
    }

    void closingTag(const std::wstring& tag)
    {
        const std::wstring bare = RemoveSpaces(tag);
        if (StartsWith(bare, L"/SCRIPT"))
            script_ = false;
        if (!textBegun_)
            return;
        const std::wstring_view first3 = std::wstring_view(bare).substr(0, 3);
        if (first3 == L"/OL" || first3 == L"/UL") {
            if (first3 == L"/OL") {
                orderedList_ = false;
                itemNumber_ = 0;
            }
            if (!paragraph_) {
                paragraphBreak();
                column_ = 0;
                paragraph_ = true;
            }
        }
    }

    // The title's characters go out as written, up to the next tag.
    bool captureTitle()
    {
        const size_t end = s_.find(L'<', i_ + 1);
        const size_t stop = end == std::wstring_view::npos ? s_.size() : end;
        out_.append(s_.substr(i_ + 1, stop - i_ - 1));
        if (end == std::wstring_view::npos)
            return false;
        if (!quiet())
            paragraphBreak();
        column_ = 0;
        paragraph_ = true;
        i_ = end - 1; // the main scan reads the "<" next
        return true;
    }

    // Decides whether the row that starts after the current TR tag fits on one line. The
    // look-ahead walks from tag to tag, between cells or inside one; from a given "<" in a
    // given state the walk always ends the same way, so what it found is kept for every
    // such step, and a later row whose walk comes to one of them reads the end there (rows
    // that never close would otherwise each read the rest of the page).
    bool lookAheadRow()
    {
        size_t k = i_;
        long long count = 0;
        if (!toNextTag(k, false, count))
            return false;
        if (rowEnds_.empty())
            rowEnds_.assign(2 * s_.size(), kRowUnknown);
        const size_t start = k;
        bool inCell = false;
        size_t stop = k;
        bool stopInCell = false;
        uint8_t end = kRowUnknown;
        while (end == kRowUnknown) {
            stop = k;
            stopInCell = inCell;
            end = rowEnds_[2 * k + inCell];
            if (end != kRowUnknown)
                break;
            switch (rowStep(k, inCell, count)) {
            case RowStep::Next: break;
            case RowStep::PageEnds: end = kRowPageEnds; break;
            case RowStep::NestedTable: end = kRowWide; break;
            case RowStep::RowEnd: end = kRowNarrow; break;
            }
        }
        const long long countAtStop = count;
        // What the walk finds from a step where `counted` characters had been counted.
        const auto endFrom = [&](long long counted) -> uint8_t {
            if (end < kRowNarrow)
                return end;
            const long long cells = countAtStop - counted + (end - kRowNarrow);
            return cells < kNarrowRowLimit ? static_cast<uint8_t>(kRowNarrow + cells) : kRowWide;
        };
        // The same walk again, keeping what it found at each step.
        k = start;
        inCell = false;
        count = 0;
        while (k != stop || inCell != stopInCell) {
            rowEnds_[2 * k + inCell] = endFrom(count);
            rowStep(k, inCell, count);
        }
        rowEnds_[2 * k + inCell] = endFrom(count);
        const uint8_t found = endFrom(0);
        if (found == kRowPageEnds)
            return false;
        narrowRow_ = found != kRowWide;
        return true;
    }

    // Moves k on to the next "<", counting the characters on the way when inside a cell;
    // false at the page's end.
    bool toNextTag(size_t& k, bool inCell, long long& count) const
    {
        for (;;) {
            if (!advance(k))
                return false;
            if (s_[k] == L'<')
                return true;
            if (inCell)
                ++count;
        }
    }

    enum class RowStep { Next, PageEnds, RowEnd, NestedTable };

    // One step of the row look-ahead: the tag at the "<" at k, then on to the next "<".
    // Text between cells does not count; a P or BR tag in a cell makes the row wide.
    RowStep rowStep(size_t& k, bool& inCell, long long& count)
    {
        if (!readRaw(k, raw_, false))
            return RowStep::PageEnds;
        const std::wstring name = Upper(raw_);
        if (!inCell) {
            if (name == L"/TR" || name == L"/TABLE")
                return RowStep::RowEnd;
            if (IsNamed(name, L"TABLE"))
                return RowStep::NestedTable; // a nested table
            if (IsNamed(name, L"TD") || IsNamed(name, L"TH"))
                inCell = true;
        } else if (RemoveSpaces(name) == L"/TD") {
            inCell = false;
        } else if (IsNamed(name, L"P") || IsNamed(name, L"BR")) {
            count += kNarrowRowLimit + 1;
            inCell = false;
        }
        return toNextTag(k, inCell, count) ? RowStep::Next : RowStep::PageEnds;
    }

    void whitespace()
    {
        if (space_)
            return;
        if (!quiet())
            out_ += L' ';
        space_ = true;
        if (++column_ >= kWrapColumn) {
            lineBreak();
            column_ = 0;
        }
    }

    bool character()
    {
        if (!body_)
            return true;
        const wchar_t c = s_[i_];
        if (c == L'<')
            return true;
        if (c == L' ') {
            whitespace();
        } else if (c == L'-') {
            if (!textBegun_)
                return true;
            if (comment_)
                return findCommentEnd();
            out_ += L'-';
            clearFlags();
            ++column_;
        } else if (c == L'&') {
            reference();
        } else if (c >= 32) {
            textBegun_ = true;
            if (!quiet()) {
                out_ += c;
                clearFlags();
                ++column_;
            }
        } else if (c == 31) {
            textBegun_ = true;
        } else {
            textBegun_ = true;
            whitespace();
        }
        return true;
    }

    // The comment ends at the first ">" where the text since its first "-", spaces left
    // out, ends in "-->".
    bool findCommentEnd()
    {
        size_t k = i_;
        wchar_t tail[3] = {0, 0, s_[k]};
        for (;;) {
            if (!advance(k))
                return false;
            const wchar_t c = s_[k];
            if (c == L' ')
                continue;
            tail[0] = tail[1];
            tail[1] = tail[2];
            tail[2] = c;
            if (c == L'>' && tail[0] == L'-' && tail[1] == L'-') {
                comment_ = false;
                i_ = k;
                return true;
            }
        }
    }

    void reference()
    {
        size_t semicolon = std::wstring_view::npos;
        for (size_t n = 1; n <= 7 && i_ + n < s_.size(); ++n) {
            const wchar_t c = s_[i_ + n];
            if (c == L';') {
                semicolon = i_ + n;
                break;
            }
            if (c == L'&')
                break;
        }
        if (semicolon == std::wstring_view::npos) {
            if (!quiet()) {
                out_ += L'&';
                clearFlags();
                ++column_;
            }
            return;
        }
        const std::wstring_view name = s_.substr(i_ + 1, semicolon - i_ - 1);
        i_ = semicolon;
        if (quiet())
            return;
        const std::wstring text = DecodeHtmlEntity(name);
        out_ += text;
        clearFlags();
        column_ += static_cast<long long>(text.size());
    }

    std::wstring_view s_;
    const std::function<bool()>& pump_;
    size_t i_ = 0;
    std::wstring out_;
    bool body_ = false, script_ = false, comment_ = false, textBegun_ = false;
    bool space_ = false, lineBreakFlag_ = false, paragraph_ = false;
    bool orderedList_ = false, narrowRow_ = false, cellSeen_ = false;
    // Counted wide: a page may hold words of any length.
    long long column_ = 0;
    long long itemNumber_ = 0;
    // What the row look-ahead found from each "<" between cells (even places) and inside
    // a cell (odd places): not yet known, the page ends first, a wide row, or (kRowNarrow
    // + n) a row that closes after n more characters of cell text, n below the limit.
    static constexpr uint8_t kRowUnknown = 0, kRowPageEnds = 1, kRowWide = 2, kRowNarrow = 3;
    std::vector<uint8_t> rowEnds_;
    std::wstring raw_;
};

} // namespace

std::wstring RemoveSpaces(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text)
        if (c != L' ')
            result.push_back(c);
    return result;
}

bool StrEqualBinary(std::wstring_view a, std::wstring_view b) { return a == b; }

std::wstring DecodeHtmlEntity(std::wstring_view name)
{
    std::wstring lower(name);
    for (auto& c : lower)
        c = LowerAscii(c);
    std::wstring_view key = lower;
    if (StartsWith(key, L"#"))
        key.remove_prefix(1);

    double number = 0;
    if (ParseNumber(key, number)) {
        const double rounded = std::nearbyint(number); // halves to the even neighbour
        if (rounded <= 0 || rounded > 0x10FFFF)
            return {}; // code 0 would cut the text short where it is shown
        const auto code = static_cast<unsigned long>(rounded);
        if (code >= 0xD800 && code <= 0xDFFF)
            return {};
        std::wstring result;
        if (code <= 255)
            result.push_back(Cp1252ToUnicode(static_cast<unsigned char>(code)));
        else
            base::AppendCodePoint(result, static_cast<char32_t>(code));
        return result;
    }

    for (const auto& entity : kEntities) {
        if (entity.name != key)
            continue;
        int code = entity.code;
        if (HasSmallAndCapital(code) && !StrEqualBinary(lower, name))
            code -= 32;
        return std::wstring(1, static_cast<wchar_t>(code));
    }
    return {};
}

std::wstring HTML2Text(std::wstring_view html, const std::wstring& outputPath,
                       const std::function<bool()>& pumpMessages)
{
    std::wstring text = Converter(html, pumpMessages).run();
    if (!outputPath.empty()) {
        std::ofstream file(std::filesystem::path(outputPath), std::ios::binary | std::ios::trunc);
        if (file) {
            const std::string bytes = EncodeCp1252(text + std::wstring(kLineBreak));
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    return text;
}

} // namespace maps
