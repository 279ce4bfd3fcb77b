// The views of the main window: which panels and lists each tab command shows, and the
// names `showTab` accepts. No window-system header here.
#pragma once

#include "app/commands.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The panels and lists a view switches, as bits.
enum ViewPart : uint32_t {
    vpPicBG = 1u << 0,
    vpPicScore = 1u << 1,
    vpPicSettings = 1u << 2,
    vpPicRef = 1u << 3,
    vpPicAbout = 1u << 4,
    vpPicTools = 1u << 5,
    vpPicFaves = 1u << 6,
    vpPicFaves2 = 1u << 7,
    vpPicChat = 1u << 8,
    vpListView1 = 1u << 9,
    vpListView2 = 1u << 10,
    vpListView3 = 1u << 11,
    vpListView4 = 1u << 12,
    vpListView5 = 1u << 13,
};
inline constexpr uint32_t kAllViewParts = (1u << 14) - 1;

enum class GridChange { Unchanged, Shown, Hidden };

struct ViewRow {
    CommandIndex index;
    bool headingShown;                 // lblText2(0)
    const wchar_t* headingText;        // nullptr: text unchanged
    uint32_t shown;                    // parts shown; the others of `switched` are hidden
    uint32_t switched;                 // parts the row sets at all
    GridChange grid;
    bool showBuddyHint = false;        // button 42 visible
    bool gameTypeUndefined = false;    // cmbGameType gets "Undefined"
    bool showToolsHeading = false;     // lblText2(9) visible
};

// The row of a tab command (1-7, 9); nullopt for any other index.
std::optional<ViewRow> FindView(CommandIndex index);

// The command `showTab` runs for a view name (exact, case-sensitive).
CommandIndex ShowTabCommand(std::wstring_view someTab);

inline constexpr wchar_t kGameTypeUndefined[] = L"Undefined";
// The favourite editor's game types, in the order its box lists them.
inline constexpr const wchar_t* kFaveGameTypes[] = {
    kGameTypeUndefined, L"CTF",       L"Slayer",       L"Juggernaut", L"King",       L"Crazy King", L"Race",
    L"Oddball",         L"Assault",   L"Team Slayer",  L"Team Oddball", L"Team Race", L"Custom Mod", L"Other"};

} // namespace app
