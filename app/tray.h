// The main window's icon in the notification area: the tray object `cTray` of docklet.dll,
// set up from the tray controls of the Tools view, its mouse events logged in lstTray, the
// tray menu's Restore and About items, and the toast when the icon came back after the
// taskbar was re-created. The object is made when the window loads and released when it
// unloads, which takes the icon away.
#pragma once

#include "app/frmMain.h"
#include "docklet/docklet.h"
#include "platform/window/handles.h"

#include <windows.h>

#include <functional>
#include <string>

namespace app {

// The toast after the icon was put back on a re-created taskbar.
inline constexpr wchar_t kExplorerRestarted[] = L"Explorer has been restarted.";
// The hint of "Persistent Icon".
inline constexpr wchar_t kPersistentIconHint[] = L"Icon will be restored if explorer crashes";

// Where the window's tray object comes from: docklet.dll beside the program, unless a test
// set a maker of its own (nullptr puts the library back). The maker returns a new
// reference or nullptr.
using TrayMaker = std::function<docklet::_SysTray*()>;
void SetTrayMaker(TrayMaker maker);
// The tray object from the library in `folder` (with a trailing backslash), without any
// registration; nullptr when the library is not there or does not make the class.
docklet::_SysTray* CreateSysTrayFromFolder(const std::wstring& folder);

// A mouse button as lstTray names it: 1 "Left", 2 "Right", 4 "Middle", else empty.
std::wstring ButtonName(short Button);

class TrayWiring : public Feature, private docklet::TrayEventSink {
public:
    explicit TrayWiring(frmMain& form);
    ~TrayWiring() override;
    TrayWiring(const TrayWiring&) = delete;
    TrayWiring& operator=(const TrayWiring&) = delete;

    // The window's tray object; nullptr when the library is missing or after ReleaseTray.
    docklet::_SysTray* cTray() const { return cTray_; }
    // Lets the object go (the window's unload): its icon and its hold on the window go too.
    void ReleaseTray();
    // The tool-tip window of the tray controls' hints.
    HWND hintWindow() const { return tips_; }

    // Handlers of the tray controls and the tray menu. Their errors go to the caller.
    void chkTray_Click();
    void chkMin_Click();
    void chkPersistent_Click();
    void hsIcons_Change();
    void lstTray_Click();
    void mnuRestore_Click();
    void mnuAbout_Click();

    // The tray object's events.
    void cTray_Click(short Button);
    void cTray_DblClick(short Button);
    void cTray_MouseDown(short Button);
    void cTray_Refreshed();

private:
    // The event sink (its life is the feature's: the object lets it go in ReleaseTray).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE MouseDown(short* button) override;
    HRESULT STDMETHODCALLTYPE MouseUp(short*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MouseMove() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Click(short* button) override;
    HRESULT STDMETHODCALLTYPE DblClick(short* button) override;
    HRESULT STDMETHODCALLTYPE Minimize() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Restore() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Refreshed() override;

    docklet::_SysTray& tray() const;
    bool ticked(HWND box) const;
    void appendLine(const std::wstring& line);
    // Runs a handler from a window message: its error shows as the dispatcher shows one.
    template <typename F>
    void handle(F&& handler);
    // The window's messages for the tray menu and the Tools view's tray controls.
    void menuCommand(int id);
    void controlCommand(HWND control, int code);
    void controlScroll(HWND control, int code, int thumb);

    frmMain& form_;
    docklet::_SysTray* cTray_ = nullptr;
    HWND tips_ = nullptr;
    winhandle::ImageList iconPicture_;
    core::Subscription onUnloading_;
    core::Subscription onMenu_;
    core::Subscription onCommand_;
    core::Subscription onScroll_;
};

void InstallTrayWiring(frmMain& form);

} // namespace app
