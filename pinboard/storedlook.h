// The look a list stores with its window's layout: sixteen keys in this order, each with
// its default (a key equal to its default is not stored; a missing key reads as it).
#pragma once

#include <cstdint>

#include "pinboard/rowmodel.h"

namespace pinboard {

struct StoredColour {
    const wchar_t* key;
    uint32_t def;
};

inline constexpr StoredColour kStoredColours[12] = {
    {L"BackgroundColor", design::kListBack},
    {L"SelectedBorderColor", design::kSelectedBorder},
    {L"SelectedTitleBackColor", design::kSelectedTitleBack},
    {L"SelectedHostNameBackColor", design::kSelectedHostBack},
    {L"BackgroundHostNameColor", design::kHostBack},
    {L"HostNameTextColor", design::kHostText},
    {L"TitleTextColor", design::kTitleText},
    {L"SelectedTitleTextColor", design::kSelectedTitleText},
    {L"SelectedHostNameTextColor", design::kSelectedHostText},
    {L"PlayedHostNameTextColor", design::kPlayedText},
    {L"PlayedTitleTextColor", design::kPlayedText},
    {L"PlayedBorderColor", design::kPlayedBorder},
};

inline constexpr wchar_t kStoredPicture[] = L"BackgroundPicture"; // no picture by default
inline constexpr wchar_t kStoredCenter[] = L"CenterBackgroundPicture";
inline constexpr bool kStoredCenterDefault = true;
inline constexpr wchar_t kStoredStretch[] = L"StretchBackgroundPicture";
inline constexpr wchar_t kStoredLock[] = L"LockBackgroundPicture";

// The twelve colours as the model holds them, in the order of kStoredColours.
void StoredColours(const RowModel& model, uint32_t (&colours)[12]);
// Writes colour `index` of kStoredColours through its property.
void SetStoredColour(RowModel& model, int index, uint32_t colour);

} // namespace pinboard
