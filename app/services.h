// The toast and the balloon as the main window calls them: the toast window and the
// balloon relay of ui/. A handler set here takes their place (tests capture the texts
// with it).
#pragma once

#include <functional>
#include <string>

namespace app {

void ShowPopMsg(const std::wstring& message);
void ShowPopup(const std::wstring& message, const std::wstring& title);
// A toast on screen comes back over a window that came to the top.
void KeepNoticeOnTop();
// While on (the program's start), each notice waits for the one on screen to have had its
// full time; the waiting ones still show in turn after it is turned off. Dropping forgets
// those still waiting (the program is closing).
void NoticesTakeTurns(bool on);
void DropWaitingNotices();

void SetShowPopMsgHandler(std::function<void(const std::wstring&)> handler);
void SetShowPopupHandler(std::function<void(const std::wstring& message, const std::wstring& title)> handler);

} // namespace app
