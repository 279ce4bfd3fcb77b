// Pictures of the image button: bitmaps held as DIB sections, and icons.
#include "imagebutton/rbbuttons.h"

namespace imagebutton {

namespace {

// Only a DIB section fills the whole DIBSECTION structure and has a bits pointer. A
// device-dependent bitmap returns just a BITMAP, so the size test fails.
bool IsDibSection(HBITMAP bitmap)
{
    DIBSECTION dib{};
    return GetObjectW(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBits != nullptr;
}

// "#123" becomes integer resource id 123. Any other text is used as a resource name, including
// "#", "#12a", "#0" and "#70000". The returned pointer points into `reference`, which must outlive
// its use.
LPCWSTR ResourceName(const std::wstring& reference)
{
    if (reference.size() > 1 && reference[0] == L'#') {
        wchar_t* end = nullptr;
        const unsigned long id = wcstoul(reference.c_str() + 1, &end, 10);
        if (end && *end == 0 && id > 0 && id <= 0xFFFF)
            return MAKEINTRESOURCEW(id);
    }
    return reference.c_str();
}

} // namespace

rbPicture::~rbPicture()
{
    if (bitmap_)
        DeleteObject(bitmap_);
    if (icon_)
        DestroyIcon(icon_);
}

std::shared_ptr<const rbPicture> rbPicture::FromBitmap(HBITMAP bitmap, std::wstring reference)
{
    if (!bitmap)
        return nullptr;
    // A bitmap that is not a DIB section is replaced by a DIB-section copy. The passed bitmap is
    // deleted even when the copy fails, and the result is then null.
    if (!IsDibSection(bitmap)) {
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        DeleteObject(bitmap);
        if (!copy)
            return nullptr;
        bitmap = copy;
    }
    std::shared_ptr<rbPicture> picture(new rbPicture);
    picture->bitmap_ = bitmap;
    picture->reference_ = std::move(reference);
    return picture;
}

std::shared_ptr<const rbPicture> rbPicture::FromIcon(HICON icon, std::wstring reference)
{
    if (!icon)
        return nullptr;
    std::shared_ptr<rbPicture> picture(new rbPicture);
    picture->icon_ = icon;
    picture->reference_ = std::move(reference);
    return picture;
}

std::shared_ptr<const rbPicture> rbPicture::FromResource(HMODULE module, const std::wstring& reference)
{
    if (reference.empty())
        return nullptr;
    const LPCWSTR name = ResourceName(reference);
    // Each name is tried as a bitmap first, then as an icon. The reference is kept so the picture
    // can be saved under the same name.
    if (HANDLE bitmap = LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
        return FromBitmap(static_cast<HBITMAP>(bitmap), reference);
    if (HANDLE icon = LoadImageW(module, name, IMAGE_ICON, 0, 0, 0))
        return FromIcon(static_cast<HICON>(icon), reference);
    return nullptr;
}

} // namespace imagebutton
