// The auto-join and auto-refresh switches: commands 10 "Full Servers", 0 "Disable",
// 30 "On" and 31 "Off" of the dispatcher, each setting a button, the re-query timer, a
// setting and a panel picture.
#pragma once

namespace core {

enum class SwitchPanel { Join, Refresh }; // picJoin, picRefresh

struct AutoSwitchCommand {
    int index;
    const wchar_t* caption;
    int button;        // the image button whose Value is set
    bool buttonValue;
    bool timerOn;      // tmrRefresh started or stopped
    const wchar_t* setting; // under the parameters key, as text
    const wchar_t* value;
    SwitchPanel panel;
    const wchar_t* picture; // image key: "on" or "off"
};

// Nothing for an index that is not one of the four.
const AutoSwitchCommand* FindAutoSwitchCommand(int index);

// Writes the command's setting to the current user's parameters key.
void SaveAutoSwitch(const AutoSwitchCommand& command);

} // namespace core
