// Starting the game program and watching it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace launch {

// Owns one kernel handle and closes it.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    ~KernelHandle() { reset(); }
    KernelHandle(KernelHandle&& other) noexcept : handle_(other.release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE release()
    {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset()
    {
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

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
