// Two caption labels as the main window stores them: dark blue, the second with white text.
#include "gallery/gallery.h"
#include "ui/pellowlabel.h"

namespace {

void Build(gallery::PageHost& host)
{
    HWND page = host.window();
    controls::PropertyBag first;
    first.write(L"BackColor", controls::Colour{0x400000});
    first.write(L"Caption", std::wstring(L"Favorites"));
    controls::PropertyBag second = first;
    second.write(L"ForeColor", controls::Colour{0xFFFFFF});
    second.write(L"Caption", std::wstring(L"Buddies & friends"));
    host.keep(std::make_unique<ui::PellowLabel>()).create(page, 10, 10, 150, 238, first);
    host.keep(std::make_unique<ui::PellowLabel>()).create(page, 180, 10, 200, 120, second);
}

gallery::Page page(L"pellowlabel", L"two caption labels", 400, 260, Build);

} // namespace
