// Where the game keeps its maps, and whether a map file is there.
#pragma once

#include <string>
#include <string_view>

namespace core {

// A game folder the program can use: not empty and not "Not Found".
bool IsKnownGameFolder(std::wstring_view gameFolder);

// The game's maps folder: the game folder (no trailing backslash) followed by "\maps\".
std::wstring MapsFolder(std::wstring_view gameFolder);

// One plain file name that names exactly one file of a folder: no folder part, drive,
// wildcard or other character the system refuses, not "." or "..", no dot or blank at its
// end (the system would drop them and find another file), not a device name.
bool IsExactFileName(std::wstring_view name);

// True when a normal file of exactly this name is in the maps folder of the game folder.
// False without touching the disk when the game folder is unknown or the name is not an
// exact file name.
bool MapFileExists(std::wstring_view gameFolder, std::wstring_view fileName);

} // namespace core
