/*
 * Maps the stored game-folder text to the settings view's status: the box and prompt label when
 * the folder is missing, and Launch refused only for core::kNotFound.
 */
#include "launch/gamefolder.h"

#include "core/settings.h"

namespace launch {

ExePathStatus ExePathStatusFor(std::wstring_view gameFolder)
{
    const bool notFound = gameFolder == core::kNotFound;
    const bool missing = notFound || gameFolder.empty();
    return {missing, missing ? kLocateGameLabel : kGameFolderSet, !notFound};
}

} // namespace launch
