// The favourites view on the real main window: Add, activation, Edit and Update (also after
// the list lost a row by itself), Delete, "Favorite", the background picture and the
// grid's "Add Server to Favorites", with favorites.ini and settings.ini in a scratch folder.
#include "app/favescommands.h"
#include "app/favorites.h"
#include "app/filedialog.h"
#include "app/frmMain.h"
#include "app/gridcolumns.h"
#include "app/gridmenu.h"
#include "app/popupmenu.h"
#include "app/services.h"
#include "app/tests/testpictures.h"
#include "app/theme.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace app;

namespace {

// Runs during static initialisation, before any test. It gives the colour theme a registry key
// that ends in the process id, so two processes running these tests at the same time never write
// the same colours key.
const bool kOwnColorsKey = [] {
    ColorTheme::SetColorsKey(L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId()));
    return true;
}();

// The file compares are byte for byte, so the CRLF endings and the section order matter. Row 2 is
// the only favourite with a password of its own. Row 3 has an empty game type, which the editor
// later shows as "Undefined".
const char kThreeFavourites[] = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=3\r\n"
                                "[1]\r\nname=Home\r\nhostname=127.0.0.1:2302\r\ngametype=CTF\r\npassword=\r\n"
                                "[2]\r\nname=Lan\r\nhostname=127.0.0.1:2305\r\ngametype=Slayer\r\npassword=secret\r\n"
                                "[3]\r\nname=Third\r\nhostname=127.0.0.1:2310\r\ngametype=\r\npassword=pw\r\n";
// The Add test builds its expected file from these bytes by turning "=0" into "=1" and appending
// one section.
const char kNoFavourites[] = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=0\r\n";
// The picture test expects settings.ini to return to exactly these bytes after No Picture.
const char kSettings[] = "[SETTINGS]\r\n[FAVESPIC]\r\npicture=\r\n";

class FavouritesView : public testing::Test {
protected:
    // The popup handlers are installed before Load, so any message the form shows lands in the two
    // vectors instead of on screen. The paths must point at the scratch folder before
    // UseFavourites writes there. Both vectors are cleared last, so messages raised during setup
    // never count in a test.
    void SetUp() override
    {
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
        SetShowPopupHandler(
            [this](const std::wstring& message, const std::wstring& title) { balloons.push_back({message, title}); });
        // A fatal assertion here makes gtest skip the test body, so the later dereferences of
        // faves and commands never run on a null pointer.
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        faves = form.feature<Favorites>();
        commands = form.feature<FaveCommands>();
        ASSERT_NE(faves, nullptr);
        ASSERT_NE(commands, nullptr);
        faves->path = scratch.file(L"favorites.ini");
        commands->settingsPath = scratch.file(L"settings.ini");
        UseFavourites(kThreeFavourites);
        form.clickIt(cmd::FavesTab);
        toasts.clear();
        balloons.clear();
    }
    void TearDown() override
    {
        // The handlers capture this, and the fixture dies after TearDown, so they are reset to
        // nullptr here.
        SetShowPopMsgHandler(nullptr);
        SetShowPopupHandler(nullptr);
    }

    // Binary mode writes the CRLF endings unchanged. The temporary stream closes at the end of the
    // statement, before LoadFavorites reads the file. Clearing first keeps rows from an earlier
    // load from piling up.
    void UseFavourites(const char* content)
    {
        std::ofstream(faves->path.c_str(), std::ios::binary) << content;
        form.myFaves1.Clear();
        LoadFavorites(form.myFaves1, faves->path);
    }
    std::string File() const { return testsupport::ReadFileBytes(faves->path); }

