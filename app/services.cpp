/*
 * Routes notices and popups to a handler set through the setters, or to the ui modules when none
 * is set; the other calls pass straight through to modTrans.
 */
#include "app/services.h"

#include "ui/modpopups.h"
#include "ui/modtrans.h"

namespace app {

namespace {
// Each handler is a function-local static; setting an empty function brings the ui module's
// default back.
std::function<void(const std::wstring&)>& PopMsgHandler()
{
    static std::function<void(const std::wstring&)> handler;
    return handler;
}
std::function<void(const std::wstring&, const std::wstring&)>& PopupHandler()
{
    static std::function<void(const std::wstring&, const std::wstring&)> handler;
    return handler;
}
} // namespace

void ShowPopMsg(const std::wstring& message)
{
    // Checked on every call, so a handler set later takes effect at once.
    if (PopMsgHandler())
        PopMsgHandler()(message);
    else
        ui::modTrans::ShowPopMsg(message);
}

void KeepNoticeOnTop() { ui::modTrans::KeepPopMsgOnTop(); }

void NoticesTakeTurns(bool on) { ui::modTrans::TakeTurns(on); }

void DropWaitingNotices() { ui::modTrans::DropWaitingNotices(); }

void ShowPopup(const std::wstring& message, const std::wstring& title)
{
    if (PopupHandler())
        PopupHandler()(message, title);
    else
        ui::modPopups::ShowPopup(message, title);
}

void SetShowPopMsgHandler(std::function<void(const std::wstring&)> handler) { PopMsgHandler() = std::move(handler); }

void SetShowPopupHandler(std::function<void(const std::wstring&, const std::wstring&)> handler)
{
    PopupHandler() = std::move(handler);
}

} // namespace app
