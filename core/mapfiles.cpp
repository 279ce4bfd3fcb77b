/*
 * Decides whether a game folder is usable, forms its maps folder path, and checks that a name is
 * one plain file name before it is joined.
 */
#include "core/mapfiles.h"

#include "core/detailreply.h"
#include "core/settings.h"

namespace core {

bool IsKnownGameFolder(std::wstring_view gameFolder)
{
    return !gameFolder.empty() && gameFolder != kNotFound;
}

std::wstring MapsFolder(std::wstring_view gameFolder)
{
    return std::wstring(gameFolder) + L"\\maps\\";
}

bool IsExactFileName(std::wstring_view name)
{
    if (name.empty() || name.size() > 255 || name == L"." || name == L"..")
        return false;
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    for (auto c : name) {
        // Control characters and any separator, drive colon or wildcard reject the name.
        if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            return false;
    }
    return !IsDeviceName(name);
}

} // namespace core
