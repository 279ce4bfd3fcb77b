// The program's version, from the build (the project version in CMakeLists.txt).
#pragma once

#include <string>

#ifndef TORVANE_VERSION_MAJOR
#define TORVANE_VERSION_MAJOR 0
#define TORVANE_VERSION_MINOR 0
#define TORVANE_VERSION_PATCH 0
#endif

namespace app {

// "major.minor" and "major.minor.revision".
inline std::wstring ShortVersion()
{
    return std::to_wstring(TORVANE_VERSION_MAJOR) + L"." + std::to_wstring(TORVANE_VERSION_MINOR);
}
inline std::wstring FullVersion() { return ShortVersion() + L"." + std::to_wstring(TORVANE_VERSION_PATCH); }

} // namespace app
