// The favourites list: a selected row in a joined Shift block, the queried row's frame,
// a title cut with "..." and the scroller drawn from the browser's skin sheet.
#include "app/scrollskinsheet.h"
#include "gallery/gallery.h"
#include "pinboard/control.h"

namespace {

struct ListHolder {
    app::ScrollSkinSheet sheet;
    pinboard::_myFaves* list = nullptr;
    ~ListHolder()
    {
        if (list)
            list->Release();
    }
};

// The browser's skin values for its lists.
void Skin(pinboard::_myFaves& list, HDC sheet)
{
    list.PictureData(sheet);
    list.GUI_SSOzadjeŠirina(13), list.GUI_SSOzadjeVišina(40), list.GUI_SSOzadjeX(26), list.GUI_SSOzadjeXD(26);
    list.GUI_SSDrsnikOzadjeŠirina(13), list.GUI_SSDrsnikOzadjeVišina(40), list.GUI_SSDrsnikOzadjeX(65);
    list.GUI_SSDrsnikOzadjeXD(78);
    list.GUI_SSDrsnikGorŠirina(13), list.GUI_SSDrsnikGorVišina(21), list.GUI_SSDrsnikGorX(39);
    list.GUI_SSDrsnikGorXD(52);
    list.GUI_SSDrsnikDolŠirina(13), list.GUI_SSDrsnikDolVišina(20), list.GUI_SSDrsnikDolX(39);
    list.GUI_SSDrsnikDolY(21), list.GUI_SSDrsnikDolXD(52), list.GUI_SSDrsnikDolYD(21);
    list.GUI_SSGorŠirina(13), list.GUI_SSGorVišina(17), list.GUI_SSGorXD(13);
    list.GUI_SSDolŠirina(13), list.GUI_SSDolVišina(17), list.GUI_SSDolY(17), list.GUI_SSDolXD(13), list.GUI_SSDolYD(17);
    list.GUI_SSDrsnikMiniVišina(41);
    list.AlwaysShowScroller(true);
    list.GUI();
    list.SetScroller(13, true, true, true, 13, 17, 13, 17, 41);
}

void Build(gallery::PageHost& host)
{
    auto& holder = host.keep(std::make_unique<ListHolder>());
    if (pinboard::CreateControl(host.window(), 10, 10, 377, 337, 1, nullptr, &holder.list) != 0)
        return;
    pinboard::_myFaves* list = holder.list;
    Skin(*list, holder.sheet.dc());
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
    };
    for (auto& row : rows)
        list->AddItem(row[0], row[1], row[2], row[3]);
    list->Query(2);
    list->SelectIndex(5);
    list->NačinMultiSelect(1);
    list->MS(7);
    list->NačinMultiSelect(0);
}

gallery::Page page(L"pinboard", L"the favourites list: selection block, queried row, cut title, skinned scroller",
                   397, 357, Build);

} // namespace
