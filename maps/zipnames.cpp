#include "maps/zipnames.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace maps {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

std::wstring Upper(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return out;
}

bool IsDeviceName(std::wstring_view name)
{
    // "NUL.txt" and "nul .map" open the device as well.
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    const std::wstring upper = Upper(base);
    static const std::array<std::wstring_view, 4> fixed = {L"CON", L"PRN", L"AUX", L"NUL"};
    if (std::find(fixed.begin(), fixed.end(), upper) != fixed.end())
        return true;
    return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
           upper[3] <= L'9';
}

} // namespace

bool IsPlainFileName(std::wstring_view name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7F || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos)
            return false;
    }
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    return !IsDeviceName(name);
}

std::optional<EntryTarget> ResolveEntryTarget(std::wstring_view entryName, bool useFolderNames, bool spaceToUnderscore)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : entryName) {
        if (IsSeparator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += spaceToUnderscore && c == L' ' ? L'_' : c;
        }
    }
    parts.push_back(part); // empty for a folder entry
    EntryTarget target;
    target.file = parts.back();
    parts.pop_back();
    if (useFolderNames) {
        for (const auto& folder : parts) {
            if (!IsPlainFileName(folder))
                return std::nullopt; // also an absolute path (empty first part) or "a//b"
        }
        target.folders = std::move(parts);
        if (target.file.empty())
            return target.folders.empty() ? std::nullopt : std::optional<EntryTarget>(target);
    } else if (target.file.empty()) {
        return target; // a folder entry creates nothing
    }
    if (!IsPlainFileName(target.file))
        return std::nullopt;
    return target;
}

} // namespace maps
