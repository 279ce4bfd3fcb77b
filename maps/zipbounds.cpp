/*
 * Sums the stated sizes of every non-folder entry and checks them against the limits declared with
 * ArchiveBoundsRefusal.
 */
#include "maps/zipbounds.h"

namespace maps {

namespace {

constexpr wchar_t kTooLarge[] = L"refused: it would write over 4 GiB";
constexpr wchar_t kExpandsTooMuch[] = L"refused: it expands over 1000 times its packed size";

// A packed size of 0 makes any nonzero unpacked size too much; 64-bit math keeps 1000 times a
// 32-bit size exact.
bool ExpandsTooMuch(std::uint64_t unpacked, std::uint64_t packed) { return unpacked > kExpansionLimit * packed; }

} // namespace

std::optional<std::wstring> ArchiveBoundsRefusal(const std::vector<zip::Entry>& entries)
{
    std::uint64_t unpacked = 0, packed = 0;
    bool entryExpandsTooMuch = false;
    for (const zip::Entry& entry : entries) {
        if (entry.isFolder())
            continue;
        unpacked += entry.uncompressedSize;
        packed += entry.compressedSize;
        // An entry of 2 MiB packed to 2 KiB expands 1024 times and is refused.
        if (entry.uncompressedSize > kSmallEntry && ExpandsTooMuch(entry.uncompressedSize, entry.compressedSize))
            entryExpandsTooMuch = true;
    }
    // Checked first, so an archive over both limits gets the size reason.
    if (unpacked > kArchiveWriteLimit)
        return std::wstring(kTooLarge);
    // The archive-wide ratio counts only once the total passes 1 MiB.
    if (entryExpandsTooMuch || (unpacked > kSmallEntry && ExpandsTooMuch(unpacked, packed)))
        return std::wstring(kExpandsTooMuch);
    return std::nullopt;
}

} // namespace maps
