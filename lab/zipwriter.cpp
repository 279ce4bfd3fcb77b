/*
 * Builds ZIP archives in memory, and each entry may state a CRC or sizes that differ from the real
 * ones. BuildZip writes each entry's local header and body, collects the matching
 * central-directory record, then appends the directory and the end record with the comment. Bodies
 * for method 8 come from zlib's raw deflate, and password entries are sealed by Cipher.
 * MapLikeBytes makes repeatable data mixing compressible runs with noise.
 */
#include "lab/zipwriter.h"

#include <zlib.h>

#include <stdexcept>

namespace lab {

namespace {

// Writes the low 16 bits little-endian, as ZIP stores integers; higher bits of v are dropped.
void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string RawDeflate(const std::string& data)
{
    z_stream z{};
    // Negative window bits make zlib emit bare deflate data with no header or checksum. The buffer
    // from deflateBound lets one Z_FINISH call finish the stream, and any other result throws.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// The traditional ZIP password cipher. Three keys are seeded from the password, and each byte is
// XORed with a key-derived byte and then fed back into the keys, so bytes must pass through in
// order.
class Cipher {
public:
    explicit Cipher(const std::string& password)
    {
        for (unsigned char c : password)
            update(c);
    }
    char encrypt(char plain)
    {
        // temp is keys_[2] with bit 1 set, cut to 16 bits; bits 8 to 15 of temp * (temp ^ 1) form
        // the keystream byte.
        const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
        const auto c = static_cast<char>(static_cast<unsigned char>(plain) ^ static_cast<unsigned char>((temp * (temp ^ 1)) >> 8));
        update(static_cast<unsigned char>(plain));
        return c;
    }

private:
    // One byte of the reflected CRC-32 update, bit by bit.
    static std::uint32_t CrcByte(std::uint32_t crc, unsigned char b)
    {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        return crc;
    }
    void update(unsigned char c)
    {
        keys_[0] = CrcByte(keys_[0], c);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        keys_[2] = CrcByte(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
    }
    std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

} // namespace

std::string BuildZip(const std::vector<ZipEntrySpec>& entries, const std::string& comment)
{
    std::string out;
    std::string directory;
    for (const auto& e : entries) {
        const std::uint32_t realCrc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const std::uint32_t crc = e.crc.value_or(realCrc);
        // Method 8 is deflated; any other method stores the data as is.
        std::string body = e.method == 8 ? RawDeflate(e.data) : e.data;
        std::uint16_t flags = e.flags;
        if (!e.password.empty()) {
            flags |= 1;
            Cipher cipher(e.password);
            std::string sealed;
            // Eleven bytes of (lab-fixed) noise, then a byte to check the password: the CRC's
            // top byte, or the time's when the data-descriptor flag is set.
            for (int i = 0; i < 11; ++i)
                sealed += cipher.encrypt(static_cast<char>(0x5A + i * 17 + static_cast<int>(e.name.size())));
            sealed += cipher.encrypt(static_cast<char>((flags & 8) ? e.dosTime >> 8 : crc >> 24));
            for (char c : body)
                sealed += cipher.encrypt(c);
            body = std::move(sealed);
        }
        // The stated compressed size includes the 12 sealed header bytes, while the uncompressed
        // size comes from the original data unless overridden.
        const std::uint32_t compressedSize = e.statedCompressedSize.value_or(static_cast<std::uint32_t>(body.size()));
        const std::uint32_t size = e.statedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
        const auto offset = static_cast<std::uint32_t>(out.size());

        Put32(out, 0x04034b50);
        // Version 20, flags, method, time, date, CRC and both sizes, then the name length and a
        // zero-length extra field.
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, e.method);
        Put16(out, e.dosTime);
        Put16(out, e.dosDate);
        Put32(out, crc);
        Put32(out, compressedSize);
        Put32(out, size);
        Put16(out, static_cast<std::uint32_t>(e.name.size()));
        Put16(out, 0);
        out += e.name;
        out += body;

        Put32(directory, 0x02014b50);
        // Central records repeat the local fields and add zero comment length and disk number, the
        // attributes, and the local header's offset.
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, flags);
        Put16(directory, e.method);
        Put16(directory, e.dosTime);
        Put16(directory, e.dosDate);
        Put32(directory, crc);
        Put32(directory, compressedSize);
        Put32(directory, size);
        Put16(directory, static_cast<std::uint32_t>(e.name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, e.internalAttributes);
        Put32(directory, e.externalAttributes);
        Put32(directory, offset);
        directory += e.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    // The disk numbers are both 0, and the entry count is written twice: for this disk and in
    // total.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
    return out;
}

std::string MapLikeBytes(std::size_t size, std::uint32_t seed)
{
    std::string out;
    out.reserve(size);
    // Each pass takes the top three bits of a linear congruential state. Values 0 to 4 add 32
    // bytes of patterned 6-bit values, and 5 to 7 add 16 noise bytes. Output stops at exactly size
    // bytes, and the same seed always gives the same bytes.
    std::uint32_t state = seed * 2654435761u + 1;
    while (out.size() < size) {
        state = state * 1664525u + 1013904223u;
        const unsigned kind = state >> 29;
        if (kind < 5) { // a run of structured records
            for (int i = 0; i < 32 && out.size() < size; ++i)
                out += static_cast<char>((i * 7 + (state >> 16)) & 0x3F);
        } else { // noise
            for (int i = 0; i < 16 && out.size() < size; ++i) {
                state = state * 1664525u + 1013904223u;
                out += static_cast<char>(state >> 24);
            }
        }
    }
    return out;
}

} // namespace lab
