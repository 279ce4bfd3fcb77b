// Whether the current server's map is installed: the detail view's map status and its
// "Download" button, which opens the mirror window on that map. Also the mirror window's
// side of it: the map it is to download.
#pragma once

#include "app/frmMain.h"
#include "core/event.h"

#include <functional>
#include <string>

namespace app {

// What the map check and the map links use of the mirror window.
struct MirrorWindowUse {
    std::function<void(const std::wstring&)> setMap; // the map to download (`lblMap`)
    std::function<std::wstring()> map;
    std::function<void()> cancelIt; // resets the download panel, empties the map
    std::function<bool()> visible;
    std::function<void()> show; // not modal; creates the window when needed
    std::function<void()> hide;
    std::function<void()> setFocus;
    std::function<void()> reloadMirrors; // empties the mirror list and fills it from mirrors.ini
};

class MapCheck : public Feature {
public:
    explicit MapCheck(frmMain& form);

    // `mapFileName`: the map's name and ".map".
    void CheckMapInstalled(const std::wstring& mapFileName);
    // A file of that name in the game's maps folder; false with no game folder known.
    bool MapFileExists(const std::wstring& fileName) const;
    // "Download": the mirror window with its list read again.
    void DownloadMap();

    // Until the mirror window is on hand, a stand-in that only remembers the map.
    MirrorWindowUse mirror;

private:
    frmMain& form_;
    std::wstring standInMap_;
    core::Subscription onDetailMap_;
};

void InstallMapCheck(frmMain& form);

} // namespace app
