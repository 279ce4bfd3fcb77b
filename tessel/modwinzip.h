// modWinZip: starts the archiver to extract an archive into a folder.
#pragma once

#include <windows.h>

#include <string>

namespace tessel {

// The archiver's program: its "App Paths" registration (the user hive, then the machine
// hive's 32-bit view, then its 64-bit view), else the fixed path it was once looked for at.
std::wstring WinZipProgram(HKEY userHive, HKEY machineHive);

// Starts `program` -e "archive" "folder" with a normal, focused window, and does not wait.
// The program is the application name and is quoted on the command line, so a blank in
// its path never makes the system try a shorter program. Mode 1 (the only one) extracts.
// False when the program could not be started.
bool RunWinZip(const std::wstring& program, const std::wstring& archive, const std::wstring& folder, int mode = 1);

} // namespace tessel
