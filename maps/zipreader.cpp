/*
 * Parses a zip archive from a ByteSource and streams single entries out of it. ReadDirectory finds
 * the end record near the end of the source and reads the whole central directory in one piece. It
 * turns each record into an Entry, checking that the record and its local header offset fit.
 * ExtractEntry takes one such Entry, rechecks it with CheckSupported and finds the data behind the
 * local header. It decrypts that data with the three-key cipher when needed, inflates it with zlib
 * or copies stored bytes, and feeds a DataSink while counting size and CRC. The CRC table is built
 * once and shared by Crc32 and the cipher.
 */
#include "maps/zipreader.h"

#include "base/error.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace maps::zip {

namespace {

// Signatures as read little-endian from the start of each record kind.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralRecordSize = 46;
constexpr std::size_t kLocalRecordSize = 30;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint32_t kLargestSize = 0x7FFFFFFF; // sizes of 2 GiB and more are refused
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kEncryptionHeaderSize = 12;

// Little-endian reads; every caller has already checked that the bytes lie inside its buffer.
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Built on the first call from the reflected CRC-32 polynomial that zip uses, then reused by Crc32
// and by the cipher's key updates.
const std::array<std::uint32_t, 256>& CrcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// One table step of a raw CRC register; Crc32 inverts around whole buffers, while the cipher uses
// the register without inversion.
std::uint32_t CrcByte(std::uint32_t crc, unsigned char byte) { return CrcTable()[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

// Leaves `error` untouched when it is null, so callers that pass none just get the empty optional.
void Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

// Traditional zip encryption (the three-key stream cipher).
class TraditionalCipher {
public:
    explicit TraditionalCipher(const std::string& password)
    {
        for (unsigned char c : password)
            update(c);
    }
    // The keystream byte depends only on keys_[2]. If its low 16 bits are zero, temp is 2, and 2 *
    // 3 >> 8 is 0, so that byte passes through unchanged. The keys then advance with the plain
    // byte, so bytes must be decrypted strictly in order.
    unsigned char decrypt(unsigned char c)
    {
        const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
        const unsigned char plain = c ^ static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
        update(plain);
        return plain;
    }
    void decrypt(char* data, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<char>(decrypt(static_cast<unsigned char>(data[i])));
    }

private:
    // The first key takes a CRC step on the byte, the second a linear step on the first's low
    // byte, and the third a CRC step on the second's top byte.
    void update(unsigned char c)
    {
        keys_[0] = CrcByte(keys_[0], c);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        keys_[2] = CrcByte(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
    }
    std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

// Count is compared with size minus offset only after offset is known to be at most size, so
// nothing wraps. With size 10 and offset 10, count 0 succeeds and count 1 fails.
bool MemorySource::read(std::uint64_t offset, void* into, std::size_t count)
{
    if (offset > bytes_.size() || count > bytes_.size() - offset)
        return false;
    if (count)
        std::memcpy(into, bytes_.data() + offset, count);
    return true;
}

bool Entry::needsZip64() const
{
    // All-ones in any of these 32-bit fields is the placeholder for a value kept in a Zip64 extra
    // field.
    return compressedSize == 0xFFFFFFFFu || uncompressedSize == 0xFFFFFFFFu || localHeaderOffset == 0xFFFFFFFFu;
}

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(data);
    // Inverting in and out lets calls chain: Crc32(Crc32(0, a), b) equals the CRC of a followed by
    // b.
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = CrcByte(crc, p[i]);
    return ~crc;
}

std::wstring DecodeCp437(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    // Bytes below 0x80 keep their code; higher bytes index the 128-entry table at c - 0x80.
    for (unsigned char c : bytes)
        out += c < 0x80 ? static_cast<wchar_t>(c) : static_cast<wchar_t>(kCp437High[c - 0x80]);
    return out;
}

std::wstring DecodeUtf8(std::string_view bytes) { return base::FromUtf8(bytes); }

std::optional<std::vector<Entry>> ReadDirectory(ByteSource& source, std::string* error)
{
    const std::uint64_t size = source.size();
    if (size < kEndRecordSize) {
        Fail(error, "too short for a zip archive");
        return std::nullopt;
    }
    // The end record sits at the very end, behind a comment of up to 65535 bytes.
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndRecordSize + kMaxCommentSize));
    // A 100-byte file is read whole from offset 0; a 1 MiB file has only its last 65557 bytes
    // read.
    std::string tail(tailSize, '\0');
    if (!source.read(size - tailSize, tail.data(), tailSize)) {
        Fail(error, "cannot read the archive");
        return std::nullopt;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
    std::optional<std::size_t> endAt;
    // Scans from the last place a full record fits down to 0, so the candidate nearest the end
    // comes first. A candidate is taken only when its comment length at offset 20 still fits in
    // the tail. With tailSize 100 the scan starts at 78.
    for (std::size_t at = tailSize - kEndRecordSize + 1; at-- > 0;) {
        if (Get32(t + at) == kEndSignature && at + kEndRecordSize + Get16(t + at + 20) <= tailSize) {
            endAt = at;
            break;
        }
    }
    if (!endAt) {
        Fail(error, "no end of central directory record");
        return std::nullopt;
    }
    const unsigned char* end = t + *endAt;
    const std::uint64_t endOffset = size - tailSize + *endAt;
    const std::uint16_t disk = Get16(end + 4), directoryDisk = Get16(end + 6);
    const std::uint16_t entriesHere = Get16(end + 8), entriesTotal = Get16(end + 10);
    const std::uint32_t directorySize = Get32(end + 12), directoryOffset = Get32(end + 16);
    // Only single-disk archives pass: both disk numbers must be zero and the two entry counts
    // equal.
    if (disk != 0 || directoryDisk != 0 || entriesHere != entriesTotal) {
        Fail(error, "archives on several disks are not supported");
        return std::nullopt;
    }
    if (entriesTotal == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        Fail(error, "Zip64 archives are not supported");
        return std::nullopt;
    }
    // Summed in 64 bits so offset plus size cannot wrap past the check; the directory must end
    // where the end record begins.
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > endOffset) {
        Fail(error, "the central directory does not fit inside the archive");
        return std::nullopt;
    }
    std::string directory(directorySize, '\0');
    if (!source.read(directoryOffset, directory.data(), directorySize)) {
        Fail(error, "cannot read the central directory");
        return std::nullopt;
    }

    std::vector<Entry> entries;
    entries.reserve(entriesTotal);
    const auto* d = reinterpret_cast<const unsigned char*>(directory.data());
    std::size_t at = 0;
    for (std::uint32_t n = 0; n < entriesTotal; ++n) {
        // `at` never exceeds directorySize, because each record's full size was checked before
        // `at` moved past it, so the subtraction cannot wrap.
        if (directorySize - at < kCentralRecordSize || Get32(d + at) != kCentralSignature) {
            Fail(error, "damaged central directory");
            return std::nullopt;
        }
        const unsigned char* r = d + at;
        const std::size_t nameLength = Get16(r + 28), extraLength = Get16(r + 30), commentLength = Get16(r + 32);
        // A record with a 10-byte name, no extra field and no comment takes 56 bytes, and the next
        // record starts right after it.
        const std::size_t recordSize = kCentralRecordSize + nameLength + extraLength + commentLength;
        if (directorySize - at < recordSize) {
            Fail(error, "damaged central directory");
            return std::nullopt;
        }
        Entry e;
        e.flags = Get16(r + 8);
        e.method = Get16(r + 10);
        e.modified.time = Get16(r + 12);
        e.modified.date = Get16(r + 14);
        e.crc = Get32(r + 16);
        e.compressedSize = Get32(r + 20);
        e.uncompressedSize = Get32(r + 24);
        e.internalAttributes = Get16(r + 36);
        e.externalAttributes = Get32(r + 38);
        e.localHeaderOffset = Get32(r + 42);
        e.rawName.assign(directory, at + kCentralRecordSize, nameLength);
        e.name = (e.flags & 0x800) ? DecodeUtf8(e.rawName) : DecodeCp437(e.rawName);
        // The 30 fixed bytes of the local header must end at or before the directory's start.
        // Entries with Zip64 placeholders skip this check and are refused later by CheckSupported.
        if (!e.needsZip64() && static_cast<std::uint64_t>(e.localHeaderOffset) + kLocalRecordSize > directoryOffset) {
            Fail(error, "an entry's local header lies outside the archive");
            return std::nullopt;
        }
        entries.push_back(std::move(e));
        at += recordSize;
    }
    return entries;
}

// Checks run in this order, so an entry that is both too large and in an unknown method reports
// TooLarge.
EntryResult CheckSupported(const Entry& entry)
{
    if (entry.needsZip64() || entry.compressedSize > kLargestSize || entry.uncompressedSize > kLargestSize)
        return EntryResult::TooLarge;
    if (entry.encrypted() && entry.strongEncryption())
        return EntryResult::StrongEncryption;
    if (entry.method != kMethodStored && entry.method != kMethodDeflated)
        return EntryResult::UnsupportedMethod;
    return EntryResult::Ok;
}

EntryResult ExtractEntry(ByteSource& source, const Entry& entry, const std::string* password, const DataSink& sink,
                         std::uint32_t* crcSeen)
{
    if (const EntryResult supported = CheckSupported(entry); supported != EntryResult::Ok)
        return supported;
    // An encrypted entry with no password stops here, before any byte is read.
    if (entry.encrypted() && !password)
        return EntryResult::NoPassword;

    unsigned char local[kLocalRecordSize];
    if (!source.read(entry.localHeaderOffset, local, sizeof local) || Get32(local) != kLocalSignature)
        return EntryResult::OutsideArchive;
    // The name and extra lengths are taken from the local header (offsets 26 and 28), since they
    // can differ from the central record's.
    const std::uint64_t dataStart = static_cast<std::uint64_t>(entry.localHeaderOffset) + kLocalRecordSize +
                                    Get16(local + 26) + Get16(local + 28);
    // dataStart is checked first, so size() - dataStart cannot wrap when the size is then
    // compared.
    if (dataStart > source.size() || entry.compressedSize > source.size() - dataStart)
        return EntryResult::OutsideArchive;

    std::uint64_t readAt = dataStart;
    std::uint32_t remaining = entry.compressedSize;
    std::optional<TraditionalCipher> cipher;
    if (entry.encrypted()) {
        // The stored size of an encrypted entry includes the 12-byte header, so a shorter entry
        // cannot hold it.
        if (remaining < kEncryptionHeaderSize)
            return EntryResult::BadData;
        char header[kEncryptionHeaderSize];
        if (!source.read(readAt, header, sizeof header))
            return EntryResult::OutsideArchive;
        cipher.emplace(*password);
        cipher->decrypt(header, sizeof header);
        // The header's last byte repeats the CRC's top byte, or the time's when sizes and
        // CRC follow the data.
        const unsigned char check = (entry.flags & 0x8) ? static_cast<unsigned char>(entry.modified.time >> 8)
                                                         : static_cast<unsigned char>(entry.crc >> 24);
        if (static_cast<unsigned char>(header[kEncryptionHeaderSize - 1]) != check)
            return EntryResult::WrongPassword;
        readAt += kEncryptionHeaderSize;
        remaining -= static_cast<std::uint32_t>(kEncryptionHeaderSize);
    }

    std::uint32_t crc = 0;
    std::uint64_t produced = 0;
    // All output passes through here. A piece that would go past the stated size is refused before
    // the sink sees it, and the running CRC covers every byte delivered.
    auto deliver = [&](const char* data, std::size_t count) -> EntryResult {
        if (produced + count > entry.uncompressedSize)
            return EntryResult::LongerThanStated;
        produced += count;
        crc = Crc32(crc, data, count);
        // Zero-length pieces, which inflate can produce, are counted but never sent to the sink.
        if (count && !sink(data, count))
            return EntryResult::SinkFailed;
        return EntryResult::Ok;
    };

    // The buffer is at least one byte, so data() points at real storage even for an empty entry,
    // and at most 64 KiB.
    std::string input(std::min<std::size_t>(kChunk, std::max<std::uint32_t>(remaining, 1)), '\0');
    // Reads the next count bytes and decrypts them in place when a cipher is set, advancing readAt
    // and reducing remaining.
    auto readInput = [&](std::size_t count) -> bool {
        if (!source.read(readAt, input.data(), count))
            return false;
        if (cipher)
            cipher->decrypt(input.data(), count);
        readAt += count;
        remaining -= static_cast<std::uint32_t>(count);
        return true;
    };

    if (entry.method == kMethodStored) {
        while (remaining > 0) {
            const std::size_t count = std::min<std::size_t>(remaining, input.size());
            if (!readInput(count))
                return EntryResult::OutsideArchive;
            if (const EntryResult r = deliver(input.data(), count); r != EntryResult::Ok)
                return r;
        }
    } else {
        // Negative window bits make zlib read a raw deflate stream with no zlib header, as zip
        // stores it.
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return EntryResult::BadData;
        // Calls inflateEnd on every return path below, the early error returns included.
        struct Ender {
            z_stream* z;
            ~Ender() { inflateEnd(z); }
        } ender{&z};
        std::string output(kChunk, '\0');
        bool ended = false;
        while (!ended) {
            if (z.avail_in == 0) {
                if (remaining == 0)
                    return EntryResult::BadData; // the data ends before the stream does
                const std::size_t count = std::min<std::size_t>(remaining, input.size());
                if (!readInput(count))
                    return EntryResult::OutsideArchive;
                z.next_in = reinterpret_cast<Bytef*>(input.data());
                z.avail_in = static_cast<uInt>(count);
            }
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(output.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            // Each call gets a fresh 64 KiB output buffer. So Z_BUF_ERROR is accepted only when
            // input has run out; with input left, it means no progress was possible.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return EntryResult::BadData;
            if (status == Z_BUF_ERROR && z.avail_in != 0)
                return EntryResult::BadData;
            const std::size_t made = output.size() - z.avail_out;
            if (const EntryResult r = deliver(output.data(), made); r != EntryResult::Ok)
                return r;
            // Stops at the stream's end; any compressed bytes left after it are not read.
            ended = status == Z_STREAM_END;
        }
    }
    // Set only when the data was read through to the end; every earlier return leaves crcSeen
    // unchanged.
    if (crcSeen)
        *crcSeen = crc;
    // Size is checked before CRC, so a short entry reports ShorterThanStated even when its CRC
    // also differs.
    if (produced < entry.uncompressedSize)
        return EntryResult::ShorterThanStated;
    if (crc != entry.crc)
        return EntryResult::BadCrc;
    return EntryResult::Ok;
}

} // namespace maps::zip
