// The lab's zip writer (not shipped): archives for the tests and the HTTP mirror, with
// entries written as given, damaged on purpose where asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lab {

struct ZipEntrySpec {
    std::string name;                 // the name's bytes as stored (CP437, or UTF-8 with flag bit 11)
    std::string data;                 // the entry's content
    std::uint16_t method = 8;         // 0 stored, 8 deflated; any other number is written as is over stored bytes
    std::uint16_t flags = 0;          // written as given; bit 0 is added when a password is set
    std::string password;             // not empty: traditional zip encryption
    std::uint16_t dosDate = 0x5A21;   // 2025-01-01
    std::uint16_t dosTime = 0x6000;   // 12:00:00
    std::uint16_t internalAttributes = 0; // bit 0: a text file
    std::uint32_t externalAttributes = 0;
    std::optional<std::uint32_t> crc;           // written in place of the real CRC (a damaged CRC)
    std::optional<std::uint32_t> statedSize;    // written in place of the real size
    std::optional<std::uint32_t> statedCompressedSize;
};

// The whole archive: local headers and data, central directory, end record.
std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const std::string& comment = {});

// Content that compresses about as well as a game map does: repeated structures with noise.
std::string MapLikeBytes(std::size_t size, std::uint32_t seed);

} // namespace lab
