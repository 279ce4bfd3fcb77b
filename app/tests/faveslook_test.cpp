// The stored looks of the browser's two lists: the main window's black list with white
// text on dark grey host boxes, and the buddies window's white one, read by a list on a
// bare window and by the main window's own list.
#include "app/faveslook.h"
#include "app/frmMain.h"
#include "app/services.h"
#include "pinboard/storedbag.h"

#include <gtest/gtest.h>

#include <string>

using namespace app;

namespace {

constexpr int kWidth = 377, kHeight = 337;

class BareHost : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FavesLookHost";
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, L"FavesLookHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_EQ(CreateMyFaves(parent, 0, 0, kWidth, kHeight, 1, nullptr, &list), 0);
    }
    void TearDown() override
    {
        if (list)
            list->Release();
        DestroyWindow(parent);
    }
    void Read(const controls::PropertyBag& look)
    {
        controls::PropertyBag bag = look;
        pinboard::BagProperties stored(bag);
        ASSERT_EQ(list->ReadStoredProperties(stored), 0);
    }
    // Four rows: row 2 selected, row 3 queried.
    void Fill()
    {
        for (int n = 1; n <= 4; ++n)
            ASSERT_EQ(list->AddItem(L"CTF", L"", L"127.0.0.1:2302", (L"Server " + std::to_wstring(n)).c_str()), 0);
        ASSERT_EQ(list->SelectIndex(2), 0);
        list->NePredvajaj(true);
        ASSERT_EQ(list->Query(3), 0);
    }
    // The colour at (x, y) of the list as it paints itself.
    COLORREF Pixel(int x, int y)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(list->hWnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        const COLORREF colour = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return colour;
    }
    static int RowMiddle(int row) { return 16 * (row - 1) + 8; }

    HWND parent = nullptr;
    pinboard::_myFaves* list = nullptr;
};

TEST_F(BareHost, MainWindowLookIsABlackListWithWhiteTextOnDarkGreyHostBoxes)
{
    Read(MainFavesStoredLook());
    EXPECT_EQ(list->BackgroundColor(), 0u);
    EXPECT_EQ(list->TitleTextColor(), 0xFFFFFFu);
    EXPECT_EQ(list->HostNameTextColor(), 0xFFFFFFu);
    EXPECT_EQ(list->BackgroundHostNameColor(), 0x404040u);
    EXPECT_EQ(list->SelectedTitleBackColor(), 0x404040u);
    EXPECT_EQ(list->SelectedHostNameBackColor(), 0xE0E0E0u);
    EXPECT_EQ(list->PlayedTitleTextColor(), 0x808080u);
    EXPECT_EQ(list->PlayedBorderColor(), 0xC0C0C0u);
    EXPECT_FALSE(list->CenterBackgroundPicture());
    EXPECT_EQ(list->BackgroundPicture(), nullptr);

    Fill();
    const int hostX = kWidth - 3;
    EXPECT_EQ(Pixel(hostX, RowMiddle(1)), 0x404040u);  // a plain row's host box
    EXPECT_EQ(Pixel(hostX, RowMiddle(2)), 0xE0E0E0u);  // the selected row's
    EXPECT_EQ(Pixel(150, RowMiddle(2)), 0x404040u);    // its highlight
    EXPECT_EQ(Pixel(150, 200), 0u);                     // below the rows
}

TEST_F(BareHost, BuddiesWindowLookIsWhiteWithItsOwnHighlights)
{
    Read(BuddiesFavesStoredLook());
    EXPECT_EQ(list->BackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(list->SelectedBorderColor(), 0x404040u);
    EXPECT_EQ(list->SelectedTitleBackColor(), 0xFF8080u);
    EXPECT_EQ(list->SelectedHostNameBackColor(), 0u);
    EXPECT_EQ(list->BackgroundHostNameColor(), 0xFFFFFFu);
    EXPECT_EQ(list->HostNameTextColor(), 10972486u); // left at its default
    EXPECT_EQ(list->TitleTextColor(), 10972486u);
    EXPECT_EQ(list->SelectedTitleTextColor(), 0xFFFFFFu);
    EXPECT_EQ(list->SelectedHostNameTextColor(), 16709097u);
    EXPECT_EQ(list->PlayedHostNameTextColor(), 0xE0E0E0u);
    EXPECT_EQ(list->PlayedTitleTextColor(), 0x400000u);
    EXPECT_EQ(list->PlayedBorderColor(), 0xFF8080u);
    EXPECT_FALSE(list->CenterBackgroundPicture());

    Fill();
    EXPECT_EQ(Pixel(kWidth - 3, RowMiddle(1)), 0xFFFFFFu);
    EXPECT_EQ(Pixel(kWidth - 3, RowMiddle(2)), 0u);
    EXPECT_EQ(Pixel(150, RowMiddle(2)), 0xFF8080u);
}

TEST(MainWindowList, ReadsTheWindowsStoredLookWhenTheWindowLoads)
{
    SetShowPopMsgHandler([](const std::wstring&) {});
    frmMain form;
    ASSERT_TRUE(form.Load());
    ASSERT_TRUE(form.myFaves1.created());
    // The colour theme then paints five of the colours; these keep the stored values.
    EXPECT_EQ(form.myFaves1->BackgroundHostNameColor(), 0x404040u);
    EXPECT_EQ(form.myFaves1->HostNameTextColor(), 0xFFFFFFu);
    EXPECT_EQ(form.myFaves1->PlayedBorderColor(), 0xC0C0C0u);
    EXPECT_FALSE(form.myFaves1->CenterBackgroundPicture());
    SetShowPopMsgHandler(nullptr);
}

} // namespace
