// The toast and the balloon as the main window calls them. Until the themes and popups
// subsystem provides them, a handler set here does the showing (tests capture it).
#pragma once

#include <functional>
#include <string>

namespace app {

void ShowPopMsg(const std::wstring& message);
void ShowPopup(const std::wstring& message, const std::wstring& title);

void SetShowPopMsgHandler(std::function<void(const std::wstring&)> handler);
void SetShowPopupHandler(std::function<void(const std::wstring& message, const std::wstring& title)> handler);

} // namespace app
