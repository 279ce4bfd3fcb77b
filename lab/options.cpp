/*
 * Reads "--name value" command lines into an Options map, turns stored values into text or bounded
 * numbers, and renders bytes and wide text for log lines. ParseOptions fills the map once and
 * stops at the first bad argument. After that, text and number only read the map, but number can
 * still write error, so error also reflects number calls made after parsing.
 */
#include "lab/options.h"

#include "base/error.h"

#include <cwchar>

namespace lab {

std::wstring Options::text(const std::wstring& name, const std::wstring& fallback) const
{
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

// Only the first message is kept. A later bad value still returns its fallback but leaves an
// earlier message in place.
int Options::number(const std::wstring& name, int fallback, int low, int high)
{
    const auto found = values.find(name);
    if (found == values.end())
        return fallback;
    const std::wstring& value = found->second;
    wchar_t* end = nullptr;
    // An empty value skips wcstol and leaves end null, so the empty check must come first in the
    // condition below or *end would be read. Trailing characters such as "12x" leave end on the
    // 'x' and are rejected. For example, "70000" with high 65535 returns fallback.
    const long parsed = value.empty() ? 0 : std::wcstol(value.c_str(), &end, 10);
    if (value.empty() || *end != L'\0' || parsed < low || parsed > high) {
        if (error.empty())
            error = L"--" + name + L" wants a number from " + std::to_wstring(low) + L" to " + std::to_wstring(high);
        return fallback;
    }
    return static_cast<int>(parsed);
}

Options ParseOptions(const std::vector<std::wstring>& arguments, const std::vector<std::wstring>& known)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // Three characters is the least that holds "--" plus a name, so a bare "--" is rejected
        // too. Pairs read before the bad argument stay in values.
        if (argument.size() < 3 || argument.compare(0, 2, L"--") != 0) {
            options.error = L"unexpected argument: " + argument;
            break;
        }
        const std::wstring name = argument.substr(2);
        bool isKnown = false;
        for (const std::wstring& k : known)
            isKnown = isKnown || k == name;
        if (!isKnown) {
            options.error = L"unknown option: " + argument;
            break;
        }
        if (i + 1 == arguments.size()) {
            options.error = argument + L" wants a value";
            break;
        }
        // The value is taken as is, even if it starts with "--". A repeated option keeps its last
        // value.
        options.values[name] = arguments[++i];
    }
    return options;
}

std::string EscapeBytes(std::string_view bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is doubled so a literal "\x" in the input cannot be mistaken for an
        // escape. Using the unsigned byte keeps high bytes from indexing hex negatively. For
        // example, 0x0A becomes \x0A from hex[0] and hex[10].
        if (c == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string Utf8(std::wstring_view text)
{
    // base::Utf8 takes a std::wstring, so the view is turned into one first.
    return base::Utf8(std::wstring(text));
}

} // namespace lab
