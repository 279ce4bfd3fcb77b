/*
 * Hosts the mirror window for the main window and acts as its MirrorHost, supplying the folders,
 * the server's map name, popups, web links and input boxes. When the map-check feature is present,
 * the constructor points that feature's mirror hooks at this window and forwards the window's
 * installed-map checks to it. Otherwise, it binds the download-map command to ShowMirrorWindow and
 * does a simpler check itself. The constructor also gives the download control a process-wide
 * input box, and the destructor clears it.
 */
#include "app/mapdownloads.h"

#include "app/mapcheck.h"
#include "app/services.h"
#include "core/listfiles.h"
#include "core/listformat.h"
#include "core/mapfiles.h"
#include "core/shellopen.h"
#include "core/smallservices.h"
#include "maps/download.h"
#include "maps/mirrorlogic.h"
#include "ui/inputbox.h"

namespace app {

namespace {
constexpr wchar_t kNoServerMap[] = L"[...]";
}

MapDownloads::MapDownloads(frmMain& form) : folder(core::AppFolder()), form_(form), mirror_(*this)
{
    // For this wiring to happen, MapCheck must be installed before this feature, since the lookup
    // happens only here.
    if (auto* check = form_.feature<MapCheck>()) {
        // The installed-map check, its Download button (command 41) and the map links reach
        // this window through the check's side of it.
        checkMapInstalled = [check](const std::wstring& mapFileName) { check->CheckMapInstalled(mapFileName); };
        check->mirror.setMap = [this](const std::wstring& map) { mirror_.lblMap(map); };
        check->mirror.map = [this] { return mirror_.lblMap(); };
        check->mirror.cancelIt = [this] { mirror_.cancelIt(); };
        check->mirror.visible = [this] { return mirror_.Visible(); };
        check->mirror.show = [this] { mirror_.Show(); };
        // The hook loads the window first and hides it only when the load succeeds.
        check->mirror.hide = [this] {
            if (mirror_.Load())
                mirror_.Hide();
        };
        check->mirror.setFocus = [this] {
            // Focus moves only to a window that is already loaded.
            if (mirror_.loaded())
                SetFocus(mirror_.hwnd());
        };
        check->mirror.reloadMirrors = [this] {
            mirror_.Clear();
            mirror_.LoadMirrors(programFolder() + core::kMirrorsFile);
        };
    } else {
        form_.setCommandSteps(cmd::DownloadMap, {[this] { ShowMirrorWindow(); }});
    }
    // The download control's overwrite question uses the program's input box.
    maps::DownLoadControl::SetInputBox([](const std::wstring& prompt, const std::wstring& title,
                                          const std::wstring& defaultText) {
        return ui::InputBox(prompt, title, defaultText, GetActiveWindow());
    });
}

MapDownloads::~MapDownloads() { maps::DownLoadControl::SetInputBox(nullptr); }

void MapDownloads::ShowMirrorWindow()
{
    // If the window fails to load, nothing else is done.
    if (!mirror_.Load())
        return;
    mirror_.Hide();
    mirror_.Clear();
    mirror_.LoadMirrors(programFolder() + core::kMirrorsFile);
    mirror_.Show();
}

void MapDownloads::ShowMirrorWindowForMap(const std::wstring& map)
{
    mirror_.lblMap(core::AsciiLower(map));
    if (!mirror_.Visible())
        mirror_.Show();
}

std::wstring MapDownloads::programFolder() { return folder; }
std::wstring MapDownloads::gameFolder() { return frmMain::Text(form_.txtHaloPath); }
std::wstring MapDownloads::serverMapName() { return frmMain::Text(form_.lblText[6]); }

void MapDownloads::CheckMapInstalled(const std::wstring& mapFileName)
{
    if (checkMapInstalled) {
        // When the check is forwarded, that check alone sets the map and the status.
        checkMapInstalled(mapFileName);
        return;
    }
    mirror_.lblMap(L"");
    // kNoServerMap in lblText[6] means no server was queried, so the map label stays empty.
    if (serverMapName() == kNoServerMap)
        return;
    // The label takes the name before the first dot: "bloodgulch.map" gives "bloodgulch", and a
    // name with no dot is kept whole. The file test uses the lower-cased name, and an installed
    // map cancels the window's download.
    mirror_.lblMap(mapFileName.substr(0, mapFileName.find(L'.')));
    if (core::MapFileExists(gameFolder(), core::AsciiLower(mapFileName)))
        mirror_.cancelIt();
}

void MapDownloads::ShowPopup(const std::wstring& message, const std::wstring& title) { app::ShowPopup(message, title); }
void MapDownloads::ShowPopMsg(const std::wstring& message) { app::ShowPopMsg(message); }

void MapDownloads::OpenWebSite(const std::wstring& address, HWND owner)
{
    core::ShellOpen(address, 10, L"", L"", L"open", owner);
}

std::wstring MapDownloads::InputBox(const std::wstring& prompt, const std::wstring& title,
                                    const std::wstring& defaultText, HWND owner)
{
    return ui::InputBox(prompt, title, defaultText, owner);
}

void InstallMapDownloads(frmMain& form) { form.addFeature(std::make_unique<MapDownloads>(form)); }

} // namespace app
