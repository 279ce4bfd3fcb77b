// The stored picture's bytes: a made image reads back, and images whose sizes or offsets
// reach outside their bytes are refused before anything is taken from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "pinboard/bmpfile.h"

using namespace pinboard;

namespace {

// Writes `v` little-endian, as the bitmap headers store it: 0x11223344 at `at` gives 44 33 22 11.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A valid 2 x 2, 32-bit image. Each refusal case below spoils one field of a fresh copy.
std::vector<uint8_t> TwoByTwo()
{
    const uint32_t pixels[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    return MakeBmpFile(2, 2, pixels);
}

TEST(StoredPicture, MadeImageReadsBackBottomRowFirst)
{
    const std::vector<uint8_t> bytes = TwoByTwo();
    // 14-byte file header, 40-byte info header, then 2 rows of 2 pixels at 4 bytes each, 16 bytes.
    ASSERT_EQ(bytes.size(), 14u + 40u + 16u);
    const auto layout = ReadBmpLayout(bytes.data(), bytes.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->width, 2);
    EXPECT_EQ(layout->height, 2);
    EXPECT_TRUE(layout->bottomUp);
    EXPECT_EQ(layout->bitCount, 32);
    // 54 = 14 + 40, with no colour table between the headers and the pixels. The 8-byte stride is
    // 2 pixels x 4 bytes, already a multiple of four.
    EXPECT_EQ(layout->pixelOffset, 54u);
    EXPECT_EQ(layout->stride, 8u);
    // The first stored row is the picture's bottom row.
    EXPECT_EQ(bytes[54], 0x00);
    // Bytes 54..57 hold 0xFF0000 little-endian (00 00 FF 00). Top-first rows would have put
    // 0x0000FF there, making byte 54 0xFF.
    EXPECT_EQ(bytes[56], 0xFF); // 0xFF0000: its third byte
    // A zero width makes nothing, so callers can test for an empty result.
    EXPECT_TRUE(MakeBmpFile(0, 2, nullptr).empty());
}

TEST(StoredPicture, ImagesReachingOutsideTheirBytesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Offsets used: 10 pixel offset, 14 info-header size, 18 width, 22 height, 26 planes, 28 bit
    // count, 30 compression, 46 colours used.
    const Case cases[] = {
        {"not a bitmap", [](auto& b) { b[0] = 'P'; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"only the headers", [](auto& b) { b.resize(40); }},
        {"header larger than the file", [](auto& b) { Put32(b, 14, 4000); }},
        {"header smaller than its fields", [](auto& b) { Put32(b, 14, 12); }},
        {"no width", [](auto& b) { Put32(b, 18, 0); }},
        {"negative width", [](auto& b) { Put32(b, 18, static_cast<uint32_t>(-2)); }},
        {"no height", [](auto& b) { Put32(b, 22, 0); }},
        {"huge height", [](auto& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"huge top-down height", [](auto& b) { Put32(b, 22, 0x80000001u); }},
        {"two planes", [](auto& b) { Put16(b, 26, 2); }},
        {"odd bit count", [](auto& b) { Put16(b, 28, 7); }},
        {"compressed", [](auto& b) { Put32(b, 30, 1); }},
        {"pixels past the end", [](auto& b) { Put32(b, 10, 60); }},
        {"pixels inside the headers", [](auto& b) { Put32(b, 10, 20); }},
        {"more rows than bytes", [](auto& b) { Put32(b, 22, 3); }},
        {"palette past the pixels", [](auto& b) { Put16(b, 28, 8); }},
        {"larger palette than the bits allow", [](auto& b) {
             // One bit a pixel allows at most two table entries, and three are declared.
             Put16(b, 28, 1);
             Put32(b, 46, 3);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = TwoByTwo();
        c.spoil(bytes);
        EXPECT_FALSE(ReadBmpLayout(bytes.data(), bytes.size()).has_value()) << c.name;
    }
    // A null buffer of size zero is refused too.
    EXPECT_FALSE(ReadBmpLayout(nullptr, 0).has_value());

    // A 1-bit image with its two-colour table, rows padded to four bytes, is fine.
    std::vector<uint8_t> mono = TwoByTwo();
    // At 1 bit the default table is two 4-byte entries, so the pixels move to 62. Each row needs
    // (2 + 31) / 32 * 4 = 4 bytes, giving 62 + 8 = 70 bytes in all.
    Put16(mono, 28, 1);
    Put32(mono, 10, 54 + 8);
    mono.resize(54 + 8 + 2 * 4);
    const auto layout = ReadBmpLayout(mono.data(), mono.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->paletteCount, 2u);
    EXPECT_EQ(layout->stride, 4u);
}

// A 2 x 2 image of `bits` a pixel with an info header of `headerSize` bytes that declares
// `declared` colours, `stored` table entries (entry i is 0x00iiiiii) and then the rows.
std::vector<uint8_t> Image(int bits, uint32_t headerSize, uint32_t declared, uint32_t stored)
{
    // Rounds a row's bits up to whole 32-bit words: 24 bits gives (48 + 31) / 32 * 4 = 8 bytes,
    // and 1 or 4 bits gives 4.
    const size_t stride = (2 * static_cast<size_t>(bits) + 31) / 32 * 4;
    // The table starts right after the info header, and the pixels right after the `stored`
    // entries. So `stored` may differ from `declared`, which lets the cases put the rows past or
    // inside the table.
    const size_t tableAt = 14 + headerSize, pixelsAt = tableAt + 4 * size_t{stored};
    std::vector<uint8_t> b(pixelsAt + 2 * stride, 0x5A);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 6, 0);
    Put32(b, 10, static_cast<uint32_t>(pixelsAt));
    // Zeros the info header so every field not set below, compression included, reads as zero.
    std::fill(b.begin() + 14, b.begin() + static_cast<std::ptrdiff_t>(tableAt), 0);
    Put32(b, 14, headerSize);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint16_t>(bits));
    Put32(b, 46, declared);
    for (uint32_t i = 0; i < stored; ++i)
        Put32(b, tableAt + 4 * i, (i & 0xFF) * 0x010101u);
    return b;
}

TEST(StoredPicture, AColourTableIsTakenOnlyWhenTheFileHoldsIt)
{
    struct Case {
        const char* name;
        int bits;
        uint32_t headerSize, declared, stored;
        bool accepted;
        // For example, 8 bits declaring 0 colours means the full 256.
        size_t count; // table entries handed to the system
    };
    const Case cases[] = {
        {"24 bits declaring 256 colours it does not hold", 24, 40, 256, 0, false, 0},
        {"24 bits declaring 256 colours it holds", 24, 40, 256, 256, true, 256},
        {"32 bits declaring more colours than any file holds", 32, 40, 0x40000000u, 0, false, 0},
        {"32 bits declaring every 32-bit count", 32, 40, 0xFFFFFFFFu, 0, false, 0},
        {"16 bits with no table", 16, 40, 0, 0, true, 0},
        {"16 bits declaring 3 colours it holds, rows further on", 16, 40, 3, 5, true, 3},
        {"8 bits, a full table by default", 8, 40, 0, 256, true, 256},
        {"8 bits, the default table cut short", 8, 40, 0, 255, false, 0},
        {"8 bits declaring 16 colours", 8, 40, 16, 16, true, 16},
        {"4 bits declaring more than 16 colours", 4, 40, 17, 17, false, 0},
        {"8 bits after a larger header", 8, 124, 2, 2, true, 2},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Image(c.bits, c.headerSize, c.declared, c.stored);
        const auto layout = ReadBmpLayout(bytes.data(), bytes.size());
        ASSERT_EQ(layout.has_value(), c.accepted) << c.name;
        if (!layout)
            continue;
        EXPECT_EQ(layout->paletteCount, c.count) << c.name;
        // The block declares exactly what it holds: a 40-byte header, then its table.
        const std::vector<uint32_t> block = BitmapInfoBlock(bytes.data(), *layout);
        ASSERT_EQ(block.size(), 10 + c.count) << c.name;
        EXPECT_EQ(block[0], 40u) << c.name;
        EXPECT_EQ(block[1], 2u) << c.name;
        EXPECT_EQ(block[2], 2u) << c.name;
        // Word 3 packs planes in its low half and the bit count in its high half.
        EXPECT_EQ(block[3], 1u | static_cast<uint32_t>(c.bits) << 16) << c.name;
        EXPECT_EQ(block[4], 0u) << c.name << ": uncompressed";
        // The colours-used word holds the count actually handed on, e.g. 256 for an 8-bit file
        // that declared 0.
        EXPECT_EQ(block[8], c.count) << c.name;
        for (size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(block[10 + i], (i & 0xFF) * 0x010101u) << c.name << ": entry " << i;
    }
}

} // namespace
