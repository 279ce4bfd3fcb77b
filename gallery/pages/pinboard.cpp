// The browser's two lists in their stored looks with the scroller drawn from the browser's
// skin sheet: the favourites (a black list with a centred, locked picture behind it, a
// selected Shift block, the queried row, a cut title) and the buddies (white).
#include <cmath>

#include "app/faveskins.h"
#include "app/faveslook.h"
#include "app/scrollskinsheet.h"
#include "gallery/gallery.h"
#include "pinboard/control.h"
#include "pinboard/storedbag.h"

namespace {

// Owns what one list page creates: the control's reference, released on destruction, and the
// background bitmap, deleted after it. The destructor body runs before the members are destroyed,
// so the list is released while the skin sheet still exists.
struct ListHolder {
    app::ScrollSkinSheet sheet;
    pinboard::_myFaves* list = nullptr;
    HBITMAP picture = nullptr;
    ~ListHolder()
    {
        if (list)
            list->Release();
        if (picture)
            DeleteObject(picture);
    }
};

void ReadLook(pinboard::_myFaves& list, const controls::PropertyBag& look)
{
    // The const look is copied into a local bag, which BagProperties wraps for the list to read
    // its stored properties from.
    controls::PropertyBag bag = look;
    pinboard::BagProperties stored(bag);
    list.ReadStoredProperties(stored);
}

// A dim emblem for behind the favourites: a dark blue glow with two rings.
HBITMAP Emblem(int side)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    // This is a top-down 32-bit DIB of side by side pixels.
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the function returns whatever CreateDIBSection gave, possibly nullptr, and draws
    // nothing.
    if (!picture || !bits)
        return picture;
    auto* pixels = static_cast<uint32_t*>(bits);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // r is the pixel centre's distance from the middle, scaled so the inscribed circle's
            // edge is 1. The corners go past 1 and get no glow.
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / c; // 0 centre, 1 edge
            double glow = r < 1 ? (1 - r) * (1 - r) : 0;
            // These are two narrow Gaussian rings, one peaking at r 0.72 and a fainter one at r
            // 0.5. At the centre both are near 0 and glow is 1, giving blue 140, green 71 and red
            // 30.
            const double ring = std::exp(-std::pow((r - 0.72) * 40, 2)) + 0.6 * std::exp(-std::pow((r - 0.5) * 60, 2));
            const double b = std::min(1.0, glow * 0.55 + ring * 0.35), g = std::min(1.0, glow * 0.28 + ring * 0.3);
            const double red = std::min(1.0, glow * 0.12 + ring * 0.25);
            // Blue goes in the low byte and red in the third byte, which is the DIB's 0x00RRGGBB
            // layout.
            pixels[y * side + x] = static_cast<uint32_t>(b * 255) | static_cast<uint32_t>(g * 255) << 8 |
                                   static_cast<uint32_t>(red * 255) << 16;
        }
    }
    return picture;
}

