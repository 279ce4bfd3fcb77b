// The program's small modal question: a title, a prompt, a one-line answer with a default
// text, OK and Cancel. Cancel (also the close box and Esc) answers the empty text.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

inline constexpr wchar_t kInputBoxClass[] = L"TorvaneInputBox";

// Shows the box over `owner` (disabled meanwhile) and returns the answer once it closes.
// Window messages keep flowing while it is up. When the program is closing the box goes
// and the empty text comes back.
std::wstring InputBox(const std::wstring& prompt, const std::wstring& title, const std::wstring& defaultText,
                      HWND owner = nullptr);

// The box's controls, for tests that answer it (child control ids).
inline constexpr int kInputBoxAnswerId = 101;
inline constexpr int kInputBoxPromptId = 102;

} // namespace ui
