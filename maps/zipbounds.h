// What one archive may write. An archive is refused before anything is written when its
// entries, as its directory states them, would write more than 4 GiB in all, or expand more
// than 1,000 times their packed size. The reader holds every entry to its stated size, so
// the stated sizes bound what is written.
#pragma once

#include "maps/zipreader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace maps {

inline constexpr std::uint64_t kArchiveWriteLimit = std::uint64_t{4} << 30;
inline constexpr std::uint64_t kExpansionLimit = 1000;
// A single entry up to this size may expand further (a small empty-looking file packs to
// almost nothing).
inline constexpr std::uint64_t kSmallEntry = std::uint64_t{1} << 20;

// The reason the archive is refused, as the unzip status shows it before the archive's
// name; nothing when it is within bounds.
std::optional<std::wstring> ArchiveBoundsRefusal(const std::vector<zip::Entry>& entries);

} // namespace maps
