// The start-up's settings load: the stored options into the main window's controls, the
// game folder from the settings or the game's own key, the two drop-down lists, the first
// view and the Launch button. Runs once, while the window loads.
#pragma once

namespace app {

class frmMain;

void LoadSettings(frmMain& form);

} // namespace app
