// What the settings view shows about the game folder. No window system here.
#pragma once

#include <string>
#include <string_view>

namespace launch {

inline constexpr wchar_t kLocateGameLabel[] = L"Please locate Halo CE";
inline constexpr wchar_t kGameFolderSet[] = L"Set.";
inline constexpr wchar_t kLocateGameToast[] = L"Please locate the Halo CE executable.";
// How long the start-up waits before it asks for the game folder.
inline constexpr unsigned kLocatePromptDelayMs = 1000;

struct ExePathStatus {
    bool statusBoxShown = false;
    std::wstring label;
    bool launchEnabled = false;
    bool operator==(const ExePathStatus&) const = default;
};

// For the folder text: the status box shows for "Not Found" and an empty text, the label
// asks for the game for both, and Launch is refused only for "Not Found" (an empty folder
// gets its own toast at launch).
ExePathStatus ExePathStatusFor(std::wstring_view gameFolder);

} // namespace launch
