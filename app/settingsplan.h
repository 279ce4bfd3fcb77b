// What the start-up's settings load puts into the main window's controls, worked out from
// the stored values alone. No window-system header here: LoadSettings (settingsload.h)
// reads the registry and applies this to the controls in its order.
#pragma once

#include "app/commands.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The entries the two drop-down lists receive at start-up, in order.
inline constexpr std::array<const wchar_t*, 5> kVideoOptions = {L" ", L"-use11", L"-use14", L"-use20", L"-useff"};
inline constexpr std::array<const wchar_t*, 6> kTabChoices = {L"Current Game", L"Players",  L"Misc. Info",
                                                              L"Vehicles",     L"Settings", L"About"};
// The tab a query shows: the entries of its box, and the one shown when the stored text is
// missing or none of them.
inline constexpr std::array<const wchar_t*, 4> kShowTabEntries = {L"Current Game", L"Players", L"Vehicles",
                                                                  L"Misc."};
inline constexpr wchar_t kDefaultShowTab[] = L"Players";

// The option check boxes' elements that hold a stored setting.
inline constexpr int kScreenshotOption = 0, kConsoleOption = 1, kNoJoystickOption = 2, kNoVideoOption = 3,
                     kFilterOption = 4, kMircOption = 5, kAwayOption = 6;

struct SettingsLoad {
    std::wstring channel; // the mIRC channel box, "Not Found" when none is stored
    // Per option element: ticked or cleared, or nothing when the stored value is no 0 or 1
    // (the box keeps its design-time state).
    std::array<std::optional<bool>, 7> options{};
    std::wstring video; // the video box's text
    bool splashDisabled = false;
    // The auto-join switch's button value (nothing: as designed) and its picture key
    // ("on", "off", or nullptr for no change).
    std::optional<bool> autoJoin;
    const wchar_t* joinPicture = nullptr;
    // Auto-refresh: nothing means "shown as off" (its Off button down, On up).
    std::optional<bool> autoRefresh;
    const wchar_t* refreshPicture = nullptr;
    std::wstring gameFolder; // "Not Found" when no folder is known
    bool gameFound = false;
    std::wstring showTab;    // one of kShowTabEntries
    CommandIndex firstView = cmd::SettingsTab;
};

// `parameter` reads one value of the parameters key ("Not Found" when missing); `initDir`
// is the stored game folder; the two game-key readers give the game's "EXE Path" from the
// current user's and the local machine's hive and are called only when needed, in that
// order.
SettingsLoad PlanSettingsLoad(const std::function<std::wstring(std::wstring_view name)>& parameter,
                              const std::wstring& initDir, const std::function<std::wstring()>& gameKeyCurrentUser,
                              const std::function<std::wstring()>& gameKeyLocalMachine);

} // namespace app
