#include "core/autoswitch.h"

#include "core/registry.h"
#include "core/settings.h"

namespace core {

namespace {

// In the order of AutoSwitch. "Off" lifts the "On" button of its pair; the others press
// their own.
constexpr AutoSwitchCommand kCommands[] = {
    {AutoSwitch::JoinOn, true, true, setting::AutoJoin, L"1", SwitchPanel::Join, L"on"},
    {AutoSwitch::JoinOff, true, false, setting::AutoJoin, L"0", SwitchPanel::Join, L"off"},
    {AutoSwitch::RefreshOn, true, true, setting::AutoRefresh, L"1", SwitchPanel::Refresh, L"on"},
    {AutoSwitch::RefreshOff, false, false, setting::AutoRefresh, L"0", SwitchPanel::Refresh, L"off"},
};

} // namespace

const AutoSwitchCommand& AutoSwitchCommandOf(AutoSwitch which) { return kCommands[static_cast<int>(which)]; }

void SaveAutoSwitch(const AutoSwitchCommand& command)
{
    RegSetValue(HKEY_CURRENT_USER, ParametersKey(), command.setting, REG_SZ, command.value);
}

} // namespace core
