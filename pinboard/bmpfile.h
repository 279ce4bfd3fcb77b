// The picture bytes a list stores with its window's layout: a bitmap file image. Reading
// checks every size and offset before anything is taken from the bytes (a stored layout
// or a picture file is outside input); writing makes a plain 32-bit image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pinboard {

// Where the parts of a checked bitmap file image lie.
struct BmpLayout {
    size_t headerOffset = 14;   // the info header, right after the file header
    size_t headerSize = 0;      // its size (40 or more)
    size_t paletteOffset = 0;   // colour table entries, 4 bytes each
    size_t paletteCount = 0;
    size_t pixelOffset = 0;     // the rows
    size_t stride = 0;          // bytes per row
    int width = 0, height = 0;  // height positive; bottomUp tells the row order
    bool bottomUp = true;
    int bitCount = 0;
};

// Pictures larger than this on either side are refused.
inline constexpr int kMaxPictureSide = 16384;

// The layout of an uncompressed bitmap file image of 1, 4, 8, 16, 24 or 32 bits a pixel,
// or nothing when the bytes are no such image or any part lies outside them. A colour table
// is taken, at any bit depth, only when it lies whole between the header and the rows.
std::optional<BmpLayout> ReadBmpLayout(const uint8_t* bytes, size_t size);

// What the system is handed to read the rows by: a plain 40-byte info header made from the
// checked layout, its colour count set to the table that follows it, copied from the file.
// Nothing it declares lies outside the block. `bytes` are those the layout was read from.
std::vector<uint32_t> BitmapInfoBlock(const uint8_t* bytes, const BmpLayout& layout);

// A bitmap file image of width x height 32-bit pixels (blue in the low byte), given top
// row first.
std::vector<uint8_t> MakeBmpFile(int width, int height, const uint32_t* topDownPixels);

} // namespace pinboard
