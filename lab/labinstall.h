// Lab steps that install what Tessel and the browser look for: the fake game, laid out and
// registered as its 32-bit installer does, and the archiver's stand-in, registered as the
// real archiver registers itself. Tests pass keys of their own in place of the hives.
#pragma once

#include <windows.h>

#include <string>

namespace lab {

// A game folder holding the fake game (haloce.exe, copied from `labFolder`) and an empty
// "maps" folder, with "EXE Path" naming it under the machine hive's "...\Microsoft
// Games\Halo CE" and "...\Halo" keys, in the 32-bit view.
bool InstallFakeGame(const std::wstring& gameFolder, const std::wstring& labFolder, HKEY machineHive);

// WINZIP32.EXE copied from `labFolder` into `folder`; returns its full path, empty on failure.
std::wstring CopyWinZipStandIn(const std::wstring& folder, const std::wstring& labFolder);
// "DefDir" under the archiver's "directories" key in the user hive.
void RegisterWinZipDefDir(HKEY userHive, const std::wstring& folder);
// The "App Paths" entry "winzip32.exe" in the user hive, its default value the program.
void RegisterWinZipAppPath(HKEY userHive, const std::wstring& program);

} // namespace lab
