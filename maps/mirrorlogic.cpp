/*
 * Reads a mirror's index page and builds archive addresses, with no state kept between calls. The
 * page is either searched for one map's archive or split into the names of every archive it lists.
 * Both readings drop line breaks and treat single spaces as word ends. A typed mirror address is
 * checked, and a map name is percent-encoded into the archive URL.
 */
#include "maps/mirrorlogic.h"

#include "core/detailreply.h"
#include "core/smallservices.h"

namespace maps {

namespace {

std::wstring Without(std::wstring_view text, std::wstring_view what) { return core::ReplaceAll(text, what, L""); }

std::wstring WithoutLineBreaks(const std::wstring& text)
{
    return Without(Without(Without(text, L"\r\n"), L"\r"), L"\n");
}

std::wstring_view Trim(std::wstring_view word)
{
    while (!word.empty() && word.front() == L' ')
        word.remove_prefix(1);
    while (!word.empty() && word.back() == L' ')
        word.remove_suffix(1);
    return word;
}

// Split at every single space: two spaces in a row give an empty word between them.
std::vector<std::wstring> Words(std::wstring_view text)
{
    // An empty text yields one empty word, and a trailing space adds an empty last word.
    std::vector<std::wstring> words;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(L' ', start);
        words.emplace_back(text.substr(start, space == std::wstring_view::npos ? space : space - start));
        if (space == std::wstring_view::npos)
            return words;
        start = space + 1;
    }
}

} // namespace

bool IndexListsMap(std::wstring_view pageText, std::wstring_view map)
{
    // One pass over the page, as the words of the page without its line breaks would read:
    // a line break is skipped, a blank ends a word. `matched` counts the characters of the
    // current word that agree with the wanted name, until the first that does not.
    const std::wstring wanted = std::wstring(map) + L".zip";
    size_t matched = 0;
    bool agrees = true;
    // With map "x" the wanted word is "x.zip". The page "a x.zi\r\np b" matches at the space after
    // "p", because the line break inside the word is skipped.
    for (const wchar_t c : pageText) {
        if (c == L'\r' || c == L'\n')
            continue;
        if (c == L' ') {
            if (agrees && matched == wanted.size())
                return true;
            matched = 0;
            agrees = true;
        } else if (agrees && matched < wanted.size() && wanted[matched] == c) {
            ++matched;
        } else {
            agrees = false;
        }
    }
    // The last word has no space after it, so its match is checked here.
    return agrees && matched == wanted.size();
}

std::vector<std::wstring> IndexMapNames(std::wstring_view pageText)
{
    std::vector<std::wstring> names;
    const auto words = Words(pageText);
    // Starting at index 1 skips the page's first word.
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i].find(L".zip") == std::wstring::npos)
            continue;
        // Every ".zip" is removed, not only a trailing one, so "a.zip.zip" gives "a". Names that
        // core::IsSafeMapName refuses are dropped.
        std::wstring name = Without(Without(WithoutLineBreaks(words[i]), L"\r\n"), L".zip");
        name = std::wstring(Trim(name));
        if (core::IsSafeMapName(name))
            names.push_back(std::move(name));
    }
    return names;
}

MirrorAnswer CheckMirrorAnswer(std::wstring_view answer)
{
    if (answer.empty())
        return MirrorAnswer::Nothing;
    if (answer.size() < 8)
        return MirrorAnswer::TooShort;
    if (answer.find(L"http://") == std::wstring_view::npos)
        return MirrorAnswer::NoScheme;
    return MirrorAnswer::Accepted;
}

std::wstring WithTrailingSlash(std::wstring text)
{
    if (text.empty() || text.back() != L'/')
        text += L'/';
    return text;
}

bool IsWebSiteAddress(std::wstring_view address)
{
    const std::wstring lower = core::AsciiLower(address.substr(0, 8));
    return lower.starts_with(L"http://") || lower.starts_with(L"https://");
}

std::wstring PercentEncode(std::wstring_view name)
{
    std::string utf8;
    for (size_t i = 0; i < name.size(); ++i) {
        uint32_t c = name[i];
        // A high surrogate followed by a low one forms one code point above 0xFFFF; a lone
        // surrogate becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | c >> 18);
            utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring encoded;
    // Each byte is kept or written as % and two upper-case hex digits: "é" (bytes C3 A9) gives
    // "%C3%A9", and a space gives "%20".
    for (unsigned char b : utf8) {
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~';
        if (plain) {
            encoded += static_cast<wchar_t>(b);
        } else {
            encoded += L'%';
            encoded += static_cast<wchar_t>(kHex[b >> 4]);
            encoded += static_cast<wchar_t>(kHex[b & 15]);
        }
    }
    return encoded;
}

std::wstring ArchiveUrl(std::wstring_view mirror, std::wstring_view map)
{
    return std::wstring(mirror) + PercentEncode(map) + L".zip";
}

} // namespace maps