void BuildFavourites(gallery::PageHost& host)
{
    auto& holder = host.keep(std::make_unique<ListHolder>());
    // A nonzero result means there is no control, and the page stays empty. The holder is still
    // kept and frees nothing but its sheet.
    if (pinboard::CreateControl(host.window(), 10, 10, 377, 337, 1, nullptr, &holder.list) != 0)
        return;
    pinboard::_myFaves* list = holder.list;
    ReadLook(*list, app::MainFavesStoredLook());
    holder.picture = Emblem(260);
    list->BackgroundPicture(holder.picture);
    list->CenterBackgroundPicture(true);
    list->LockBackgroundPicture(true);
    // The skin is applied after the stored look has been read.
    app::SkinListControl(*list, holder.sheet.dc());
    const wchar_t* rows[][4] = {
        {L"CTF", L"", L"127.0.0.1:2302", L"Blood Gulch CTF 24/7"},
        {L"Slayer", L"", L"127.0.0.1:2304", L"Hang 'Em High & Chill"},
        {L"King", L"", L"127.0.0.1:2306", L"The Longest Server Name Anyone Ever Typed Into A Box"},
        {L"Oddball", L"", L"127.0.0.1:2308", L"Sidewinder Oddball"},
        {L"CTF", L"", L"127.0.0.1:2310", L"Danger Canyon"},
        {L"Race", L"", L"127.0.0.1:2312", L"Death Island Race"},
        {L"Slayer", L"", L"127.0.0.1:2314", L"Prisoner FFA"},
        {L"CTF", L"", L"127.0.0.1:2316", L"Chill Out"},
        {L"Slayer", L"", L"127.0.0.1:2318", L"Derelict"},
        {L"CTF", L"", L"127.0.0.1:2320", L"Boarding Action"},
        {L"King", L"", L"127.0.0.1:2322", L"Rat Race"},
        {L"Slayer", L"", L"127.0.0.1:2324", L"Wizard"},
        {L"CTF", L"", L"127.0.0.1:2326", L"Hang 'Em High"},
        {L"Race", L"", L"127.0.0.1:2328", L"Damnation"},
        {L"Slayer", L"", L"127.0.0.1:2330", L"Longest"},
        {L"CTF", L"", L"127.0.0.1:2332", L"Timberland"},
        {L"King", L"", L"127.0.0.1:2334", L"Ice Fields"},
        {L"Slayer", L"", L"127.0.0.1:2336", L"Gephyrophobia"},
        {L"CTF", L"", L"127.0.0.1:2338", L"Infinity"},
        {L"Oddball", L"", L"127.0.0.1:2340", L"Battle Creek"},
        {L"Slayer", L"", L"127.0.0.1:2342", L"Beaver Creek"},
        {L"CTF", L"", L"127.0.0.1:2344", L"Sidewinder"},
        {L"King", L"", L"127.0.0.1:2346", L"Chiron TL-34"},
        {L"Slayer", L"", L"127.0.0.1:2348", L"Putput"},
        {L"CTF", L"", L"127.0.0.1:2350", L"Coldsnap"},
        {L"Race", L"", L"127.0.0.1:2352", L"Headlong"},
    };
    for (auto& row : rows)
        list->AddItem(row[0], row[1], row[2], row[3]);
    list->Query(3);
    list->SelectIndex(5);
    list->NačinMultiSelect(1);
    // MS(7) is called while the multi-select mode is 1, and the mode is set back to 0 straight
    // after.
    list->MS(7);
    list->NačinMultiSelect(0);
}

void BuildBuddies(gallery::PageHost& host)
{
    auto& holder = host.keep(std::make_unique<ListHolder>());
    if (pinboard::CreateControl(host.window(), 10, 10, 209, 337, 1, nullptr, &holder.list) != 0)
        return;
    pinboard::_myFaves* list = holder.list;
    ReadLook(*list, app::BuddiesFavesStoredLook());
    app::SkinListControl(*list, holder.sheet.dc());
    const wchar_t* buddies[][2] = {
        {L"Chief", L"127.0.0.1:2302"}, {L"Cortana", L""},           {L"Johnson", L"127.0.0.1:2310"},
        {L"Keyes", L""},               {L"Foehammer", L"127.0.0.1:2304"}, {L"Jenkins", L""},
        {L"Polaski", L"127.0.0.1:2330"}, {L"Mendoza", L""},
    };
    for (auto& buddy : buddies)
        list->AddItem(L"", L"", buddy[1], buddy[0]);
    list->Query(3);
    list->SelectIndex(5);
}

// Both list pages use the same 10-pixel margin around their controls: 377 + 20 = 397 and 337 + 20
// = 357.
gallery::Page favourites(L"pinboard", L"the favourites list in the main window's look: picture, scroller, selection",
                         397, 357, BuildFavourites);
gallery::Page buddies(L"pinboard-buddies", L"the buddies list in the buddies window's look", 229, 357, BuildBuddies);

} // namespace
