// The favourites list: a selected row in a joined Shift block, the queried row's frame
// and a title cut with "...".
#include "gallery/gallery.h"
#include "pinboard/control.h"

namespace {

struct ListHolder {
    pinboard::_myFaves* list = nullptr;
    ~ListHolder()
    {
        if (list)
            list->Release();
    }
};

void Build(gallery::PageHost& host)
{
    auto& holder = host.keep(std::make_unique<ListHolder>());
    if (pinboard::CreateControl(host.window(), 10, 10, 377, 337, 1, nullptr, &holder.list) != 0)
        return;
    pinboard::_myFaves* list = holder.list;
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
    };
    for (auto& row : rows)
        list->AddItem(row[0], row[1], row[2], row[3]);
    list->Query(2);
    list->SelectIndex(5);
    list->NačinMultiSelect(1);
    list->MS(7);
    list->NačinMultiSelect(0);
}

gallery::Page page(L"pinboard", L"the favourites list: selection block, queried row, cut title", 397, 357, Build);

} // namespace
