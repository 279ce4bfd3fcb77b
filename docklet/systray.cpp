#include "docklet/systray.h"

#include "docklet/module.h"

#include <commctrl.h>
#include <oleauto.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>

namespace docklet {

namespace {

// A reference held for the length of a scope: events may release the object.
class KeepAlive {
public:
    explicit KeepAlive(IUnknown* object) : object_(object) { object_->AddRef(); }
    ~KeepAlive() { object_->Release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    IUnknown* object_;
};

// Every property read: a null out pointer is refused, anything else receives the value.
template <typename T>
HRESULT ReadProperty(T* out, std::type_identity_t<T> value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

} // namespace

UINT TrayCallbackMessage()
{
    // A message of its own: the host's own messages never read as notifications.
    static const UINT message = RegisterWindowMessageW(L"Quillet.SysTray.Notify");
    return message;
}

HRESULT CreateSysTray(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    auto* tray = new (std::nothrow) SysTray();
    if (!tray)
        return E_OUTOFMEMORY;
    const HRESULT result = tray->QueryInterface(riid, object);
    tray->Release();
    return result;
}

SysTray::SysTray() : internal_([this] { onTimer(); })
{
    LockModule();
    taskbar_ = CurrentTrayShell().findTaskbar();
    icon_ = internal_.icon();
    attachHost(internal_.hwnd());
    popupMenu_ = internal_.mPopup();
}

SysTray::~SysTray()
{
    // Each step on its own: none may keep the others from running.
    RemoveTrayIcon();
    detachHost();
    icon_ = nullptr;
    if (sink_) {
        sink_->Release();
        sink_ = nullptr;
    }
    UnlockModule();
}

HRESULT SysTray::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID__SysTray)) {
        *object = static_cast<_SysTray*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG SysTray::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG SysTray::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// ---------------------------------------------------------------- host and icon

HWND SysTray::host() const { return form_ ? form_ : internal_.hwnd(); }

void SysTray::attachHost(HWND window)
{
    if (window && SetWindowSubclass(window, HostProc, subclassId(), reinterpret_cast<DWORD_PTR>(this)))
        form_ = window;
    else
        form_ = internal_.hwnd();
}

void SysTray::detachHost()
{
    if (form_)
        RemoveWindowSubclass(form_, HostProc, subclassId());
    form_ = nullptr;
}

HRESULT SysTray::AddTrayIcon()
{
    const HWND window = host();
    if (!icon_)
        return E_HANDLE;
    if (!SetWindowSubclass(window, IconProc, subclassId(), reinterpret_cast<DWORD_PTR>(this)))
        return E_INVALIDARG;
    record_ = {};
    record_.cbSize = sizeof record_;
    record_.hWnd = window;
    record_.uID = kTrayIconId;
    record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record_.uCallbackMessage = TrayCallbackMessage();
    record_.hIcon = icon_;
    const std::wstring tip = TrayTipText(tip_);
    tip.copy(record_.szTip, tip.size());
    CurrentTrayShell().notify(NIM_ADD, &record_);
    iconWindow_ = window;
    return S_OK;
}

void SysTray::RemoveTrayIcon()
{
    if (!iconWindow_)
        return;
    // The subclass comes off the window it was put on, whatever the host is now.
    RemoveWindowSubclass(iconWindow_, IconProc, subclassId());
    iconWindow_ = nullptr;
    record_.uFlags = 0;
    CurrentTrayShell().notify(NIM_DELETE, &record_);
}

void SysTray::hostDestroyed(HWND window)
{
    if (window == iconWindow_)
        RemoveTrayIcon();
    if (window == form_) {
        detachHost();
        if (window != internal_.hwnd()) {
            attachHost(internal_.hwnd());
            popupMenu_ = nullptr;
        }
    }
}

LRESULT CALLBACK SysTray::IconProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<SysTray*>(data);
    if (message == TrayCallbackMessage() && w == kTrayIconId) {
        KeepAlive alive(self);
        self->onNotification(l);
    } else if (message == WM_NCDESTROY) {
        self->hostDestroyed(window);
    }
    return DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK SysTray::HostProc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<SysTray*>(data);
    if (message == WM_NCDESTROY) {
        self->hostDestroyed(window);
        return DefSubclassProc(window, message, w, l);
    }
    // The host's own handling first, then the object's.
    const LRESULT result = DefSubclassProc(window, message, w, l);
    if (message == WM_SIZE) {
        KeepAlive alive(self);
        self->onHostResized(window);
    }
    return result;
}

// ---------------------------------------------------------------- notifications

void SysTray::raise(HRESULT (STDMETHODCALLTYPE __SysTray::*event)())
{
    if (__SysTray* sink = sink_) {
        sink->AddRef();
        (sink->*event)();
        sink->Release();
    }
}

void SysTray::raise(HRESULT (STDMETHODCALLTYPE __SysTray::*event)(short*), short button)
{
    if (__SysTray* sink = sink_) {
        sink->AddRef();
        (sink->*event)(&button);
        sink->Release();
    }
}

void SysTray::onNotification(LPARAM mouseMessage)
{
    if (!popupMenu_)
        popupStyle_ = stNone;
    const MouseRow* row = FindMouseRow(static_cast<unsigned>(LOWORD(mouseMessage)));
    if (!row)
        return;
    for (TrayStep step : row->steps) {
        switch (step) {
        case TrayStep::Restore:
            if ((restoreFromTrayOn_ & row->bit) && IsIconic(host()))
                FormRestore();
            break;
        case TrayStep::MouseMove:
            raise(&__SysTray::MouseMove);
            break;
        case TrayStep::MouseDown:
            raise(&__SysTray::MouseDown, row->button);
            break;
        case TrayStep::MouseUp:
            raise(&__SysTray::MouseUp, row->button);
            break;
        case TrayStep::Click:
            raise(&__SysTray::Click, row->button);
            break;
        case TrayStep::DblClick:
            raise(&__SysTray::DblClick, row->button);
            break;
        case TrayStep::Popup:
            if ((popupStyle_ & row->bit) && popupMenu_)
                showPopup();
            break;
        }
    }
}

void SysTray::showPopup()
{
    const HWND owner = host();
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if its owner is in front, and
    // the null message afterwards lets the next notification open it again.
    SetForegroundWindow(owner);
    TrackPopupMenu(popupMenu_, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    if (IsWindow(owner))
        PostMessageW(owner, WM_NULL, 0, 0);
}

void SysTray::onHostResized(HWND window)
{
    if (minimizing_ || window != form_)
        return;
    if (IsIconic(window)) {
        FormMinimize();
        return;
    }
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    lastMaximized_ = IsZoomed(window) != FALSE;
}

void SysTray::onTimer()
{
    const HWND taskbar = CurrentTrayShell().findTaskbar();
    if (taskbar && taskbar != taskbar_ && iconWindow_) {
        KeepAlive alive(this);
        taskbar_ = taskbar;
        RemoveTrayIcon();
        if (SUCCEEDED(AddTrayIcon()))
            raise(&__SysTray::Refreshed);
        return;
    }
    taskbar_ = taskbar;
}

// ---------------------------------------------------------------- properties

HRESULT SysTray::get_Persistent(BOOL* value) { return ReadProperty(value, internal_.timerEnabled()); }

HRESULT SysTray::put_Persistent(BOOL value)
{
    internal_.setTimerEnabled(value != FALSE);
    return S_OK;
}

HRESULT SysTray::get_RestoreFromTrayOn(long* value) { return ReadProperty(value, restoreFromTrayOn_); }

HRESULT SysTray::put_RestoreFromTrayOn(long value)
{
    restoreFromTrayOn_ = value;
    return S_OK;
}

HRESULT SysTray::get_TrayFormStyle(long* value) { return ReadProperty(value, trayFormStyle_); }

HRESULT SysTray::put_TrayFormStyle(long value)
{
    trayFormStyle_ = value;
    if ((value & stHideTrayWhenNotMin) && IsWindowVisible(host()))
        RemoveTrayIcon();
    return S_OK;
}

HRESULT SysTray::get_PopupStyle(long* value) { return ReadProperty(value, popupStyle_); }

HRESULT SysTray::put_PopupStyle(long value)
{
    popupStyle_ = value;
    return S_OK;
}

HRESULT SysTray::get_Icon(HICON* value) { return ReadProperty(value, icon_); }

HRESULT SysTray::put_Icon(HICON value)
{
    icon_ = value;
    if (iconWindow_) {
        record_.hIcon = icon_;
        record_.uFlags = NIF_ICON;
        CurrentTrayShell().notify(NIM_MODIFY, &record_);
    }
    return S_OK;
}

HRESULT SysTray::get_Visible(BOOL* value) { return ReadProperty(value, iconWindow_ != nullptr); }

HRESULT SysTray::put_Visible(BOOL value)
{
    bool show = value != FALSE;
    if (trayFormStyle_ & stHideTrayWhenNotMin)
        show = !IsWindowVisible(host());
    if (show == (iconWindow_ != nullptr))
        return S_OK;
    if (show)
        return AddTrayIcon();
    RemoveTrayIcon();
    return S_OK;
}

HRESULT SysTray::get_Form(HWND* value) { return ReadProperty(value, host()); }

HRESULT SysTray::put_Form(HWND value)
{
    const HWND next = value ? value : internal_.hwnd();
    if (!IsWindow(next) || GetWindowThreadProcessId(next, nullptr) != GetCurrentThreadId())
        return E_INVALIDARG;
    if (next == host())
        return S_OK;
    detachHost();
    attachHost(next);
    popupMenu_ = nullptr;
    lastMaximized_ = IsZoomed(next) != FALSE;
    return S_OK;
}

HRESULT SysTray::get_PopupMenu(HMENU* value) { return ReadProperty(value, popupMenu_); }

HRESULT SysTray::put_PopupMenu(HMENU value)
{
    popupMenu_ = value;
    return S_OK;
}

HRESULT SysTray::get_TrayTip(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = SysAllocStringLen(tip_.data(), static_cast<UINT>(tip_.size()));
    return *value || tip_.empty() ? S_OK : E_OUTOFMEMORY;
}

HRESULT SysTray::put_TrayTip(const wchar_t* value)
{
    tip_ = value ? value : L"";
    if (iconWindow_) {
        const std::wstring tip = TrayTipText(tip_);
        std::fill(std::begin(record_.szTip), std::end(record_.szTip), L'\0');
        tip.copy(record_.szTip, tip.size());
        record_.uFlags = NIF_TIP;
        CurrentTrayShell().notify(NIM_MODIFY, &record_);
    }
    return S_OK;
}

// ---------------------------------------------------------------- methods

HRESULT SysTray::ShowAbout()
{
    internal_.ShowAboutBox();
    return S_OK;
}

HRESULT SysTray::FormMinimize()
{
    KeepAlive alive(this);
    const HWND window = host();
    if (!IsIconic(window)) {
        // The host's size message from this comes back here; it must not run this twice.
        minimizing_ = true;
        ShowWindow(window, SW_MINIMIZE);
        minimizing_ = false;
    }
    if (trayFormStyle_ & stHideFormWhenMin)
        ShowWindow(window, SW_HIDE);
    HRESULT result = S_OK;
    if ((trayFormStyle_ & stHideTrayWhenNotMin) && !iconWindow_)
        result = AddTrayIcon();
    raise(&__SysTray::Minimize);
    return result;
}

HRESULT SysTray::FormRestore()
{
    KeepAlive alive(this);
    const HWND window = host();
    if (IsIconic(window))
        ShowWindow(window, lastMaximized_ ? SW_SHOWMAXIMIZED : SW_RESTORE);
    SetForegroundWindow(window);
    if ((trayFormStyle_ & stHideTrayWhenNotMin) && iconWindow_)
        RemoveTrayIcon();
    raise(&__SysTray::Restore);
    return S_OK;
}

HRESULT SysTray::SetEventSink(__SysTray* sink)
{
    if (sink)
        sink->AddRef();
    if (sink_)
        sink_->Release();
    sink_ = sink;
    return S_OK;
}

} // namespace docklet
