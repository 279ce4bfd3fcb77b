#include "app/features.h"

#include "app/autoswitch.h"
#include "app/buddies.h"
#include "app/favescommands.h"
#include "app/favorites.h"
#include "app/filecommands.h"
#include "app/links.h"
#include "app/mapcheck.h"
#include "app/plugins.h"
#include "app/mapdownloads.h"
#include "app/ping.h"
#include "app/gamelaunch.h"
#include "app/gridmenu.h"
#include "app/inputboxes.h"
#include "app/playerlist.h"
#include "app/playersearch.h"
#include "app/options.h"
#include "app/query.h"
#include "app/refresh.h"
#include "app/theme.h"
#include "app/tray.h"

namespace app {

void InstallFeatures(frmMain& form)
{
    InstallOptionsTab(form);
    // In this order: the pings look at the refresh, the detail query at the pings.
    InstallListRefresh(form);
    InstallPings(form);
    InstallDetailQuery(form);
    InstallAutoSwitches(form);
    InstallGameLaunch(form);
    InstallColorTheme(form);
    // The buddies load before the favourites list is skinned, the skin before its rows.
    InstallBuddies(form);
    InstallFaveCommands(form);
    InstallPlayerSearch(form);
    InstallInputBoxes(form);
    InstallPlayerList(form);
    InstallGridMenu(form);
    InstallFavorites(form);
    InstallTrayWiring(form);
    InstallMapCheck(form);
    InstallPlugins(form);
    InstallFileCommands(form);
    InstallLinks(form);
    InstallMapDownloads(form);
}

} // namespace app
