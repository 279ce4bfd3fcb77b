/*
 * Converts between entry paths as the archive stores them ("/" separated) and the file list's
 * split form: a "\" separated folder plus a bare name. For example, "a/b/c" becomes folder "a\b"
 * and name "c", because ReplaceSlashes returns 5, one past the last slash at index 3.
 * BuildZipEntryPath reverses this split.
 */
#include "maps/munzipnames.h"

namespace maps::mUnzip {

long ReplaceSlashes(std::wstring& text)
{
    long after = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'/') {
            text[i] = L'\\';
            after = static_cast<long>(i) + 2;
        }
    }
    return after;
}

void SplitZipName(std::wstring& name, std::wstring& folder)
{
    if (const auto nul = name.find(L'\0'); nul != std::wstring::npos)
        name.resize(nul);
    const long after = ReplaceSlashes(name);
    // Only 1 means no slash was found; a top-level name leaves `folder` untouched.
    if (after > 1) {
        folder = name.substr(0, static_cast<std::size_t>(after - 2));
        name = name.substr(static_cast<std::size_t>(after - 1));
    }
}

std::wstring BuildZipEntryPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || folder == std::wstring(1, L'\0'))
        return name;
    std::wstring path = folder + L"/" + name;
    for (auto& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

} // namespace maps::mUnzip
