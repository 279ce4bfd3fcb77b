/*
 * Implements the tray object. It owns the hidden frmInternal window, keeps one notification-area
 * icon whose record it edits and resends through the current TrayShell, and subclasses the host
 * window twice: IconProc for the icon's callback messages and HostProc for size changes. A mouse
 * notification is looked up in the mouse table and run as a series of steps: restore, events,
 * popup menu. Each event reaches the direct sink, then every IDispatch sink of the embedded
 * connection point, which shares the object's reference count. The hidden window's timer rechecks
 * the taskbar each second.
 */
#include "docklet/systray.h"

#include "docklet/module.h"
#include "platform/com/object.h"

#include <commctrl.h>
#include <olectl.h>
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
    // The constructor adds a reference and the destructor drops it, so if a handler released the
    // last outside reference, deletion waits until the scope ends and the member calls have
    // returned.
    explicit KeepAlive(_SysTray* object) : object_(object) { object_->AddRef(); }
    ~KeepAlive() { object_->Release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    _SysTray* object_;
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
    static const UINT message = RegisterWindowMessageW(kTrayNotifyMessageName);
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
    // The object starts with one reference; QueryInterface adds the caller's and Release drops the
    // starting one. On success the count goes 1, 2, 1; on failure it goes 1, 0 and the object
    // deletes itself.
    const HRESULT result = tray->QueryInterface(riid, object);
    tray->Release();
    return result;
}

SysTray::SysTray() : internal_([this] { onTimer(); })
{
    // Keeps DllCanUnloadNow answering S_FALSE while the object lives; the destructor balances it.
    LockModule();
    // The first taskbar handle is the baseline onTimer compares against.
    taskbar_ = CurrentTrayShell().findTaskbar();
    icon_ = internal_.icon();
    // Until put_Form names a window, the hidden window is the host, with its default icon and
    // menu.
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
    // IUnknown and _SysTray give the same pointer, which fixes the object's identity; the
    // connection point is reached only through the container calls.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID__SysTray))
        *object = static_cast<_SysTray*>(this);
    else if (IsEqualIID(riid, IID_IConnectionPointContainer))
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(riid, IID_IProvideClassInfo))
        *object = static_cast<IProvideClassInfo*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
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

// The subclass id is the object's address, so two objects on one window keep separate subclasses.
// On a null window or a failed subclass, form_ becomes the hidden window, so it is not null after
// this call.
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
    // The icon subclass goes on the current host, the window the shell sends the callback message
    // to.
    if (!SetWindowSubclass(window, IconProc, subclassId(), reinterpret_cast<DWORD_PTR>(this)))
        return E_INVALIDARG;
    record_ = {};
    record_.cbSize = sizeof record_;
    record_.hWnd = window;
    record_.uID = kTrayIconId;
    record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record_.uCallbackMessage = TrayCallbackMessage();
    record_.hIcon = icon_;
    // record_ was zeroed above, so the copied text stays terminated when it is shorter than szTip.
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
    // NIM_DELETE needs only hWnd and uID, which still hold the values of the add.
    record_.uFlags = 0;
    CurrentTrayShell().notify(NIM_DELETE, &record_);
}

// Both subclasses call this on WM_NCDESTROY; when one window carries both, the second call finds
// iconWindow_ and form_ already null and does nothing. A destroyed caller form hands the host back
// to the hidden window, without a popup menu.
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
    // The icon's uID arrives in wParam and the mouse message in lParam.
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
    // The object lets go of the window before the rest of the chain sees its last message.
    if (message == WM_NCDESTROY) {
        self->hostDestroyed(window);
        return DefSubclassProc(window, message, w, l);
    }
    // The host's own handling first, then the object's.
    const LRESULT result = DefSubclassProc(window, message, w, l);
    // Runs after the host's own handling so onHostResized reads the window's new state.
    if (message == WM_SIZE) {
        KeepAlive alive(self);
        self->onHostResized(window);
    }
    return result;
}

// ---------------------------------------------------------------- notifications

// Each event goes to the direct sink first, then to the sinks of the connection point.
void SysTray::raise(HRESULT (STDMETHODCALLTYPE TrayEventSink::*event)(), DISPID id)
{
    // The sink is referenced for the call, so a handler that calls SetEventSink cannot free it
    // mid-call; event results are ignored.
    if (TrayEventSink* sink = sink_) {
        sink->AddRef();
        (sink->*event)();
        sink->Release();
    }
    events_.raise(id, nullptr);
}

void SysTray::raise(HRESULT (STDMETHODCALLTYPE TrayEventSink::*event)(short*), DISPID id, short button)
{
    if (TrayEventSink* sink = sink_) {
        sink->AddRef();
        (sink->*event)(&button);
        sink->Release();
    }
    // The connection point gets the address of the same local copy, so a button value the direct
    // sink changed is passed on.
    events_.raise(id, &button);
}

