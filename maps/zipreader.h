// Our zip reader: the central directory and the entries' data of a zip archive, read from
// any random-access source of bytes. Stored and deflated entries, traditional encryption;
// anything else fails the entry it concerns, never the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maps::zip {

// The archive's bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when they are not all there.
    virtual bool read(std::uint64_t offset, void* into, std::size_t count) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, void* into, std::size_t count) override;

private:
    std::string_view bytes_;
};

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

// A date and time as the archive keeps it (local time, two-second steps).
struct DosDateTime {
    std::uint16_t date = 0; // bits: year - 1980 (7), month (4), day (5)
    std::uint16_t time = 0; // bits: hour (5), minute (6), second / 2 (5)
    int year() const { return 1980 + (date >> 9); }
    int month() const { return (date >> 5) & 15; }
    int day() const { return date & 31; }
    int hour() const { return time >> 11; }
    int minute() const { return (time >> 5) & 63; }
    int second() const { return (time & 31) * 2; }
    // One number that orders date-times.
    std::uint32_t packed() const { return static_cast<std::uint32_t>(date) << 16 | time; }
};

// One entry as the central directory describes it.
struct Entry {
    std::string rawName;  // the name's bytes as stored
    std::wstring name;    // decoded: UTF-8 when flag bit 11 is set, CP437 otherwise
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    DosDateTime modified;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;

    bool encrypted() const { return (flags & 1) != 0; }
    bool strongEncryption() const { return (flags & 0x40) != 0; }
    bool textFile() const { return (internalAttributes & 1) != 0; }
    // Sizes or offset that only a Zip64 record could give.
    bool needsZip64() const;
    bool isFolder() const { return !name.empty() && (name.back() == L'/' || name.back() == L'\\'); }
};

// Reads the end record and the central directory. Empty optional (with `error` set) when
// the source is no zip archive, spans several disks, needs Zip64 for its directory, or
// has a record that does not fit inside it.
std::optional<std::vector<Entry>> ReadDirectory(ByteSource& source, std::string* error = nullptr);

enum class EntryResult {
    Ok,
    UnsupportedMethod,
    TooLarge,          // Zip64 or 2 GiB and more
    StrongEncryption,
    NoPassword,
    WrongPassword,
    OutsideArchive,    // local header or data not inside the archive
    BadData,           // the compressed data is damaged or ends early
    LongerThanStated,  // inflates past the stated size
    ShorterThanStated,
    BadCrc,
    SinkFailed,        // the receiver refused the bytes (write failure, cancel)
};

// Receives the entry's data in order; returns false to stop.
using DataSink = std::function<bool(const char* data, std::size_t count)>;

// Streams one entry's data to `sink`, never more than its stated size, and checks its size
// and CRC. `password` is used for encrypted entries (nullptr: none given). `crcSeen`
// receives the CRC of the data when it was all read.
EntryResult ExtractEntry(ByteSource& source, const Entry& entry, const std::string* password, const DataSink& sink,
                         std::uint32_t* crcSeen = nullptr);

// Whether the entry can be read at all (method, size, encryption kind), before any data.
EntryResult CheckSupported(const Entry& entry);

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t count);

// Name bytes as text.
std::wstring DecodeCp437(std::string_view bytes);
std::wstring DecodeUtf8(std::string_view bytes);

} // namespace maps::zip
