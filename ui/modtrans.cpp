#include "ui/modtrans.h"

#include <deque>
#include <memory>

#include "core/msgwait.h"
#include "platform/controls/ticks.h"
#include "ui/frmpopmsg.h"
#include "ui/toastlogic.h"

namespace ui::modTrans {

namespace {

void ShowNow(const std::wstring& text)
{
    frmPopMsg& form = frmPopMsg::instance();
    Slatework_PopupMessage& body = form.Slatework_PopupMessage1(); // loads the window when needed
    body.Caption(text);
    body.TransparencyDirection(36);
    // Every notice gets its full three seconds, also one that comes during a fade-out.
    form.restartHide();
    form.Show();
}

struct Turns {
    bool on = false;
    bool showing = false; // the toast shows a notice that waited its turn
    std::deque<std::wstring> waiting;
    // The next notice comes once the unload of the last one has unwound: the toast may
    // unload from inside its body's own tick, whose objects a new load replaces.
    std::unique_ptr<controls::Ticker> next;
    bool active() const { return on || showing || !waiting.empty(); }
};

Turns& TheTurns()
{
    static Turns turns;
    return turns;
}

void ShowNextInTurn()
{
    Turns& turns = TheTurns();
    frmPopMsg& form = frmPopMsg::instance();
    if (form.loaded())
        return; // its unload brings the next
    turns.showing = false;
    if (core::IsProgramClosing()) {
        turns.waiting.clear();
        return;
    }
    while (!turns.waiting.empty() && !form.loaded()) {
        const std::wstring text = std::move(turns.waiting.front());
        turns.waiting.pop_front();
        ShowNow(text); // a window that cannot be made lets the next one try
        turns.showing = form.loaded();
    }
}

void ToastUnloaded()
{
    Turns& turns = TheTurns();
    if (!turns.showing && turns.waiting.empty())
        return;
    turns.next = controls::Ticks().create([] {
        TheTurns().next.reset();
        ShowNextInTurn();
    });
    turns.next->start(1);
}

} // namespace

void ShowPopMsg(const std::wstring& text)
{
    Turns& turns = TheTurns();
    if (!turns.active()) {
        ShowNow(text);
        return;
    }
    turns.waiting.push_back(text);
    if (!turns.next)
        ShowNextInTurn();
}

void TakeTurns(bool on)
{
    Turns& turns = TheTurns();
    turns.on = on;
    if (on)
        frmPopMsg::instance().onUnloaded(ToastUnloaded);
}

void DropWaitingNotices()
{
    Turns& turns = TheTurns();
    turns.on = false;
    turns.showing = false;
    turns.waiting.clear();
    turns.next.reset();
}

size_t WaitingNotices() { return TheTurns().waiting.size(); }

void KeepPopMsgOnTop()
{
    frmPopMsg& form = frmPopMsg::instance();
    if (form.loaded() && IsWindowVisible(form.hWnd()))
        form.raise();
}

int SetTransparency(HWND window, std::int16_t level)
{
    if (!IsAlphaLevel(level))
        return kTransparencyOutOfRange;
    bool failed = false;
    SetLastError(0);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (style == 0 && GetLastError() != 0)
        failed = true;
    SetLastError(0);
    if (SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED) == 0 && GetLastError() != 0)
        failed = true;
    if (!SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(level), LWA_ALPHA))
        failed = true;
    return failed ? kTransparencyFailed : kTransparencyDone;
}

} // namespace ui::modTrans