void SysTray::onNotification(LPARAM mouseMessage)
{
    // With no menu the style is cleared, so a later put_PopupMenu alone does not bring popups
    // back; PopupStyle must be set again.
    if (!popupMenu_)
        popupStyle_ = stNone;
    // Mouse messages without a row in the table are ignored.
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
            raise(&TrayEventSink::MouseMove, kEventMouseMove);
            break;
        case TrayStep::MouseDown:
            raise(&TrayEventSink::MouseDown, kEventMouseDown, row->button);
            break;
        case TrayStep::MouseUp:
            raise(&TrayEventSink::MouseUp, kEventMouseUp, row->button);
            break;
        case TrayStep::Click:
            raise(&TrayEventSink::Click, kEventClick, row->button);
            break;
        case TrayStep::DblClick:
            raise(&TrayEventSink::DblClick, kEventDblClick, row->button);
            break;
        case TrayStep::Popup:
            // The menu is checked again because a handler raised earlier in the same row may have
            // cleared it.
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
    // Without TPM_RETURNCMD the chosen command goes to the owner as WM_COMMAND; the call blocks
    // until the menu closes, and the owner may be gone by then.
    TrackPopupMenu(popupMenu_, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    if (IsWindow(owner))
        PostMessageW(owner, WM_NULL, 0, 0);
}

void SysTray::onHostResized(HWND window)
{
    // FormMinimize sets minimizing_ while it minimises, so the size message that causes does not
    // loop back into it.
    if (minimizing_ || window != form_)
        return;
    // A minimise by the user takes the same path as FormMinimize, so hiding and the icon follow
    // the same styles.
    if (IsIconic(window)) {
        FormMinimize();
        return;
    }
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    // Recorded before any minimise, so FormRestore can bring the host back maximised.
    lastMaximized_ = IsZoomed(window) != FALSE;
}

void SysTray::onTimer()
{
    const HWND taskbar = CurrentTrayShell().findTaskbar();
    // A new taskbar handle re-adds a shown icon. Example: taskbar_ is A; for one tick the look-up
    // returns null, so taskbar_ becomes null; the next tick returns B, which differs, and the icon
    // is added again with Refreshed raised.
    if (taskbar && taskbar != taskbar_ && iconWindow_) {
        KeepAlive alive(this);
        taskbar_ = taskbar;
        RemoveTrayIcon();
        if (SUCCEEDED(AddTrayIcon()))
            raise(&TrayEventSink::Refreshed, kEventRefreshed);
        return;
    }
    taskbar_ = taskbar;
}

// ---------------------------------------------------------------- properties

HRESULT SysTray::get_Persistent(BOOL* value) { return ReadProperty(value, internal_.timerEnabled()); }

HRESULT SysTray::put_Persistent(BOOL value)
{
    // Persistent is the timer's state: with it off, no taskbar check runs.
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
    // Only removes: a hidden host gets its icon later, from FormMinimize or put_Visible.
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
        // NIF_ICON alone leaves the shell's message and tip unchanged.
        record_.uFlags = NIF_ICON;
        CurrentTrayShell().notify(NIM_MODIFY, &record_);
    }
    return S_OK;
}

HRESULT SysTray::get_Visible(BOOL* value) { return ReadProperty(value, iconWindow_ != nullptr); }

HRESULT SysTray::put_Visible(BOOL value)
{
    bool show = value != FALSE;
    // With stHideTrayWhenNotMin the argument is ignored: Visible = TRUE on a visible host gives
    // show = false, and a shown icon is removed.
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
    // SetWindowSubclass works only on windows of the calling thread, so other windows are refused
    // before anything changes.
    if (!IsWindow(next) || GetWindowThreadProcessId(next, nullptr) != GetCurrentThreadId())
        return E_INVALIDARG;
    if (next == host())
        return S_OK;
    detachHost();
    attachHost(next);
    // The menu belonged to the previous host and is cleared; a shown icon stays on its old window
    // until it is removed.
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
    // A null BSTR stands for an empty string, so an empty tip reports S_OK; only a failed
    // allocation of a non-empty tip gives E_OUTOFMEMORY.
    return *value || tip_.empty() ? S_OK : E_OUTOFMEMORY;
}

