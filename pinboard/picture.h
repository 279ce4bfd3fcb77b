// The background picture as the control keeps it: its own 32-bit copy, made from the
// host's bitmap or from stored image bytes, and turned back into bytes for storing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pinboard/painter.h"

namespace pinboard {

// A 32-bit copy of `source`; empty when it is no bitmap.
Bitmap CopyPicture(HBITMAP source);
// The picture from the bytes of a bitmap file image; empty when they are no such image.
Bitmap PictureFromBytes(const uint8_t* bytes, size_t size);
// The bytes of a bitmap file image of `picture`; empty without a picture.
std::vector<uint8_t> PictureBytes(HBITMAP picture);
// The picture's size in pixels (0 x 0 without one).
SIZE PictureSize(HBITMAP picture);

} // namespace pinboard
