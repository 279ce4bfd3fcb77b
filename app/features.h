// The main window's features, each in its own file pair beside the window. InstallFeatures
// runs every feature's entry point once, when the window loads; a new feature adds its
// entry point there.
#pragma once

namespace app {

class frmMain;

void InstallFeatures(frmMain& form);

} // namespace app
