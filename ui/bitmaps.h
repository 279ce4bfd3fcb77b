// Bitmaps for drawn artwork.
#pragma once

#include <windows.h>

#include "ui/toastart.h"

namespace ui {

// A device-independent bitmap holding `pixels`; the caller deletes it.
HBITMAP CreateBitmapFromPixels(const Pixels& pixels);

} // namespace ui
