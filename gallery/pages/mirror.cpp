// The mirror window in the middle of a download (its panel figures as the download control
// reports them), and the map picker with a mirror's index listed.
#include "gallery/gallery.h"
#include "maps/frmmaps.h"
#include "maps/frmmirror.h"

namespace {

// Answers the mirror's host queries with fixed folders and a placeholder map name. Every action it
// is asked to take does nothing, and InputBox returns an empty string.
class StandInHost final : public maps::MirrorHost {
public:
    std::wstring programFolder() override { return L"C:\\Torvane X"; }
    std::wstring gameFolder() override { return L"C:\\Games\\Halo"; }
    std::wstring serverMapName() override { return L"[...]"; }
    void CheckMapInstalled(const std::wstring&) override {}
    void ShowPopup(const std::wstring&, const std::wstring&) override {}
    void ShowPopMsg(const std::wstring&) override {}
    void OpenWebSite(const std::wstring&, HWND) override {}
    std::wstring InputBox(const std::wstring&, const std::wstring&, const std::wstring&, HWND) override { return {}; }
};

// Moves the window 4,4 into the page's client area as top-most and shown, without resizing it. It
// then repaints the window and its children at once, so the capture sees them drawn.
void PlaceOver(HWND page, HWND window)
{
    // The whole window, frame and caption included, inside the page's client area.
    POINT origin{4, 4};
    ClientToScreen(page, &origin);
    SetWindowPos(window, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FillList(maps::frmMirror& mirror)
{
    mirror.AddItem(L"http://127.0.0.1:8080/maps/");
    mirror.AddItem(L"http://mirror.torvanex.example/repository/", L"http://mirror.torvanex.example/");
    mirror.AddItem(L"http://maps.lan.example/halo/");
}

void BuildMirror(gallery::PageHost& host)
{
    auto& stand = host.keep(std::make_unique<StandInHost>());
    auto& mirror = host.keep(std::make_unique<maps::frmMirror>(stand));
    HWND page = host.window();
    // mirror is captured by reference, which stays valid because host.keep owns it. The window is
    // shown before the list is filled and its controls are set: pause, resume and cancel on,
    // download off.
    host.afterShow([page, &mirror] {
        mirror.Show();
        FillList(mirror);
        mirror.lblMap(L"beavercreek2");
        using B = maps::frmMirror::Button;
        for (B b : {B::Pause, B::Resume, B::Cancel})
            mirror.button(b)->Enabled(true);
        mirror.button(B::Download)->Enabled(false);
        mirror.button(B::Info)->Caption(L"Map was found on this mirror! Downloading map: BEAVERCREEK2");
        // A chunk's figures, in the order the control raises them.
        auto& events = mirror.dl1()->events();
        // The figures go through the download control's events, so the window's own handlers fill
        // its panel rather than the page writing the labels.
        events.TimeLeft(L"12 sec");
        events.RecievedBytes(1348210);
        events.Percent(42);
        PlaceOver(page, mirror.hwnd());
    });
}

void BuildPicker(gallery::PageHost& host)
{
    auto& stand = host.keep(std::make_unique<StandInHost>());
    auto& mirror = host.keep(std::make_unique<maps::frmMirror>(stand));
    HWND page = host.window();
    host.afterShow([page, &mirror] {
        // Here the mirror window is only loaded. It is the picker it owns that is filled and
        // placed over the page.
        mirror.Load();
        FillList(mirror);
        maps::frmMaps& picker = mirror.picker();
        picker.Load();
        picker.lblMirror(L"http://127.0.0.1:8080/maps/");
        picker.txtNew(L"Index of /maps\r\n\r\n Name Last modified Size Description\r\n"
                      L" beavercreek2.zip 12-Mar-2004 18:21 3.1M\r\n ctf1.zip 12-Mar-2004 18:21 2.4M\r\n"
                      L" dangercanyon2.zip 12-Mar-2004 18:21 293K\r\n ratrace2.zip 12-Mar-2004 18:21 196K\r\n");
        // The four map names match the index text above, and the count label says 4. ListIndex(0)
        // selects the first entry.
        for (auto name : {L"beavercreek2", L"ctf1", L"dangercanyon2", L"ratrace2"})
            picker.AddMap(name);
        picker.lblCount(L"4 Maps Listed in Index:");
        picker.ListIndex(0);
        PlaceOver(page, picker.hwnd());
    });
}

// This file registers two pages, each with its own client size.
gallery::Page mirrorPage(L"mirror", L"the mirror window in the middle of a download", 472, 468, BuildMirror);
gallery::Page pickerPage(L"mappicker", L"the map picker listing a mirror's index", 402, 330, BuildPicker);

} // namespace
