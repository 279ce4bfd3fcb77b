/*
 * Text helpers that touch only ASCII letters, counts of dots and literal substrings.
 */
#include "core/smallservices.h"

#include <algorithm>

namespace core {

bool IsDottedAddress(std::wstring_view text)
{
    return std::count(text.begin(), text.end(), L'.') >= 3;
}

std::wstring AsciiUpper(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return out;
}

std::wstring AsciiLower(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = AsciiLower(c);
    return out;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view with)
{
    std::wstring out;
    out.reserve(text.size());
    size_t from = 0;
    // An empty `what` ends the loop at once, so the text comes back unchanged; the search resumes
    // after each match, so "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t at = text.find(what); at != std::wstring_view::npos && !what.empty(); at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

} // namespace core
