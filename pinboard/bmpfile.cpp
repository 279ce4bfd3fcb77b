/*
 * Parses and writes bitmap file images held in memory. ReadBmpLayout checks the 14-byte file
 * header and the info header after it, then records where the colour table and the rows lie, and
 * refuses any image with a part outside the given bytes. BitmapInfoBlock takes such a layout and
 * the same bytes and builds a plain 40-byte info header followed by a copy of the colour table.
 * MakeBmpFile goes the other way and writes an uncompressed 32-bit image. Every multi-byte field
 * is little-endian, read by U32 and U16 and written by Put32 and Put16.
 */
#include "pinboard/bmpfile.h"

#include <cstdlib>
#include <cstring>

namespace pinboard {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Assembles a little-endian value. The top byte is widened to unsigned before its shift, so bit 31
// never passes through a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

std::optional<BmpLayout> ReadBmpLayout(const uint8_t* bytes, size_t size)
{
    // The size test ensures the fixed fields of both headers can be read before any offset in them
    // is trusted.
    if (!bytes || size < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BmpLayout layout;
    // Where the rows begin, taken from the file header; it is checked against the end of the
    // colour table below.
    layout.pixelOffset = U32(bytes + 10);
    const uint8_t* info = bytes + kFileHeaderSize;
    layout.headerSize = U32(info);
    // A header shorter than 40 bytes lacks the fields read below. One longer than the remaining
    // bytes would put the colour table past the end. Larger header sizes are accepted, and only
    // their first 40 bytes are read.
    if (layout.headerSize < kInfoHeaderSize || layout.headerSize > size - kFileHeaderSize)
        return std::nullopt;
    const int32_t width = static_cast<int32_t>(U32(info + 4));
    const int32_t height = static_cast<int32_t>(U32(info + 8));
    const uint16_t planes = U16(info + 12);
    const uint16_t bits = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    const uint32_t coloursUsed = U32(info + 32);
    if (planes != 1 || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // A negative height marks rows stored top row first. Zero, and any side beyond
    // kMaxPictureSide, are refused, which also keeps stride times height small.
    if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide ||
        height > kMaxPictureSide)
        return std::nullopt;
    layout.width = width;
    layout.height = std::abs(height);
    layout.bottomUp = height > 0;
    layout.bitCount = bits;

    // The colour table starts right after the info header, however long that header declares
    // itself.
    layout.paletteOffset = kFileHeaderSize + layout.headerSize;
    // Above 8 bits a pixel the table is optional, but the system reads as many entries as
    // the header declares.
    layout.paletteCount = coloursUsed;
    // At 8 bits or fewer, a count of 0 means the full table, e.g. 256 entries at 8 bits. A count
    // larger than the depth can index is refused.
    if (bits <= 8) {
        const size_t most = size_t{1} << bits;
        if (coloursUsed == 0)
            layout.paletteCount = most;
        if (layout.paletteCount > most)
            return std::nullopt;
    }
    const uint64_t paletteEnd = layout.paletteOffset + uint64_t{4} * layout.paletteCount;
    // Rows are padded to whole 32-bit words. A width of 3 at 24 bits is 72 bits: (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    layout.stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const uint64_t pixelsEnd = uint64_t{layout.pixelOffset} + uint64_t{layout.stride} * layout.height;
    // The table must end at or before the rows begin, and the last row must end inside the bytes.
    // The sums are 64-bit so they cannot wrap.
    if (layout.pixelOffset < paletteEnd || pixelsEnd > size)
        return std::nullopt;
    return layout;
}

std::vector<uint32_t> BitmapInfoBlock(const uint8_t* bytes, const BmpLayout& layout)
{
    std::vector<uint8_t> block;
    block.reserve(kInfoHeaderSize + 4 * layout.paletteCount);
    Put32(block, kInfoHeaderSize);
    Put32(block, static_cast<uint32_t>(layout.width));
    // The sign of the height is restored, so the system sees the same row order as the file.
    Put32(block, static_cast<uint32_t>(layout.bottomUp ? layout.height : -layout.height));
    Put16(block, 1);
    Put16(block, static_cast<uint16_t>(layout.bitCount));
    Put32(block, 0); // uncompressed
    Put32(block, 0); // image size: worked out from the rest
    Put32(block, 0);
    Put32(block, 0);
    Put32(block, static_cast<uint32_t>(layout.paletteCount));
    Put32(block, 0);
    // ReadBmpLayout bounded the table, so this copy stays inside `bytes` when the layout was read
    // from them.
    block.insert(block.end(), bytes + layout.paletteOffset, bytes + layout.paletteOffset + 4 * layout.paletteCount);
    // In words: the system reads the header in its own alignment.
    std::vector<uint32_t> words(block.size() / 4);
    // The block is 40 + 4 * paletteCount bytes, always a whole number of words, so the copy fills
    // `words` exactly.
    std::memcpy(words.data(), block.data(), block.size());
    return words;
}

std::vector<uint8_t> MakeBmpFile(int width, int height, const uint32_t* topDownPixels)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !topDownPixels)
        return out;
    // Each pixel is 4 bytes, and 32-bit rows are already word aligned, so rows need no padding.
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const size_t offset = kFileHeaderSize + kInfoHeaderSize;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offset));
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height means bottom-up rows, which is why the loop below writes the input rows in
    // reverse.
    Put32(out, static_cast<uint32_t>(height)); // bottom row first
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0); // uncompressed
    Put32(out, static_cast<uint32_t>(pixelBytes));
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // Input row height - 1, the bottom one, is written first.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            Put32(out, topDownPixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    return out;
}

} // namespace pinboard