    // The row number is 1-based and each row is 16 pixels tall, so y lands in a row's middle. For
    // example, row 3 gives 16*2+8 = 40. x = 30 lies inside the row.
    void clickRow(int row)
    {
        const LPARAM at = MAKELPARAM(30, 16 * (row - 1) + 8);
        SendMessageW(form.myFaves1.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(form.myFaves1.hwnd(), WM_LBUTTONUP, 0, at);
    }
    // An lParam of 1 is a repeat count of one with no other key flags set.
    void key(WPARAM code) { SendMessageW(form.myFaves1.hwnd(), WM_KEYDOWN, code, 1); }
    std::wstring Text(HWND box) const { return frmMain::Text(box); }
    // Reads every line of the List1 info box in order. Each line is assumed to fit in 256 wide
    // characters.
    std::vector<std::wstring> InfoLines() const
    {
        std::vector<std::wstring> lines;
        const int count = static_cast<int>(SendMessageW(form.List1, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t line[256] = {};
            SendMessageW(form.List1, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        return lines;
    }
    void FillEditor(const wchar_t* title, const wchar_t* address, const wchar_t* port, const wchar_t* gameType,
                    const wchar_t* password)
    {
        frmMain::SetText(form.txtServerName, title);
        frmMain::SetText(form.txtIP2, address);
        frmMain::SetText(form.txtPort2, port);
        frmMain::SetText(form.cmbGameType, gameType);
        frmMain::SetText(form.txtPass, password);
    }

    // The defaulted == lets whole vectors of shown balloons be compared in one EXPECT_EQ.
    struct Shown {
        std::wstring message, title;
        bool operator==(const Shown&) const = default;
    };
    // Members are destroyed in reverse order, so the form goes before the scratch folder it was
    // given files in.
    testsupport::ScratchFolder scratch;
    frmMain form;
    Favorites* faves = nullptr;
    FaveCommands* commands = nullptr;
    std::vector<std::wstring> toasts;
    std::vector<Shown> balloons;
};

// An empty title falls back to "address:port", and an empty game type falls back to "Undefined".
// Both the list row and the written section use these values.
TEST_F(FavouritesView, AddStoresTheHostAsTitleAndUndefinedWhenTheyAreEmpty)
{
    UseFavourites(kNoFavourites);
    FillEditor(L"", L"10.0.0.2", L"2302", L"", L"");
    form.clickIt(cmd::FaveAdd);
    ASSERT_EQ(form.myFaves1.ListCount(), 1);
    const FavesList::Row row = form.myFaves1.GetData(1);
    EXPECT_EQ(row.title, L"10.0.0.2:2302");
    EXPECT_EQ(row.hostName, L"10.0.0.2:2302");
    EXPECT_EQ(row.gameType, L"Undefined");
    // The expected file is the empty one with "Favorites=0" changed to "Favorites=1", followed by
    // section [1].
    EXPECT_EQ(File(), std::string(kNoFavourites).replace(std::string(kNoFavourites).find("=0"), 2, "=1") +
                          "[1]\r\nname=10.0.0.2:2302\r\nhostname=10.0.0.2:2302\r\ngametype=Undefined\r\npassword=\r\n");
    // The editor is empty again, and Add is back.
    EXPECT_EQ(Text(form.txtIP2), L"");
    // A cleared game type box reads "Undefined", not an empty string.
    EXPECT_EQ(Text(form.cmbGameType), L"Undefined");
    EXPECT_TRUE(form.cmdMenu[cmd::FaveAdd].Enabled());
    EXPECT_FALSE(form.cmdMenu[cmd::FaveEditorClear].Enabled());
    EXPECT_TRUE(balloons.empty());
}

TEST_F(FavouritesView, AddRefusesABadAddressOrPortBeforeChangingAnything)
{
    struct Case {
        const wchar_t* address;
        const wchar_t* port;
        const wchar_t* balloon;
    };
    // The cases are an address with only three parts, no address, no port, and a port that is not
    // a number. Each should give exactly one balloon with an empty title.
    const Case cases[] = {{L"10.0.2", L"2302", L"Valid IP required to add a favorite!"},
                          {L"", L"2302", L"Valid IP required to add a favorite!"},
                          {L"10.0.0.2", L"", L"Valid port required to add a favorite!"},
                          {L"10.0.0.2", L"port", L"Valid port required to add a favorite!"}};
    for (const Case& c : cases) {
        balloons.clear();
        FillEditor(L"Name", c.address, c.port, L"CTF", L"");
        form.clickIt(cmd::FaveAdd);
        EXPECT_EQ(balloons, (std::vector<Shown>{{c.balloon, L""}}));
        EXPECT_EQ(form.myFaves1.ListCount(), 3);
        // A refused Add leaves the list at three rows and the file byte for byte unchanged.
        EXPECT_EQ(File(), kThreeFavourites);
        EXPECT_EQ(Text(form.txtServerName), L"Name") << "the editor keeps what was typed";
    }
}

TEST_F(FavouritesView, ActivatingAFavouriteShowsItsLinesWithThePasswordMasked)
{
    clickRow(2);
    key(VK_RETURN);
    // The stored password "secret" has six characters but shows as eight asterisks.
    EXPECT_EQ(InfoLines(), (std::vector<std::wstring>{L"Lan", L"halo://127.0.0.1:2305/", L"GameType: Slayer",
                                                      L"Stored Password: ********"}));
    EXPECT_EQ(Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(Text(form.txtPort), L"2305");
    EXPECT_EQ(Text(form.txtID), L"2");
    // Activation fills txtIP, txtPort and txtID, which hold the row number. It does not fill the
    // editor boxes.
    EXPECT_EQ(Text(form.txtServerName), L"") << "activation leaves the editor's fields empty";
    EXPECT_TRUE(form.cmdMenu[cmd::FaveUpdate].Enabled());

    clickRow(1);
    key(VK_RETURN);
    // Row 1 has an empty password, so nothing follows the colon.
    EXPECT_EQ(InfoLines().back(), L"Stored Password: ");
    EXPECT_TRUE((GetWindowLongW(form.txtPass, GWL_STYLE) & ES_PASSWORD) != 0);

    // Clearing the editor empties the info lines and txtID, and it disables its own command.
    form.clickIt(cmd::FaveEditorClear);
    EXPECT_TRUE(InfoLines().empty());
    EXPECT_EQ(Text(form.txtID), L"");
    EXPECT_FALSE(form.cmdMenu[cmd::FaveEditorClear].Enabled());
}

TEST_F(FavouritesView, EditThenUpdateWritesTheEditedRowEvenAfterAnotherWasSelected)
{
    // Edit loads row 3 into the editor and also sets txtID to 3. That number, not the current
    // selection, is what Update later uses.
    clickRow(3);
    form.clickIt(cmd::FaveEdit);
    EXPECT_EQ(InfoLines(), (std::vector<std::wstring>{L"Editing: Favorite # 3"}));
    EXPECT_EQ(Text(form.txtServerName), L"Third");
    EXPECT_EQ(Text(form.txtIP2), L"127.0.0.1");
    EXPECT_EQ(Text(form.txtPort2), L"2310");
    EXPECT_EQ(Text(form.cmbGameType), L"Undefined");
    EXPECT_EQ(Text(form.txtPass), L"pw");
    EXPECT_EQ(Text(form.txtIP), L"127.0.0.1");
    EXPECT_EQ(Text(form.txtPort), L"2310");
    EXPECT_EQ(Text(form.txtID), L"3");

    // Selecting another row after Edit must not change which favourite Update writes.
    clickRow(1);
    frmMain::SetText(form.txtServerName, L"Renamed");
    frmMain::SetText(form.txtPort2, L"2311");
    frmMain::SetText(form.cmbGameType, L"King");
    form.clickIt(cmd::FaveUpdate);
    // The success balloon names the new "address:port", not the title.
    EXPECT_EQ(balloons, (std::vector<Shown>{{L"127.0.0.1:2311 was updated", L"Success"}}));
    const FavesList::Row third = form.myFaves1.GetData(3);
    EXPECT_EQ(third.title, L"Renamed");
    EXPECT_EQ(third.hostName, L"127.0.0.1:2311");
    EXPECT_EQ(third.gameType, L"King");
    EXPECT_EQ(form.myFaves1.GetData(1).title, L"Home");
    const std::string file = File();
    EXPECT_NE(file.find("[3]\r\nname=Renamed\r\nhostname=127.0.0.1:2311\r\ngametype=King\r\npassword=pw\r\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("[1]\r\nname=Home\r\n"), std::string::npos);
    EXPECT_EQ(Text(form.txtID), L"") << "the editor is emptied after the update";
}

TEST_F(FavouritesView, UpdateWritesNothingWhenTheListLostTheEditedRowByItself)
{
    // The Delete key removes row 1 in the list only, and the file keeps its three favourites. Row
    // 3 no longer exists, so Update must refuse rather than write to a row that is now out of
    // range.
    clickRow(3);
    form.clickIt(cmd::FaveEdit);
    clickRow(1);
    key(VK_DELETE); // the list removes row 1 by itself: row 3 is gone
    ASSERT_EQ(form.myFaves1.ListCount(), 2);
    frmMain::SetText(form.txtServerName, L"Overwrite");
    form.clickIt(cmd::FaveUpdate);
    EXPECT_EQ(balloons, (std::vector<Shown>{{L"To update, you must first select a favorite!", L"Error"}}));
    EXPECT_EQ(File(), kThreeFavourites);
    // Third has moved up from row 3 to row 2 and is left untouched.
    EXPECT_EQ(form.myFaves1.GetData(2).title, L"Third");

    // Row 3 may also still exist but hold another favourite.
    UseFavourites(kThreeFavourites);
    // Adds a fourth row to the list only; the file still holds three.
    form.myFaves1.AddItem(L"", L"", L"127.0.0.1:2400", L"Fourth");
    clickRow(3);
    form.clickIt(cmd::FaveEdit);
    clickRow(2);
    key(VK_DELETE);
    // Clearing here means the size check counts only what Update shows.
    balloons.clear();
    form.clickIt(cmd::FaveUpdate);
    EXPECT_EQ(balloons.size(), 1u);
    EXPECT_EQ(form.myFaves1.GetData(3).title, L"Fourth");
    EXPECT_EQ(File(), kThreeFavourites);
}

TEST_F(FavouritesView, UpdateWithoutANumberInTheEditorEndsInTheErrorToast)
{
    // Clicking a row without Edit or activation leaves txtID empty. Update then ends in an error
    // toast, not a balloon. rfind with position 0 is a prefix test.
    clickRow(2);
    form.clickIt(cmd::FaveUpdate);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].rfind(L"Error # 13", 0), 0u) << toasts[0];
    EXPECT_EQ(File(), kThreeFavourites);

    toasts.clear();
    // With no row selected, Update stops earlier with the "select a favorite" balloon and shows no
    // toast.
    form.myFaves1.Selected(0);
    form.clickIt(cmd::FaveUpdate);
    EXPECT_EQ(balloons, (std::vector<Shown>{{L"To update, you must first select a favorite!", L"Error"}}));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(FavouritesView, DeleteRemovesTheSelectedRowAndWithNoneLeavesTheFileAsItWas)
{
    // The file is deleted first, so the compare proves the command writes a file. With nothing
    // selected, the written bytes equal the original three favourites.
    form.myFaves1.Selected(0);
    DeleteFileW(faves->path.c_str());
    form.clickIt(cmd::FaveDelete);
    EXPECT_EQ(File(), kThreeFavourites);
    EXPECT_EQ(form.myFaves1.ListCount(), 3);

    // Deleting row 2 renumbers the sections, so Third is written as [2] and the count drops to 2.
    clickRow(2);
    form.clickIt(cmd::FaveDelete);
    EXPECT_EQ(form.myFaves1.ListCount(), 2);
    const std::string file = File();
    EXPECT_NE(file.find("Favorites=2"), std::string::npos);
    EXPECT_EQ(file.find("Lan"), std::string::npos);
    EXPECT_NE(file.find("[2]\r\nname=Third"), std::string::npos);
}

TEST_F(FavouritesView, FavoriteAddsTheCurrentServerOnceEvenToAnEmptyList)
{
    // The Favorite command takes the address and port from txtIP and txtPort and the title from
    // lblData.
    UseFavourites(kNoFavourites);
    frmMain::SetText(form.txtIP, L"10.0.0.5");
    frmMain::SetText(form.txtPort, L"2302");
    frmMain::SetText(form.lblData, L"Alpha Server");
    form.clickIt(cmd::FaveCurrentServer);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"Server was added as Favorite # 1"}));
    ASSERT_EQ(form.myFaves1.ListCount(), 1);
    EXPECT_EQ(form.myFaves1.GetData(1).title, L"Alpha Server");
    EXPECT_EQ(form.myFaves1.GetData(1).gameType, L"Undefined");
    // The file names the favourite by its host until the list is saved whole.
    EXPECT_NE(File().find("[1]\r\nname=10.0.0.5:2302\r\nhostname=10.0.0.5:2302\r\n"), std::string::npos) << File();

    toasts.clear();
    // The same address and port a second time adds nothing. Instead one balloon names the existing
    // favourite number, and there is no toast.
    form.clickIt(cmd::FaveCurrentServer);
    EXPECT_TRUE(toasts.empty());
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_NE(balloons[0].message.find(L"Favorite # 1"), std::wstring::npos);
    EXPECT_EQ(form.myFaves1.ListCount(), 1);
    EXPECT_NE(File().find("Favorites=1"), std::string::npos);

    struct Case {
        const wchar_t* address;
        const wchar_t* port;
        const wchar_t* balloon;
    };
    // A bad address or port here gives a balloon titled "Problem Adding Favorite", and the list
    // stays at one row.
    for (const Case& c : {Case{L"10.0.5", L"2302", L"Invalid IP"}, Case{L"10.0.0.6", L"x", L"Invalid Port"}}) {
        balloons.clear();
        frmMain::SetText(form.txtIP, c.address);
        frmMain::SetText(form.txtPort, c.port);
        form.clickIt(cmd::FaveCurrentServer);
        EXPECT_EQ(balloons, (std::vector<Shown>{{c.balloon, L"Problem Adding Favorite"}}));
        EXPECT_EQ(form.myFaves1.ListCount(), 1);
    }
}

TEST_F(FavouritesView, OnlyAPictureThatLoadedIsRememberedInSettings)
{
    std::ofstream(commands->settingsPath.c_str(), std::ios::binary) << kSettings;
    const std::wstring picture = scratch.file(L"sky.bmp");
    // Writes a real bitmap from the test picture bytes, so this file loads.
    std::ofstream(picture.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(sky_bmp), sky_bmp_len);
    const std::wstring notPicture = scratch.file(L"notes.jpg");
    // A .jpg name holding plain text, so loading it fails.
    std::ofstream(notPicture.c_str(), std::ios::binary) << "not a picture";

    std::wstring chosen;
    std::vector<std::wstring> titles;
    // Each open dialog records its title. An empty chosen path means the dialog was cancelled
    // (FALSE); otherwise the path is copied into lpstrFile. The second function returns 1000, 2000
    // and so on, one step per call.
    ScopedDialogProvider dialog(
        [&](OPENFILENAMEW& record, bool save) {
            EXPECT_FALSE(save);
            titles.push_back(record.lpstrTitle);
            if (chosen.empty())
                return FALSE;
            wcscpy(record.lpstrFile, chosen.c_str());
            return TRUE;
        },
        [now = uint32_t{0}]() mutable { return now += 1000; });

    chosen = notPicture;
    form.clickIt(cmd::FaveBackground);
    // A picture that failed to load changes neither settings.ini nor the list's picture.
    EXPECT_EQ(testsupport::ReadFileBytes(commands->settingsPath), kSettings);
    EXPECT_EQ(form.myFaves1->BackgroundPicture(), nullptr);

    chosen = picture;
    form.clickIt(cmd::FaveBackground);
    const std::string written = testsupport::ReadFileBytes(commands->settingsPath);
    EXPECT_NE(written.find("sky.bmp"), std::string::npos) << written;

    chosen.clear(); // cancelled: nothing changes
    form.clickIt(cmd::FaveBackground);
    EXPECT_EQ(testsupport::ReadFileBytes(commands->settingsPath), written);
    // All three opens use the same title, including the cancelled one.
    EXPECT_EQ(titles, (std::vector<std::wstring>(3, L"Load Background Picture")));

    // No Picture removes the picture and writes the settings file back to its empty picture entry.
    form.clickIt(cmd::FaveNoPicture);
    EXPECT_EQ(form.myFaves1->BackgroundPicture(), nullptr);
    EXPECT_EQ(testsupport::ReadFileBytes(commands->settingsPath), kSettings);

    // Without settings.ini the picture changes for this run only.
    DeleteFileW(commands->settingsPath.c_str());
    // settings.ini was just deleted; choosing a picture must not create it again or show any
    // message.
    chosen = picture;
    form.clickIt(cmd::FaveBackground);
    EXPECT_FALSE(core::PathExists(commands->settingsPath));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(FavouritesView, TheGridsRightClickAddsTheRowWithItsNameAndGameType)
{
    grid::vbalGrid& grid = form.grdServers;
    grid.setAppendMode(true);
    // Looks up each column's index by its key, so the test does not depend on the grid's column
    // order.
    const auto col = [&grid](const wchar_t* key) { return grid.model().columnIndex(key); };
    const struct {
        const wchar_t* name;
        const wchar_t* address;
        const wchar_t* gameType;
    } rows[] = {{L"Alpha CTF", L"10.0.0.2", L"Ctf"}, {L"No Type", L"10.0.0.3", L""}, {L"No Address", L"", L"Ctf"}};
    int r = 0;
    for (const auto& row : rows) {
        ++r;
        grid.setCellText(r, col(column::Name), row.name);
        grid.setCellText(r, col(column::IP), row.address);
        grid.setCellText(r, col(column::Port), L"2302");
        grid.setCellText(r, col(column::GameType), row.gameType);
    }
    int menus = 0;
    int choice = 1;
    // Command id 1 must be the "Add Server to Favorites" item. Returning 1 picks it, and returning
    // 0 dismisses the menu.
    ScopedMenuChooser chooser([&](HMENU menu, HWND, POINT) {
        ++menus;
        wchar_t text[64] = {};
        GetMenuStringW(menu, 1, text, 64, MF_BYCOMMAND);
        EXPECT_STREQ(text, L"Add Server to Favorites");
        return choice;
    });
    GridMenu& gridMenu = *form.feature<GridMenu>();

    grid.setSelectedRow(1);
    // Button 1 opens no menu; button 2 does.
    gridMenu.grdServers_MouseUp(1, 0, 5, 5); // the left button: no menu
    EXPECT_EQ(menus, 0);
    gridMenu.grdServers_MouseUp(2, 0, 5, 5);
    // The new favourite is appended after the three loaded in SetUp.
    ASSERT_EQ(form.myFaves1.ListCount(), 4);
    FavesList::Row added = form.myFaves1.GetData(4);
    EXPECT_EQ(added.title, L"Alpha CTF");
    EXPECT_EQ(added.hostName, L"10.0.0.2:2302");
    EXPECT_EQ(added.gameType, L"Ctf");
    EXPECT_NE(File().find("[4]\r\nname=Alpha CTF\r\nhostname=10.0.0.2:2302\r\ngametype=Ctf\r\n"), std::string::npos)
        << File();
    EXPECT_TRUE(IsWindowVisible(form.picFaves.hwnd)) << "the favourites view shows the new row";

    grid.setSelectedRow(2);
    gridMenu.grdServers_MouseUp(2, 0, 5, 5);
    // An empty game type in the grid is stored as "Undefined".
    EXPECT_EQ(form.myFaves1.GetData(5).gameType, L"Undefined");

    grid.setSelectedRow(3);
    gridMenu.grdServers_MouseUp(2, 0, 5, 5);
    // A row with no address is refused with a balloon and leaves the list at five rows.
    EXPECT_EQ(balloons, (std::vector<Shown>{{L"Could not add server to favorites. There is no IP.", L""}}));
    EXPECT_EQ(form.myFaves1.ListCount(), 5);

    // A dismissed menu adds nothing, even for a valid row.
    choice = 0; // dismissed
    grid.setSelectedRow(1);
    gridMenu.grdServers_MouseUp(2, 0, 5, 5);
    EXPECT_EQ(form.myFaves1.ListCount(), 5);
}

} // namespace
