// The server grid's right-click: "Add Server to Favorites" makes the selected row's server
// a favourite, named after the server and with its game type.
#pragma once

#include "app/frmMain.h"

namespace app {

inline constexpr wchar_t kAddServerToFavorites[] = L"Add Server to Favorites";
inline constexpr wchar_t kNoIpToAdd[] = L"Could not add server to favorites. There is no IP.";

class GridMenu : public Feature {
public:
    explicit GridMenu(frmMain& form);
    ~GridMenu() override;

    void grdServers_MouseUp(int button, int shift, int x, int y);

private:
    frmMain& form_;
};

void InstallGridMenu(frmMain& form);

} // namespace app
