/*
 * Turns stored registry strings into a SettingsLoad without touching any window, so the plan can
 * be worked out apart from the controls. Every stored setting is read through the supplied
 * `parameter` callback. Numbers are parsed with core::ToWholeNumber within a fixed range, and a
 * value that gives no usable number leaves the control's state as designed. The game folder falls
 * back from the stored folder to the current user's game key and then to the local machine's. Each
 * reader is called only while the folder is still the not-found marker.
 */
#include "app/settingsplan.h"

#include "core/settings.h"
#include "core/wholenumber.h"

namespace app {

namespace {

// A check box's state from a stored number: 0 cleared, 1 ticked, anything else untouched.
std::optional<bool> CheckState(std::wstring_view stored)
{
    // Uses a 16-bit range. For example, "1" gives ticked, "0" gives cleared, and "2" gives
    // nothing.
    const auto number = core::ToWholeNumber(stored, -32768, 32767);
    if (!number || (*number != 0 && *number != 1))
        return std::nullopt;
    return *number == 1;
}

// An image button's value from a stored number: any number other than 0 holds it down.
std::optional<bool> ButtonValue(std::wstring_view stored)
{
    // Uses a 32-bit range. For example, "-1" or "5" hold the button down, and "0" releases it.
    const auto number = core::ToWholeNumber(stored, -2147483648LL, 2147483647LL);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

// Only the exact texts "1" and "0" pick a picture, so a stored "5" presses the button but leaves
// its picture unchanged.
const wchar_t* SwitchPicture(std::wstring_view stored)
{
    if (stored == L"1")
        return L"on";
    if (stored == L"0")
        return L"off";
    return nullptr;
}

} // namespace

SettingsLoad PlanSettingsLoad(const std::function<std::wstring(std::wstring_view name)>& parameter,
                              const std::wstring& initDir, const std::function<std::wstring()>& gameKeyCurrentUser,
                              const std::function<std::wstring()>& gameKeyLocalMachine)
{
    namespace s = core::setting;
    SettingsLoad load;
    load.channel = parameter(s::mIRCchannel);
    load.options[kMircOption] = CheckState(parameter(s::mIRCDDE));
    load.options[kConsoleOption] = CheckState(parameter(s::console));
    load.options[kScreenshotOption] = CheckState(parameter(s::screenshot));
    const std::wstring video = parameter(s::pixelshader);
    // A missing pixel-shader value leaves the video box empty rather than showing the not-found
    // marker.
    load.video = video == core::kNotFound ? std::wstring() : video;
    // Only the exact text "1" counts; "0", the not-found marker or anything else leaves the splash
    // box alone.
    load.splashDisabled = parameter(s::splash) == L"1";
    load.options[kNoVideoOption] = CheckState(parameter(s::novideo));
    load.options[kNoJoystickOption] = CheckState(parameter(s::nojoystick));

    const std::wstring autoJoin = parameter(s::AutoJoin);
    load.autoJoin = ButtonValue(autoJoin);
    // The picture is looked at only when the number parsed, so a picture is never chosen without a
    // button value.
    if (load.autoJoin)
        load.joinPicture = SwitchPicture(autoJoin);
    const std::wstring autoRefresh = parameter(s::AutoRefresh);
    load.autoRefresh = ButtonValue(autoRefresh);
    if (load.autoRefresh)
        load.refreshPicture = SwitchPicture(autoRefresh);

    load.gameFolder = initDir;
    // Each fallback runs only if the previous source also gave the not-found marker; the
    // local-machine key is the last resort.
    if (load.gameFolder == core::kNotFound)
        load.gameFolder = gameKeyCurrentUser();
    if (load.gameFolder == core::kNotFound)
        load.gameFolder = gameKeyLocalMachine();
    load.gameFound = load.gameFolder != core::kNotFound;
    load.firstView = load.gameFound ? cmd::ServersTab : cmd::SettingsTab;

    // Starts from "Players" and takes the stored text only on an exact match. For example, "Misc."
    // matches, but "Misc. Info" does not and keeps the default.
    load.showTab = kDefaultShowTab;
    const std::wstring tab = parameter(s::querytab);
    for (const wchar_t* entry : kShowTabEntries)
        if (tab == entry)
            load.showTab = entry;
    return load;
}

} // namespace app
