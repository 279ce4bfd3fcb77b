// The control's look in pixels: the scroller drawn from a skin sheet whose every sprite
// and look has a colour of its own, and worked with the mouse through window messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "pinboard/control.h"

using namespace pinboard;

namespace {

constexpr int kWidth = 200, kHeight = 200;

// Colours of the synthetic sheet (red in the low byte), one per sprite and look.
enum : COLORREF {
    kUp = 0x000011,
    kUpPressed = 0x000022,
    kDown = 0x001100,
    kDownPressed = 0x002200,
    kTrack = 0x110000,
    kTopCap = 0x000033,
    kTopCapPressed = 0x000044,
    kBottomCap = 0x003300,
    kBottomCapPressed = 0x004400,
    kBody = 0x330000,
    kBodyPressed = 0x440000,
};

// A 91 x 41 sheet laid out as the browser's, each sprite one flat colour.
class SyntheticSheet {
public:
    SyntheticSheet()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, 91, 41);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        Box(0, 0, 13, 17, kUp);
        Box(13, 0, 13, 17, kUpPressed);
        Box(0, 17, 13, 17, kDown);
        Box(13, 17, 13, 17, kDownPressed);
        Box(26, 0, 13, 40, kTrack);
        Box(39, 0, 13, 21, kTopCap);
        Box(52, 0, 13, 21, kTopCapPressed);
        Box(39, 21, 13, 20, kBottomCap);
        Box(52, 21, 13, 20, kBottomCapPressed);
        Box(65, 0, 13, 40, kBody);
        Box(78, 0, 13, 40, kBodyPressed);
    }
    ~SyntheticSheet()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    void Box(int x, int y, int w, int h, COLORREF colour)
    {
        RECT r{x, y, x + w, y + h};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The browser's skin values.
void SetBrowserSkin(_myFaves& list)
{
    list.GUI_SSOzadjeŠirina(13), list.GUI_SSOzadjeVišina(40), list.GUI_SSOzadjeX(26), list.GUI_SSOzadjeY(0);
    list.GUI_SSOzadjeXD(26), list.GUI_SSOzadjeYD(0);
    list.GUI_SSDrsnikOzadjeŠirina(13), list.GUI_SSDrsnikOzadjeVišina(40), list.GUI_SSDrsnikOzadjeX(65);
    list.GUI_SSDrsnikOzadjeY(0), list.GUI_SSDrsnikOzadjeXD(78), list.GUI_SSDrsnikOzadjeYD(0);
    list.GUI_SSDrsnikGorŠirina(13), list.GUI_SSDrsnikGorVišina(21), list.GUI_SSDrsnikGorX(39);
    list.GUI_SSDrsnikGorY(0), list.GUI_SSDrsnikGorXD(52), list.GUI_SSDrsnikGorYD(0);
    list.GUI_SSDrsnikDolŠirina(13), list.GUI_SSDrsnikDolVišina(20), list.GUI_SSDrsnikDolX(39);
    list.GUI_SSDrsnikDolY(21), list.GUI_SSDrsnikDolXD(52), list.GUI_SSDrsnikDolYD(21);
    list.GUI_SSGorŠirina(13), list.GUI_SSGorVišina(17), list.GUI_SSGorX(0), list.GUI_SSGorY(0);
    list.GUI_SSGorXD(13), list.GUI_SSGorYD(0);
    list.GUI_SSDolŠirina(13), list.GUI_SSDolVišina(17), list.GUI_SSDolX(0), list.GUI_SSDolY(17);
    list.GUI_SSDolXD(13), list.GUI_SSDolYD(17);
    list.GUI_SSDrsnikMiniVišina(41);
}

// The control's client area, painted as the window paints it.
class Snapshot {
public:
    explicit Snapshot(HWND window)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~Snapshot()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF at(double x, double y) const { return GetPixel(dc_, static_cast<int>(x), static_cast<int>(y)); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

struct LookFixture : ::testing::Test {
    HWND parent = nullptr;
    _myFaves* control = nullptr;
    HWND hwnd = nullptr;
    SyntheticSheet sheet;

    void SetUp() override
    {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PinboardLookHost";
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, L"PinboardLookHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_EQ(CreateControl(parent, 0, 0, kWidth, kHeight, 100, nullptr, &control), 0);
        hwnd = control->hWnd();
    }
    void TearDown() override
    {
        if (control)
            control->Release();
        if (parent)
            DestroyWindow(parent);
    }
    // Skins the list as the browser does.
    void Skin(HDC picture)
    {
        control->PictureData(picture);
        SetBrowserSkin(*control);
        ASSERT_EQ(control->AlwaysShowScroller(true), 0);
        ASSERT_EQ(control->GUI(), 0);
        ASSERT_EQ(control->SetScroller(13, true, true, true, 13, 17, 13, 17, 41), 0);
    }
    void Fill(int count)
    {
        for (int n = 1; n <= count; ++n)
            ASSERT_EQ(control->AddItem(L"CTF", L"", L"10.0.0.1:2302", (L"Server " + std::to_wstring(n)).c_str()), 0);
    }
    const Scroller& s() const { return ModelOf(control).scroller; }
    // Client position of a point of the track, and of the thumb.
    double X() const { return s().picScroll.left + 6; }
    double TrackY(double y) const { return s().PicPoljeDrsnika.top + y; }
    double ThumbY(double y) const { return TrackY(s().PicDrsnik.top + y); }
    void Mouse(UINT message, WPARAM keys, double x, double y)
    {
        SendMessageW(hwnd, message, keys, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
    }
};

TEST_F(LookFixture, EachScrollerPartShowsItsSpriteInEachLook)
{
    Skin(sheet.dc());
    Fill(20);
    ASSERT_EQ(s().picScroll.left, kWidth - 13);
    const double h = s().PicDrsnik.height; // 103
    {
        Snapshot shot(hwnd);
        EXPECT_EQ(shot.at(X(), 8), kUp);
        EXPECT_EQ(shot.at(X(), kHeight - 8), kDown);
        EXPECT_EQ(shot.at(X(), ThumbY(3)), kTopCap);
        EXPECT_EQ(shot.at(X(), ThumbY(h / 2)), kBody);
        EXPECT_EQ(shot.at(X(), ThumbY(h - 3)), kBottomCap);
        EXPECT_EQ(shot.at(X(), ThumbY(h + 10)), kTrack);
        EXPECT_EQ(shot.at(X(), TrackY(s().PicPoljeDrsnika.height - 1)), kTrack);
        EXPECT_NE(shot.at(X() - 20, 8), kUp) << "the rows end where the scroller begins";
    }

    // A held down arrow shows its pressed look and has stepped the list once.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), kHeight - 8);
    EXPECT_EQ(s().PicDrsnik.top, 5);
    EXPECT_LT(ModelOf(control).picFaves.top, 0);
    EXPECT_EQ(Snapshot(hwnd).at(X(), kHeight - 8), kDownPressed);
    Mouse(WM_LBUTTONUP, 0, X(), kHeight - 8);
    EXPECT_EQ(Snapshot(hwnd).at(X(), kHeight - 8), kDown);

    // A track press shows the pressed thumb until the release.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), TrackY(160));
    {
        Snapshot shot(hwnd);
        EXPECT_EQ(shot.at(X(), ThumbY(3)), kTopCapPressed);
        EXPECT_EQ(shot.at(X(), ThumbY(h / 2)), kBodyPressed);
        EXPECT_EQ(shot.at(X(), ThumbY(h - 3)), kBottomCapPressed);
    }
    Mouse(WM_LBUTTONUP, 0, X(), TrackY(160));
    EXPECT_EQ(Snapshot(hwnd).at(X(), ThumbY(h / 2)), kBody);
}

TEST_F(LookFixture, ThumbDraggedWithTheMouseScrollsTheListAndStaysOnTheTrack)
{
    Skin(sheet.dc());
    Fill(20);
    const RowModel& model = ModelOf(control);
    const double room = s().PicPoljeDrsnika.height - s().PicDrsnik.height;
    const double grab = ThumbY(20);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), grab);
    EXPECT_EQ(GetCapture(), hwnd);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, X(), grab + 30);
    EXPECT_EQ(s().PicDrsnik.top, 30);
    EXPECT_NEAR(model.picFaves.top, (kHeight - model.picFaves.height) * 30 / room, 1e-9);
    // The pointer may leave the control while the thumb is held.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, X() + 300, grab + 900);
    EXPECT_EQ(s().PicDrsnik.top, room);
    EXPECT_EQ(model.picFaves.top, kHeight - model.picFaves.height);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, X(), -500);
    EXPECT_EQ(s().PicDrsnik.top, 0);
    EXPECT_EQ(model.picFaves.top, 0);
    Mouse(WM_LBUTTONUP, 0, X(), -500);
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_FALSE(s().drsnikPressed);
    // No row was selected by any of it.
    EXPECT_EQ(control->Selected(), 0);
}

TEST_F(LookFixture, WithoutASkinPictureTheScrollerStaysBlankAndStillWorks)
{
    Skin(nullptr);
    Fill(20);
    Snapshot shot(hwnd);
    const COLORREF back = static_cast<COLORREF>(control->BackgroundColor());
    EXPECT_EQ(shot.at(X(), 8), back);
    EXPECT_EQ(shot.at(X(), ThumbY(10)), back);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), kHeight - 8);
    Mouse(WM_LBUTTONUP, 0, X(), kHeight - 8);
    EXPECT_EQ(s().PicDrsnik.top, 5);
}

} // namespace
