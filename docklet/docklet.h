// docklet.dll: an icon for a window in the notification area.
//
// The library makes one class, SysTray, through its class object (DllGetClassObject); it
// needs no registration. Its type library Quillet (resource 1 of the library) describes the
// class, its interface _SysTray and its event interface __SysTray. A host creates the
// object, gives it its window, menu and icon, and shows the icon; the object turns the
// icon's mouse notifications into events, raised on every sink connected through the
// connection point of __SysTray (sinks that answer IDispatch, called by dispatch number)
// and on the one direct sink the library's own host may hand it; it shows the host's menu,
// minimises the host to the icon and brings it back, and puts the icon back when the
// taskbar has been re-created. It watches the host window through subclasses of its own
// (one for the icon's notifications while the icon is shown, one for the host's size
// changes while the window is the host); each is taken off exactly as it was put on. The
// last Release removes the icon and both subclasses.
//
// Everything runs on the thread that created the object, which must run a message loop.
#pragma once

#include "docklet/trayrules.h"

#include <windows.h>
#include <unknwn.h>

namespace docklet {

inline constexpr wchar_t kLibraryFile[] = L"docklet.dll";

// The type library Quillet 1.0: {563E2398-7C46-40EA-92C2-0D1333E2B0DE}.
inline constexpr GUID LIBID_Quillet = {0x563e2398, 0x7c46, 0x40ea, {0x92, 0xc2, 0x0d, 0x13, 0x33, 0xe2, 0xb0, 0xde}};

// {C48B5D50-691E-4D84-B696-4C2D7597DF40}
inline constexpr CLSID CLSID_SysTray = {0xc48b5d50, 0x691e, 0x4d84, {0xb6, 0x96, 0x4c, 0x2d, 0x75, 0x97, 0xdf, 0x40}};
// {94BC41A7-BF02-4F5D-BC7A-34DF793EA1D6}
inline constexpr IID IID__SysTray = {0x94bc41a7, 0xbf02, 0x4f5d, {0xbc, 0x7a, 0x34, 0xdf, 0x79, 0x3e, 0xa1, 0xd6}};
// The event interface, a dispatch interface: {86BAF23B-0189-4844-A4EF-A33516B03A09}.
inline constexpr IID DIID___SysTray = {0x86baf23b, 0x0189, 0x4844, {0xa4, 0xef, 0xa3, 0x35, 0x16, 0xb0, 0x3a, 0x09}};
// Its members' dispatch numbers, in the events' order. MouseDown, MouseUp, Click and
// DblClick carry the button (VT_I2 by reference), the others nothing.
enum TrayEventId : DISPID {
    kEventMouseDown = 1,
    kEventMouseUp,
    kEventMouseMove,
    kEventClick,
    kEventDblClick,
    kEventMinimize,
    kEventRestore,
    kEventRefreshed,
};

// The name of the window message the icon's notifications reach the host with
// (RegisterWindowMessage); its first parameter is the icon's identifier 1, the second the
// mouse message.
inline constexpr wchar_t kTrayNotifyMessageName[] = L"Quillet.SysTray.Notify";

// The direct sink of the library's own host: the same events as __SysTray's, through a table
// of their own. {D12D7505-FC4C-47BD-B720-CA914E0267DC}
inline constexpr IID IID_TrayEventSink = {0xd12d7505, 0xfc4c, 0x47bd, {0xb7, 0x20, 0xca, 0x91, 0x4e, 0x02, 0x67, 0xdc}};

// The events, raised synchronously from the icon's notifications and the methods. A button
// is 1 (left), 2 (right) or 4 (middle), passed by reference. A handler may call the object
// and release its own reference to it.
class TrayEventSink : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE MouseDown(short* button) = 0;
    virtual HRESULT STDMETHODCALLTYPE MouseUp(short* button) = 0;
    virtual HRESULT STDMETHODCALLTYPE MouseMove() = 0;
    virtual HRESULT STDMETHODCALLTYPE Click(short* button) = 0;
    virtual HRESULT STDMETHODCALLTYPE DblClick(short* button) = 0;
    virtual HRESULT STDMETHODCALLTYPE Minimize() = 0;
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;
    virtual HRESULT STDMETHODCALLTYPE Refreshed() = 0;

protected:
    ~TrayEventSink() = default;
};

// The tray object, as the type library declares _SysTray. A failing member returns an error
// and changes nothing: E_INVALIDARG for a host that is not a window of this thread,
// E_POINTER for a missing out-parameter, and E_HANDLE when the icon is to be shown without
// a picture.
class _SysTray : public IUnknown {
public:
    // Whether the object checks the taskbar once a second (on from creation).
    virtual HRESULT STDMETHODCALLTYPE get_Persistent(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Persistent(BOOL value) = 0;
    // stEnumTrayMenu bits: the notifications that restore a minimised host.
    virtual HRESULT STDMETHODCALLTYPE get_RestoreFromTrayOn(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RestoreFromTrayOn(long value) = 0;
    // stEnumTrayStyle bits.
    virtual HRESULT STDMETHODCALLTYPE get_TrayFormStyle(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TrayFormStyle(long value) = 0;
    // stEnumTrayMenu bits: the notifications that show PopupMenu.
    virtual HRESULT STDMETHODCALLTYPE get_PopupStyle(long* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PopupStyle(long value) = 0;
    // The icon's picture. The caller keeps the handle alive while it is set.
    virtual HRESULT STDMETHODCALLTYPE get_Icon(HICON* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Icon(HICON value) = 0;
    // Whether the icon is shown.
    virtual HRESULT STDMETHODCALLTYPE get_Visible(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Visible(BOOL value) = 0;
    // The host window; nullptr makes the library's own hidden window the host again.
    virtual HRESULT STDMETHODCALLTYPE get_Form(HWND* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Form(HWND value) = 0;
    // The menu the popup rules show, owned by the caller; nullptr for none.
    virtual HRESULT STDMETHODCALLTYPE get_PopupMenu(HMENU* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PopupMenu(HMENU value) = 0;
    // The icon's tip; the caller frees the returned string with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE get_TrayTip(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TrayTip(const wchar_t* value) = 0;
    // The library's About box, modeless.
    virtual HRESULT STDMETHODCALLTYPE ShowAbout() = 0;
    virtual HRESULT STDMETHODCALLTYPE FormMinimize() = 0;
    virtual HRESULT STDMETHODCALLTYPE FormRestore() = 0;
    // The direct sink that receives the events (kept with a reference); nullptr disconnects
    // it. Other clients connect through IConnectionPointContainer.
    virtual HRESULT STDMETHODCALLTYPE SetEventSink(TrayEventSink* sink) = 0;

protected:
    ~_SysTray() = default;
};

} // namespace docklet
