// The auto-join and auto-refresh switches: what each of their four commands does to the
// re-query timer, the stored setting and the switch's "on"/"off" picture.
#pragma once

namespace core {

enum class AutoSwitch { JoinOn, JoinOff, RefreshOn, RefreshOff };

enum class SwitchPanel { Join, Refresh }; // picJoin, picRefresh

struct AutoSwitchCommand {
    AutoSwitch which;
    bool buttonValue;       // the value the command gives its button of the pair
    bool timerOn;           // tmrRefresh started or stopped
    const wchar_t* setting; // under the parameters key, as text
    const wchar_t* value;
    SwitchPanel panel;
    const wchar_t* picture; // image key: "on" or "off"
};

const AutoSwitchCommand& AutoSwitchCommandOf(AutoSwitch which);

// Writes the command's setting to the current user's parameters key.
void SaveAutoSwitch(const AutoSwitchCommand& command);

} // namespace core
