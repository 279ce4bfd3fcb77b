// The stored picture's bytes: a made image reads back, and images whose sizes or offsets
// reach outside their bytes are refused before anything is taken from them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pinboard/bmpfile.h"

using namespace pinboard;

namespace {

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

std::vector<uint8_t> TwoByTwo()
{
    const uint32_t pixels[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    return MakeBmpFile(2, 2, pixels);
}

TEST(StoredPicture, MadeImageReadsBackBottomRowFirst)
{
    const std::vector<uint8_t> bytes = TwoByTwo();
    ASSERT_EQ(bytes.size(), 14u + 40u + 16u);
    const auto layout = ReadBmpLayout(bytes.data(), bytes.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->width, 2);
    EXPECT_EQ(layout->height, 2);
    EXPECT_TRUE(layout->bottomUp);
    EXPECT_EQ(layout->bitCount, 32);
    EXPECT_EQ(layout->pixelOffset, 54u);
    EXPECT_EQ(layout->stride, 8u);
    // The first stored row is the picture's bottom row.
    EXPECT_EQ(bytes[54], 0x00);
    EXPECT_EQ(bytes[56], 0xFF); // 0xFF0000: its third byte
    EXPECT_TRUE(MakeBmpFile(0, 2, nullptr).empty());
}

TEST(StoredPicture, ImagesReachingOutsideTheirBytesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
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
             Put16(b, 28, 1);
             Put32(b, 46, 3);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = TwoByTwo();
        c.spoil(bytes);
        EXPECT_FALSE(ReadBmpLayout(bytes.data(), bytes.size()).has_value()) << c.name;
    }
    EXPECT_FALSE(ReadBmpLayout(nullptr, 0).has_value());

    // A 1-bit image with its two-colour table, rows padded to four bytes, is fine.
    std::vector<uint8_t> mono = TwoByTwo();
    Put16(mono, 28, 1);
    Put32(mono, 10, 54 + 8);
    mono.resize(54 + 8 + 2 * 4);
    const auto layout = ReadBmpLayout(mono.data(), mono.size());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->paletteCount, 2u);
    EXPECT_EQ(layout->stride, 4u);
}

} // namespace
