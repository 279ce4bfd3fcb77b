// Making sure a folder exists, creating each missing level of its path.
#pragma once

#include <string>

namespace maps {

// True when `path` is a folder afterwards (it existed or was created). A file standing
// where a folder is needed, a missing drive or no rights give false.
bool CreatePath(const std::wstring& path);
bool CheckPath(const std::wstring& path);

} // namespace maps