HRESULT SysTray::put_TrayTip(const wchar_t* value)
{
    tip_ = value ? value : L"";
    if (iconWindow_) {
        const std::wstring tip = TrayTipText(tip_);
        // copy writes no terminator, so clearing first stops a shorter tip keeping the tail of a
        // longer old one.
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
    // Hiding comes after the minimise, whether or not the host was already minimised.
    if (trayFormStyle_ & stHideFormWhenMin)
        ShowWindow(window, SW_HIDE);
    HRESULT result = S_OK;
    if ((trayFormStyle_ & stHideTrayWhenNotMin) && !iconWindow_)
        result = AddTrayIcon();
    // The event is raised even when adding the icon failed; that failure is the return value.
    raise(&TrayEventSink::Minimize, kEventMinimize);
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
    raise(&TrayEventSink::Restore, kEventRestore);
    return S_OK;
}

HRESULT SysTray::SetEventSink(TrayEventSink* sink)
{
    // Adding before releasing keeps the sink alive when the same sink is set again.
    if (sink)
        sink->AddRef();
    if (sink_)
        sink_->Release();
    sink_ = sink;
    return S_OK;
}

// ---------------------------------------------------------------- connection point

namespace {

// The container's list of connection points: the one of __SysTray.
class OnePointEnum final : public com::Object<IEnumConnectionPoints, IID_IEnumConnectionPoints> {
public:
    // The reference on the point counts on the SysTray, which stays alive while the enumerator
    // lives.
    OnePointEnum(IConnectionPoint* point, ULONG at) : point_(point), at_(at) { point_->AddRef(); }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override
    {
        // fetched may be null only when at most one element is asked for.
        if (!points || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        // There is one element: at_ is 0 before it and 1 after. Next(3) from the start fetches 1
        // with S_FALSE; the next call fetches 0.
        if (count > 0 && at_ == 0) {
            points[0] = point_;
            point_->AddRef();
            at_ = n = 1;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        if (count == 0)
            return S_OK;
        // Only Skip(1) from the start skips exactly; Skip(2) moves to the end and reports S_FALSE.
        const bool all = at_ == 0 && count == 1;
        at_ = 1;
        return all ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) OnePointEnum(point_, at_);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    ~OnePointEnum() { point_->Release(); }
    IConnectionPoint* point_;
    ULONG at_;
};

} // namespace

SysTrayEvents::~SysTrayEvents()
{
    // Runs as a member of the dying SysTray and drops the sinks still connected.
    for (const Connection& c : connections_)
        c.sink->Release();
}

HRESULT SysTrayEvents::QueryInterface(REFIID riid, void** object)
{
    return com::AnswerQuery<IID_IConnectionPoint>(static_cast<IConnectionPoint*>(this), riid, object);
}

// The point is a member of its object, so its references are the object's.
ULONG SysTrayEvents::AddRef() { return owner_.AddRef(); }
ULONG SysTrayEvents::Release() { return owner_.Release(); }

HRESULT SysTrayEvents::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = DIID___SysTray;
    return S_OK;
}

HRESULT SysTrayEvents::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    return owner_.QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT SysTrayEvents::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    // The event interface is a dispatch interface: a sink that answers only IDispatch is
    // called the same way.
    IDispatch* events = nullptr;
    // Either answer gives an IDispatch, so both kinds of sink are invoked alike.
    if (FAILED(sink->QueryInterface(DIID___SysTray, reinterpret_cast<void**>(&events)))
        && FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&events))))
        return CONNECT_E_CANNOTCONNECT;
    // Cookies start at 1 and only grow, so 0 names no connection and Unadvise(0) returns
    // CONNECT_E_NOCONNECTION.
    connections_.push_back({nextCookie_, events});
    *cookie = nextCookie_++;
    return S_OK;
}

HRESULT SysTrayEvents::Unadvise(DWORD cookie)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [cookie](const Connection& c) { return c.cookie == cookie; });
    if (found == connections_.end())
        return CONNECT_E_NOCONNECTION;
    IDispatch* sink = found->sink;
    // Erased before the release, so code the release runs sees the list without it.
    connections_.erase(found);
    sink->Release();
    return S_OK;
}

HRESULT SysTrayEvents::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

void SysTrayEvents::raise(DISPID event, short* button)
{
    // A copy with references: a handler may disconnect or connect sinks.
    std::vector<IDispatch*> sinks;
    for (const Connection& c : connections_) {
        c.sink->AddRef();
        sinks.push_back(c.sink);
    }
    VARIANT argument;
    VariantInit(&argument);
    // By reference, so handlers can change the button value; events without a button pass no
    // argument.
    argument.vt = VT_BYREF | VT_I2;
    argument.piVal = button;
    DISPPARAMS params{button ? &argument : nullptr, nullptr, button ? 1u : 0u, 0};
    for (IDispatch* sink : sinks) {
        // Results are ignored, and each copy's reference is dropped after its call.
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
}

HRESULT SysTray::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    *points = new (std::nothrow) OnePointEnum(&events_, 0);
    return *points ? S_OK : E_OUTOFMEMORY;
}

HRESULT SysTray::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(riid, DIID___SysTray))
        return CONNECT_E_NOCONNECTION;
    *point = &events_;
    events_.AddRef();
    return S_OK;
}

HRESULT SysTray::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return com::ModuleTypeInfo(ModuleInstance(), CLSID_SysTray, info);
}

} // namespace docklet
