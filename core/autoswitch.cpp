#include "core/autoswitch.h"

#include "core/registry.h"
#include "core/settings.h"

namespace core {

namespace {

constexpr AutoSwitchCommand kCommands[] = {
    {10, L"Full Servers", 10, true, true, setting::AutoJoin, L"1", SwitchPanel::Join, L"on"},
    {0, L"Disable", 0, true, false, setting::AutoJoin, L"0", SwitchPanel::Join, L"off"},
    {30, L"On", 30, true, true, setting::AutoRefresh, L"1", SwitchPanel::Refresh, L"on"},
    {31, L"Off", 30, false, false, setting::AutoRefresh, L"0", SwitchPanel::Refresh, L"off"},
};

} // namespace

const AutoSwitchCommand* FindAutoSwitchCommand(int index)
{
    for (const auto& command : kCommands)
        if (command.index == index)
            return &command;
    return nullptr;
}

void SaveAutoSwitch(const AutoSwitchCommand& command)
{
    RegSetValue(HKEY_CURRENT_USER, kParametersKey, command.setting, REG_SZ, command.value);
}

} // namespace core
