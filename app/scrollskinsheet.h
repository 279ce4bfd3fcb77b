// The browser's scroll-bar skin sheet as a picture the list controls copy their sprites
// from: a 91 x 41 image selected into a memory device context (the lists' `PictureData`).
#pragma once

#include <windows.h>

namespace app {

class ScrollSkinSheet {
public:
    ScrollSkinSheet();
    ~ScrollSkinSheet();
    ScrollSkinSheet(const ScrollSkinSheet&) = delete;
    ScrollSkinSheet& operator=(const ScrollSkinSheet&) = delete;

    // The device context holding the sheet; null when it could not be made.
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

} // namespace app
