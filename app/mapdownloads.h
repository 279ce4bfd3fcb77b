// Map downloads: the mirror window (maps::frmMirror) on the main window. The download-map
// command opens it with the mirrors of mirrors.ini; a map link opens it for a map; the
// installed-map check reaches its lblMap and cancelIt through here.
#pragma once

#include "app/frmMain.h"
#include "maps/frmmirror.h"

#include <functional>
#include <string>

namespace app {

class MapDownloads final : public Feature, public maps::MirrorHost {
public:
    explicit MapDownloads(frmMain& form);
    ~MapDownloads() override;

    maps::frmMirror& mirror() { return mirror_; }

    // The download-map command: hides the window (loading it first), refills its mirror
    // list from mirrors.ini and shows it.
    void ShowMirrorWindow();
    // A map link: the window gets the map's name in lower case and shows when hidden. No
    // search starts until the player selects a mirror.
    void ShowMirrorWindowForMap(const std::wstring& map);
    std::wstring lblMap() const { return mirror_.lblMap(); }
    void lblMap(const std::wstring& name) { mirror_.lblMap(name); }
    void cancelIt() { mirror_.cancelIt(); }

    // The installed-map check the window runs when it loads, unloads and after unpacking,
    // with the queried server's map file name. Until one is set, the window only learns
    // its map: the name before its first ".", none when no server was queried or the map
    // is installed.
    std::function<void(const std::wstring& mapFileName)> checkMapInstalled;

    // Where mirrors.ini and "temp" are: the program's folder (tests give their own).
    std::wstring folder;

    // MirrorHost.
    std::wstring programFolder() override;
    std::wstring gameFolder() override;
    std::wstring serverMapName() override;
    void CheckMapInstalled(const std::wstring& mapFileName) override;
    void ShowPopup(const std::wstring& message, const std::wstring& title) override;
    void ShowPopMsg(const std::wstring& message) override;
    void OpenWebSite(const std::wstring& address, HWND owner) override;
    std::wstring InputBox(const std::wstring& prompt, const std::wstring& title, const std::wstring& defaultText,
                          HWND owner) override;

private:
    frmMain& form_;
    maps::frmMirror mirror_;
};

void InstallMapDownloads(frmMain& form);

} // namespace app
