// The auto-join and auto-refresh switches and the re-query timer (tmrRefresh) they drive.
#pragma once

#include "app/frmMain.h"

namespace app {

class AutoSwitches : public Feature {
public:
    explicit AutoSwitches(frmMain& form);
    void tmrRefresh_Timer();

private:
    frmMain& form_;
};

void InstallAutoSwitches(frmMain& form);

} // namespace app
