#include "launch/gameprocess.h"

#include <cstdint>
#include <vector>

namespace launch {

std::optional<LaunchedGame> StartGame(const std::wstring& application, const std::wstring& commandLine,
                                      const std::wstring& workingFolder)
{
    // CreateProcessW may write into the command line it is given.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | HIGH_PRIORITY_CLASS, nullptr, workingFolder.c_str(), &startup, &info))
        return std::nullopt;
    LaunchedGame game;
    game.process = KernelHandle(info.hProcess);
    game.thread = KernelHandle(info.hThread);
    game.processId = info.dwProcessId;
    game.threadId = info.dwThreadId;
    // Some systems ignore the class among the creation flags; set it before the game runs.
    SetPriorityClass(info.hProcess, HIGH_PRIORITY_CLASS);
    if (ResumeThread(info.hThread) == static_cast<DWORD>(-1)) {
        TerminateProcess(info.hProcess, 1);
        return std::nullopt;
    }
    return game;
}

bool GameEnded(const LaunchedGame& game)
{
    return WaitForSingleObject(game.process.get(), 1) != WAIT_TIMEOUT;
}

std::wstring HandleText(HANDLE handle)
{
    return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle));
}

} // namespace launch
