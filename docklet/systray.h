// The tray class SysTray: the icon record, the host window with its two subclasses, the
// mouse table, minimising to the icon and restoring from it, and the taskbar check.
#pragma once

#include "docklet/docklet.h"
#include "docklet/frminternal.h"

#include <windows.h>
#include <ocidl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace docklet {

// Makes a new SysTray and asks it for `riid` (the creator's reference).
HRESULT CreateSysTray(REFIID riid, void** object);

// The private message the icon's notifications arrive with at the host.
UINT TrayCallbackMessage();

// Identifier of the icon in the notification area (one icon per host window).
inline constexpr UINT kTrayIconId = 1;

class SysTray;

// The connection point of the event interface __SysTray: any number of sinks, each reached
// through IDispatch by the events' dispatch numbers. It lives inside its object and counts
// its references there.
class SysTrayEvents final : public IConnectionPoint {
public:
    explicit SysTrayEvents(SysTray& owner) : owner_(owner) {}
    ~SysTrayEvents();
    SysTrayEvents(const SysTrayEvents&) = delete;
    SysTrayEvents& operator=(const SysTrayEvents&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    // Calls the event on every connected sink; a sink may disconnect meanwhile.
    void raise(DISPID event, short* button);

private:
    struct Connection {
        DWORD cookie;
        IDispatch* sink; // referenced
    };
    SysTray& owner_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

class SysTray final : public _SysTray, public IConnectionPointContainer, public IProvideClassInfo {
public:
    SysTray();
    SysTray(const SysTray&) = delete;
    SysTray& operator=(const SysTray&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE get_Persistent(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_Persistent(BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_RestoreFromTrayOn(long* value) override;
    HRESULT STDMETHODCALLTYPE put_RestoreFromTrayOn(long value) override;
    HRESULT STDMETHODCALLTYPE get_TrayFormStyle(long* value) override;
    HRESULT STDMETHODCALLTYPE put_TrayFormStyle(long value) override;
    HRESULT STDMETHODCALLTYPE get_PopupStyle(long* value) override;
    HRESULT STDMETHODCALLTYPE put_PopupStyle(long value) override;
    HRESULT STDMETHODCALLTYPE get_Icon(HICON* value) override;
    HRESULT STDMETHODCALLTYPE put_Icon(HICON value) override;
    HRESULT STDMETHODCALLTYPE get_Visible(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_Visible(BOOL value) override;
    HRESULT STDMETHODCALLTYPE get_Form(HWND* value) override;
    HRESULT STDMETHODCALLTYPE put_Form(HWND value) override;
    HRESULT STDMETHODCALLTYPE get_PopupMenu(HMENU* value) override;
    HRESULT STDMETHODCALLTYPE put_PopupMenu(HMENU value) override;
    HRESULT STDMETHODCALLTYPE get_TrayTip(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_TrayTip(const wchar_t* value) override;
    HRESULT STDMETHODCALLTYPE ShowAbout() override;
    HRESULT STDMETHODCALLTYPE FormMinimize() override;
    HRESULT STDMETHODCALLTYPE FormRestore() override;
    HRESULT STDMETHODCALLTYPE SetEventSink(TrayEventSink* sink) override;

    // IConnectionPointContainer: the one connection point, of __SysTray.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
    // IProvideClassInfo: the class SysTray of the type library in the library's module.
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;

    // The library's hidden window (tests look at the About box through it).
    const frmInternal& internalForm() const { return internal_; }

private:
    ~SysTray();
    HWND host() const;
    HRESULT AddTrayIcon();
    void RemoveTrayIcon();
    void attachHost(HWND window);
    void detachHost();
    void hostDestroyed(HWND window);
    void onNotification(LPARAM mouseMessage);
    void onHostResized(HWND window);
    void onTimer();
    void showPopup();
    void raise(HRESULT (STDMETHODCALLTYPE TrayEventSink::*event)(), DISPID id);
    void raise(HRESULT (STDMETHODCALLTYPE TrayEventSink::*event)(short*), DISPID id, short button);
    UINT_PTR subclassId() const { return reinterpret_cast<UINT_PTR>(this); }

    static LRESULT CALLBACK IconProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LONG refs_ = 1;
    frmInternal internal_;
    NOTIFYICONDATAW record_{};
    HWND iconWindow_ = nullptr; // the window the shown icon belongs to, with the icon subclass
    HWND form_ = nullptr;       // the host, with the size subclass
    HICON icon_ = nullptr;
    HMENU popupMenu_ = nullptr;
    std::wstring tip_;
    long popupStyle_ = stOnRightUp;
    long restoreFromTrayOn_ = stOnLeftDblClick;
    long trayFormStyle_ = stNormal;
    bool lastMaximized_ = false;
    bool minimizing_ = false;
    HWND taskbar_ = nullptr;
    TrayEventSink* sink_ = nullptr;
    SysTrayEvents events_{*this};
};

} // namespace docklet
