// The favourites list on the main window: favorites.ini in and out through the list
// control, the duplicate check, and rows kept whatever the list's Selected says.
#include "app/favorites.h"
#include "app/faveslist.h"
#include "app/frmMain.h"
#include "app/services.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace app;

namespace {

// The expected favorites.ini bytes, with CRLF line ends, a count section and one numbered section
// per row. SetUp writes these bytes, and two tests compare a fresh save against them byte for
// byte, so any change to the saved format must be made here too.
const char kGolden[] = "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=3\r\n"
                       "[1]\r\nname=Home & Away\r\nhostname=127.0.0.1:2302\r\ngametype=CTF\r\npassword=\r\n"
                       "[2]\r\nname=Lan\r\nhostname=127.0.0.1:2305\r\ngametype=Slayer\r\npassword=secret\r\n"
                       "[3]\r\nname=A Server Whose Name Is Far Too Long For The List\r\nhostname=127.0.0.1:2310\r\n"
                       "gametype=Undefined\r\npassword=pw\r\n";

// Each test starts from a loaded, shown main window. Its favourites list is cleared and then
// refilled from a freshly written copy of kGolden in a scratch folder.
class FavouritesOnTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Popups are swallowed so that messages raised during the load or the tests open no
        // window.
        SetShowPopMsgHandler([](const std::wstring&) {});
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        faves = form.feature<Favorites>();
        ASSERT_NE(faves, nullptr);
        // The feature's path points at the scratch file before anything is written, so every save
        // lands there and not in the real favorites.ini. That includes the save the window makes
        // when it closes.
        faves->path = scratch.file(L"favorites.ini");
        std::ofstream(faves->path.c_str(), std::ios::binary) << kGolden;
        // Clearing first drops whatever Load put in the list, so the three golden rows are the
        // only ones.
        form.myFaves1.Clear();
        LoadFavorites(form.myFaves1, faves->path);
    }
    // Puts back the default popup handler so later tests do not inherit the no-op.
    void TearDown() override { SetShowPopMsgHandler(nullptr); }

    void clickRow(int row)
    {
        // Clicks at x=30, halfway down a row, taking each row as 16 pixels tall with row 1 at the
        // top. For example, row 2 gives y = 16*1 + 8 = 24.
        LPARAM at = MAKELPARAM(30, 16 * (row - 1) + 8);
        SendMessageW(form.myFaves1.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(form.myFaves1.hwnd(), WM_LBUTTONUP, 0, at);
    }
    void key(WPARAM code) { SendMessageW(form.myFaves1.hwnd(), WM_KEYDOWN, code, 1); }

    testsupport::ScratchFolder scratch;
    frmMain form;
    Favorites* faves = nullptr;
};

TEST_F(FavouritesOnTheMainWindow, TheListSitsOnTheFavouritesViewAtItsDesignSize)
{
    HWND list = form.myFaves1.hwnd();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetParent(list), form.picFaves.hwnd);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 377);
    EXPECT_EQ(client.bottom, 337);
}

TEST_F(FavouritesOnTheMainWindow, GoldenFileLoadsIntoTheListAndSavesBackByteForByte)
{
    ASSERT_EQ(form.myFaves1.ListCount(), 3);
    FavesList::Row third = form.myFaves1.GetData(3);
    EXPECT_EQ(third.title, L"A Server Whose Name Is Far Too Long For The List");
    EXPECT_EQ(third.hostName, L"127.0.0.1:2310");
    EXPECT_EQ(third.passWord, L"pw");
    // The file is deleted first so that the bytes read back can only come from saveFaves, not from
    // the copy SetUp wrote.
    DeleteFileW(faves->path.c_str());
    faves->saveFaves();
    EXPECT_EQ(testsupport::ReadFileBytes(faves->path), kGolden);
}

TEST_F(FavouritesOnTheMainWindow, UnloadingTheWindowSavesTheList)
{
    // The new row goes at the end; removing row 1 then leaves three rows, so the count stays 3 and
    // the new row becomes section [3]. The saved text shows the first argument stored as gametype
    // and the last as name.
    form.myFaves1.AddItem(L"King", L"", L"127.0.0.1:2400", L"Added");
    form.myFaves1.Remove(1);
    // No saveFaves call is made here: WM_CLOSE runs the window's unload, and that is what writes
    // the file.
    SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
    const std::string saved = testsupport::ReadFileBytes(faves->path);
    EXPECT_NE(saved.find("Favorites=3"), std::string::npos);
    EXPECT_EQ(saved.find("Home & Away"), std::string::npos);
    EXPECT_NE(saved.find("[3]\r\nname=Added\r\nhostname=127.0.0.1:2400\r\ngametype=King\r\n"), std::string::npos);
}

TEST_F(FavouritesOnTheMainWindow, ASelectedBeyondTheRowsLosesNoFavourite)
{
    // Selected is set past the three rows, so the Enter and Delete keys below have no valid row to
    // act on.
    form.myFaves1.Selected(40); // as the editor's Update may set it
    key(VK_RETURN);
    key(VK_DELETE);
    // A mouse click on row 2 brings Selected back into range.
    clickRow(2);
    EXPECT_EQ(form.myFaves1.Selected(), 2);
    form.myFaves1.Selected(40);
    key(VK_DELETE);
    // RefreshTitle on the out-of-range row must still return, and the test pins its result at 340.
    EXPECT_EQ(form.myFaves1->RefreshTitle(L"x", 40), 340);
    // Matching kGolden after the save shows that no key press or click removed, changed or
    // reordered a favourite.
    faves->saveFaves();
    EXPECT_EQ(testsupport::ReadFileBytes(faves->path), kGolden);
}

TEST_F(FavouritesOnTheMainWindow, AHostAlreadyInTheListIsFoundWithItsRowNumber)
{
    std::vector<std::wstring> balloons;
    auto popup = [&](const std::wstring& message, const std::wstring&) { balloons.push_back(message); };
    // An exact host match on row 2 returns true and raises one popup that names the row.
    EXPECT_TRUE(IsAlreadyFavorite(form.myFaves1, L"127.0.0.1:2305", popup));
    // A prefix of a stored host is not a match, and it raises no popup, so the balloon count stays
    // at 1.
    EXPECT_FALSE(IsAlreadyFavorite(form.myFaves1, L"127.0.0.1:230", popup));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_NE(balloons[0].find(L"Favorite # 2"), std::wstring::npos);
}

} // namespace
