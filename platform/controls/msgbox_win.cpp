/*
 * Sends each message box to a process-wide replaceable handler, or to MessageBoxW when none is
 * set; each scoped handler puts its predecessor back on destruction, so nested scopes must end in
 * reverse order.
 */
#include <windows.h>

#include "platform/controls/msgbox.h"

namespace controls {

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

int ShowMessageBox(void* owner, const std::wstring& text, const std::wstring& title, unsigned flags)
{
    if (Handler())
        return Handler()(owner, text, title, flags);
    return MessageBoxW(static_cast<HWND>(owner), text.c_str(), title.c_str(), flags);
}

ScopedMessageBoxHandler::ScopedMessageBoxHandler(MessageBoxHandler handler) : previous_(std::move(Handler()))
{
    Handler() = std::move(handler);
}

ScopedMessageBoxHandler::~ScopedMessageBoxHandler() { Handler() = std::move(previous_); }

// scope_ is declared after shown and answer_, so both exist before the handler is installed and
// outlive its removal.
RecordedMessageBoxes::RecordedMessageBoxes(int answer)
    : answer_(answer), scope_([this](void*, const std::wstring& text, const std::wstring& title, unsigned flags) {
          shown.push_back({text, title, flags});
          return answer_;
      })
{
}

} // namespace controls
