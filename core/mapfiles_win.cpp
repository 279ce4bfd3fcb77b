/*
 * Looks a map file up on disk only after the folder and name checks pass.
 */
#include "core/mapfiles.h"

#include "core/listfiles.h"

namespace core {

bool MapFileExists(std::wstring_view gameFolder, std::wstring_view fileName)
{
    if (!IsKnownGameFolder(gameFolder) || !IsExactFileName(fileName))
        return false;
    return PathExists(MapsFolder(gameFolder) + std::wstring(fileName));
}

} // namespace core
