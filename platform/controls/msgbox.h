// Message boxes behind a seam, so tests see what would have been shown without a modal
// loop. `flags` and the answer are the window system's (MB_..., IDOK...).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace controls {

using MessageBoxHandler =
    std::function<int(void* owner, const std::wstring& text, const std::wstring& title, unsigned flags)>;

// Shows a message box through the installed handler, or the system's MessageBoxW.
int ShowMessageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned flags);

// Installs a handler for its lifetime; the previous one comes back afterwards.
class ScopedMessageBoxHandler {
public:
    explicit ScopedMessageBoxHandler(MessageBoxHandler handler);
    ~ScopedMessageBoxHandler();
    ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
    ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

private:
    MessageBoxHandler previous_;
};

// For tests: records every message box and answers with `answer` (1 = IDOK).
class RecordedMessageBoxes {
public:
    struct Shown {
        std::wstring text;
        std::wstring title;
        unsigned flags;
    };
    explicit RecordedMessageBoxes(int answer = 1);
    std::vector<Shown> shown;

private:
    int answer_;
    ScopedMessageBoxHandler scope_;
};

} // namespace controls
