/*
 * Turns a zip entry name into plain folder and file names below the unzip folder, or refuses it.
 * ResolveEntryTarget splits the name at either slash kind, replacing blanks on the way when asked.
 * It passes every part it keeps through IsPlainFileName, which leaves reserved device names to
 * core::IsDeviceName.
 */
#include "maps/zipnames.h"

#include "core/detailreply.h"

#include <algorithm>
#include <cwctype>

namespace maps {

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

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
    return !core::IsDeviceName(name);
}

std::optional<EntryTarget> ResolveEntryTarget(std::wstring_view entryName, bool useFolderNames, bool spaceToUnderscore)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : entryName) {
        // Both slash kinds split, so "a\b/c" gives folders a and b and file c; two separators in a
        // row leave an empty part, which IsPlainFileName refuses.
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
        // A folder entry such as "a/b/" keeps folders a and b with an empty file; an empty name
        // leaves no folders and is refused.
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
