// Starting the game program and watching it.
#pragma once

#include <windows.h>

#include "platform/window/handles.h"

#include <optional>
#include <string>

namespace launch {

using KernelHandle = winhandle::KernelHandle;

// The game the browser started: its process and first thread. Replacing the record closes
// the handles of the game it held.
struct LaunchedGame {
    KernelHandle process;
    KernelHandle thread;
    DWORD processId = 0;
    DWORD threadId = 0;
};

// Starts `application` with a writable copy of `commandLine` (used as it is: it carries no
// program name) in `workingFolder`, at high priority, inheriting no handle. The game is
// created suspended and resumed once its priority class is set, so it never runs at
// another priority. Nothing when the start fails.
std::optional<LaunchedGame> StartGame(const std::wstring& application, const std::wstring& commandLine,
                                      const std::wstring& workingFolder);

// The watch's question: the game has ended (a wait that fails counts as ended).
bool GameEnded(const LaunchedGame& game);

// A handle as the status labels show it: its value in decimal.
std::wstring HandleText(HANDLE handle);

} // namespace launch
