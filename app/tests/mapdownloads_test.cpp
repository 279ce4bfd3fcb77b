// The mirror window on the real main window: the download-map command, a map link, and the
// program's end.
#include "app/frmMain.h"
#include "app/mapdownloads.h"
#include "app/services.h"
#include "app/startup.h"
#include "maps/waits.h"
#include "testsupport/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace app;

namespace {

// A real main window is loaded with its popups swallowed. The download feature's folder points at
// the scratch folder, without its trailing separator. A game folder with a maps subfolder is set
// as the game path, and mirrors.ini lists two mirrors. The fake clock's members are declared
// before the form, so the clock is installed before the window exists and, by reverse destruction
// order, outlives it.
class MapDownloadsOnMain : public testing::Test {
protected:
    void SetUp() override
    {
        SetShowPopMsgHandler([](const std::wstring&) {});
        SetShowPopupHandler([](const std::wstring&, const std::wstring&) {});
        ASSERT_TRUE(form.Load());
        downloads = form.feature<MapDownloads>();
        ASSERT_NE(downloads, nullptr);
        downloads->folder = scratch.path().substr(0, scratch.path().size() - 1);
        game = scratch.file(L"game");
        std::filesystem::create_directories(game + L"\\maps");
        frmMain::SetText(form.txtHaloPath, game);
        // The first mirror has no trailing '/' and a site URL, the second has a trailing '/' and
        // no site; the expected rows show both ending in '/', so "…/a" is read as "…/a/".
        std::ofstream(std::filesystem::path(scratch.file(L"mirrors.ini")), std::ios::binary)
            << "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=2\r\n[1]\r\nMirror=http://127.0.0.1:1/a\r\n"
               "mirrorurl=http://site-a.example/\r\n[2]\r\nMirror=http://127.0.0.1:1/b/\r\n";
    }
    void TearDown() override
    {
        // Unloaded explicitly, so the window's shutdown runs while the swallowing handlers are
        // still set.
        form.unloadForm();
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    testsupport::ScratchFolder scratch;
    maps::FakeClockWaits waits;
    maps::ScopedWaits useWaits{waits};
    frmMain form;
    MapDownloads* downloads = nullptr;
    std::wstring game;
};

// The map label and the detail event are set as a query's reply would set them. Pressing the
// command then shows the two mirror rows with nothing selected. A second press leaves two rows,
// not four. Once maps\bloodgulch.map exists, reopening shows the window with an empty map label.
TEST_F(MapDownloadsOnMain, DownloadCommandOpensTheListForTheQueriedMap)
{
    // A query's reply names the map and checks it (the mirror window is loaded from start-up).
    frmMain::SetText(form.lblText[6], L"bloodgulch");
    form.events().detailMap.raise(L"bloodgulch");
    form.cmdMenu_Click(cmd::DownloadMap);
    maps::frmMirror& mirror = downloads->mirror();
    ASSERT_TRUE(mirror.Visible());
    EXPECT_EQ(mirror.rows(), (std::vector<maps::MirrorRow>{{L"http://127.0.0.1:1/a/", L"http://site-a.example/"},
                                                           {L"http://127.0.0.1:1/b/", L""}}));
    EXPECT_EQ(mirror.ListIndex(), -1) << "nothing selected: no search starts by itself";
    EXPECT_EQ(downloads->lblMap(), L"bloodgulch");

    // A second press refills the list rather than adding to it.
    form.cmdMenu_Click(cmd::DownloadMap);
    EXPECT_EQ(mirror.ListCount(), 2);

    // Once the map is installed, the window opened again has nothing to fetch.
    std::ofstream(std::filesystem::path(game + L"\\maps\\bloodgulch.map")) << "map";
    mirror.Unload();
    form.cmdMenu_Click(cmd::DownloadMap);
    EXPECT_TRUE(mirror.Visible());
    EXPECT_EQ(downloads->lblMap(), L"");
}

// The map name is lowered before it is shown, and cancelling clears the label.
TEST_F(MapDownloadsOnMain, MapLinkShowsTheWindowForTheMapInLowerCase)
{
    downloads->ShowMirrorWindowForMap(L"Danger Canyon");
    EXPECT_TRUE(downloads->mirror().Visible());
    EXPECT_EQ(downloads->lblMap(), L"danger canyon");
    downloads->cancelIt();
    EXPECT_EQ(downloads->lblMap(), L"");
}

// Ending the main window also unloads the mirror window opened from it.
TEST_F(MapDownloadsOnMain, LeavingTheProgramUnloadsTheMirrorWindow)
{
    form.cmdMenu_Click(cmd::DownloadMap);
    ASSERT_TRUE(downloads->mirror().loaded());
    form.unloadForm();
    EXPECT_FALSE(downloads->mirror().loaded());
}

// An existing file fills the mirror window hidden, with the same two rows. A missing file in an
// existing folder is created with one mirror, but the window is not loaded from it.
TEST_F(MapDownloadsOnMain, StartUpFillsTheHiddenMirrorWindowFromAnExistingFileAndCreatesAMissingOne)
{
    maps::frmMirror& mirror = downloads->mirror();
    // Messages are pumped after Unload so the window's destruction finishes before the next load
    // checks loaded().
    const auto unload = [&] {
        mirror.Unload();
        MSG message; // the closed window goes at the next pass
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    };
    unload();
    LoadOrCreateMirrors(form, scratch.file(L"mirrors.ini"));
    ASSERT_TRUE(mirror.loaded());
    EXPECT_FALSE(mirror.Visible());
    EXPECT_EQ(mirror.rows(), (std::vector<maps::MirrorRow>{{L"http://127.0.0.1:1/a/", L"http://site-a.example/"},
                                                           {L"http://127.0.0.1:1/b/", L""}}));

    unload();
    const std::wstring missing = scratch.file(L"new\\mirrors.ini");
    std::filesystem::create_directories(scratch.file(L"new"));
    LoadOrCreateMirrors(form, missing);
    EXPECT_FALSE(mirror.loaded()) << "a new file's default mirror is not loaded into the list";
    std::ifstream made{std::filesystem::path(missing), std::ios::binary};
    const std::string text{std::istreambuf_iterator<char>(made), {}};
    // Only the count line is checked; the rest of the new file's text is left to its creator.
    EXPECT_NE(text.find("Mirrors=1"), std::string::npos) << text;
}

} // namespace
