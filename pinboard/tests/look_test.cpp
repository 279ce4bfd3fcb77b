// The control's look in pixels: the scroller drawn from a skin sheet whose every sprite
// and look has a colour of its own, and worked with the mouse through window messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pinboard/control.h"
#include "pinboard/storedbag.h"
#include "platform/controls/properties.h"

using namespace pinboard;

namespace {

// The control is created at this size and Snapshot's bitmap has the same size, so every probed
// client point lies inside the bitmap.
constexpr int kWidth = 200, kHeight = 200;

// Colours of the synthetic sheet (red in the low byte), one per sprite and look.
enum : COLORREF {
    // Each sprite and its pressed variant has a distinct value, so one pixel read tells both which
    // part was drawn and in which look.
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
    // Each pair of boxes matches one group of SetBrowserSkin's values. The first box sits at that
    // group's X, Y and the second at its XD, YD, with the same width and height. For example, the
    // 13 x 17 boxes at (0, 0) and (13, 0) match GUI_SSGorX/Y and GUI_SSGorXD/YD.
    SyntheticSheet()
    {
        // The bitmap is made compatible with the screen, not with the memory DC. A new memory DC
        // holds a 1 x 1 monochrome bitmap, and a bitmap made from it would lose the colours.
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, 91, 41);
        ReleaseDC(nullptr, screen);
        // The old object is kept so the destructor can select it back before deleting the bitmap,
        // because a bitmap still selected into a DC is not deleted.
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
    // FillRect leaves out the right and bottom edges, so r covers exactly w x h pixels from (x,
    // y).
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
    // The comma operator only puts several setters on one line. Each is a separate call, and their
    // results are not checked.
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
    // The control is sent WM_PRINTCLIENT with this DC. The pixels read afterwards are what its
    // paint code drew, whatever is on screen or covering the window.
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
    // Coordinates are truncated toward zero, so a fractional point such as ThumbY(h / 2) reads the
    // pixel it falls in. GetPixel returns CLR_INVALID outside the bitmap.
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

    // The class is registered again on every SetUp. After the first time the call fails because
    // the class exists, its result is ignored, and the existing class is used.
    void SetUp() override
    {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PinboardLookHost";
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, L"PinboardLookHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // No event sink is passed, and 100 becomes the control ID.
        ASSERT_EQ(CreateControl(parent, 0, 0, kWidth, kHeight, 100, nullptr, &control), 0);
        hwnd = control->hWnd();
    }
    // Both are guarded because a failed SetUp, or a test that releases the control and fails to
    // create a new one, can leave them null.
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
        // Skin(nullptr) sets up the same scroller geometry with no picture, which the
        // blank-scroller test relies on.
        control->PictureData(picture);
        SetBrowserSkin(*control);
        ASSERT_EQ(control->AlwaysShowScroller(true), 0);
        ASSERT_EQ(control->GUI(), 0);
        ASSERT_EQ(control->SetScroller(13, true, true, true, 13, 17, 13, 17, 41), 0);
    }
    // Every title differs, so rows are told apart, and twenty rows overflow the 200-pixel control
    // so the scroller has room to move.
    void Fill(int count)
    {
        for (int n = 1; n <= count; ++n)
            ASSERT_EQ(control->AddItem(L"CTF", L"", L"10.0.0.1:2302", (L"Server " + std::to_wstring(n)).c_str()), 0);
    }
    // ModelOf reaches the row model behind the interface, so tests read the scroller's positions
    // directly as well as through pixels.
    const Scroller& s() const { return ModelOf(control).scroller; }
    // Client position of a point of the track, and of the thumb.
    double X() const { return s().picScroll.left + 6; }
    // Track points are relative to PicPoljeDrsnika's top, and thumb points to PicDrsnik's top
    // inside the track. ThumbY adds both offsets to reach client coordinates.
    double TrackY(double y) const { return s().PicPoljeDrsnika.top + y; }
    double ThumbY(double y) const { return TrackY(s().PicDrsnik.top + y); }
    // Messages are sent, not posted, so the control has handled each one when Mouse returns.
    // MAKELPARAM keeps 16 bits per coordinate, and the move to y -500 relies on the control
    // reading that back as a signed value.
    void Mouse(UINT message, WPARAM keys, double x, double y)
    {
        SendMessageW(hwnd, message, keys, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
    }
};

TEST_F(LookFixture, EachScrollerPartShowsItsSpriteInEachLook)
{
    Skin(sheet.dc());
    Fill(20);
    // The scroller stands against the right edge: 200 - 13 = 187.
    ASSERT_EQ(s().picScroll.left, kWidth - 13);
    const double h = s().PicDrsnik.height; // 103
    {
        Snapshot shot(hwnd);
        // y 8 lies in the 17-pixel up arrow at the top, and kHeight - 8 lies in the down arrow at
        // the bottom.
        EXPECT_EQ(shot.at(X(), 8), kUp);
        EXPECT_EQ(shot.at(X(), kHeight - 8), kDown);
        // 3 pixels into the thumb is the 21-high top cap, h / 2 is the body, and h - 3 is the
        // 20-high bottom cap. 10 pixels below the thumb is bare track, and so is the track's last
        // pixel row.
        EXPECT_EQ(shot.at(X(), ThumbY(3)), kTopCap);
        EXPECT_EQ(shot.at(X(), ThumbY(h / 2)), kBody);
        EXPECT_EQ(shot.at(X(), ThumbY(h - 3)), kBottomCap);
        EXPECT_EQ(shot.at(X(), ThumbY(h + 10)), kTrack);
        EXPECT_EQ(shot.at(X(), TrackY(s().PicPoljeDrsnika.height - 1)), kTrack);
        EXPECT_NE(shot.at(X() - 20, 8), kUp) << "the rows end where the scroller begins";
    }

    // A held down arrow shows its pressed look and has stepped the list once.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), kHeight - 8);
    // One step of the down arrow moves the thumb 5 pixels and scrolls the rows up.
    EXPECT_EQ(s().PicDrsnik.top, 5);
    EXPECT_LT(ModelOf(control).picFaves.top, 0);
    EXPECT_EQ(Snapshot(hwnd).at(X(), kHeight - 8), kDownPressed);
    Mouse(WM_LBUTTONUP, 0, X(), kHeight - 8);
    EXPECT_EQ(Snapshot(hwnd).at(X(), kHeight - 8), kDown);

    // A track press shows the pressed thumb until the release.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), TrackY(160));
    {
        Snapshot shot(hwnd);
        // TrackY(160) lies below the thumb. While the button is held, the caps and body show their
        // pressed sprites. After the release they return to the plain ones.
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
    // The thumb's travel is the track height less the thumb height. A thumb at room means the list
    // is scrolled to its end.
    const double room = s().PicPoljeDrsnika.height - s().PicDrsnik.height;
    const double grab = ThumbY(20);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), grab);
    // Pressing on the thumb captures the mouse, which is how the moves far outside the control
    // below still reach it.
    EXPECT_EQ(GetCapture(), hwnd);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, X(), grab + 30);
    EXPECT_EQ(s().PicDrsnik.top, 30);
    // The list follows in proportion. At 30 of room pixels, its top is that share of kHeight -
    // picFaves.height, the negative distance it can scroll.
    EXPECT_NEAR(model.picFaves.top, (kHeight - model.picFaves.height) * 30 / room, 1e-9);
    // The pointer may leave the control while the thumb is held.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, X() + 300, grab + 900);
    // A pointer 900 pixels down only takes the thumb to the end of its travel, and the list to its
    // last position.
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
    // BackgroundColor's number is cast to COLORREF. With no skin picture the arrow and thumb areas
    // show only that plain colour.
    const COLORREF back = static_cast<COLORREF>(control->BackgroundColor());
    EXPECT_EQ(shot.at(X(), 8), back);
    EXPECT_EQ(shot.at(X(), ThumbY(10)), back);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, X(), kHeight - 8);
    Mouse(WM_LBUTTONUP, 0, X(), kHeight - 8);
    // The down arrow still steps 5 pixels, as with the skin, because the step does not depend on
    // the picture.
    EXPECT_EQ(s().PicDrsnik.top, 5);
}

// --- Background picture and stored look ---

enum : COLORREF {
    // One distinct colour per quadrant, so a pixel read tells which part of the picture landed
    // there.
    kTopLeft = 0x0000C0,
    kTopRight = 0x00C000,
    kBottomLeft = 0xC00000,
    kBottomRight = 0xC0C000,
};

// A picture of four flat quadrants; the caller deletes it.
HBITMAP QuadrantPicture(int side)
{
    // The bitmap is deselected and the DC deleted before returning, so the caller gets a free
    // bitmap it can hand on and must delete.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    // For side 40, each quadrant is 20 x 20.
    const int h = side / 2;
    const std::pair<RECT, COLORREF> quadrants[] = {{{0, 0, h, h}, kTopLeft},
                                                   {{h, 0, side, h}, kTopRight},
                                                   {{0, h, h, side}, kBottomLeft},
                                                   {{h, h, side, side}, kBottomRight}};
    for (const auto& [box, colour] : quadrants) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

struct PictureFixture : LookFixture {
    HBITMAP picture = nullptr;
    void SetUp() override
    {
        LookFixture::SetUp();
        picture = QuadrantPicture(40);
        // Rows with nothing drawn where the picture is: empty titles, a narrow host column.
        control->hostLength(30);
    }
    void TearDown() override
    {
        LookFixture::TearDown();
        DeleteObject(picture);
    }
    void FillEmpty(int count)
    {
        for (int n = 1; n <= count; ++n)
            ASSERT_EQ(control->AddItem(L"", L"", L"", L""), 0);
    }
};

TEST_F(PictureFixture, PictureModesPlaceThePictureOnBothSurfaces)
{
    FillEmpty(20);
    ASSERT_EQ(control->BackgroundPicture(picture), 0);
    ASSERT_NE(control->BackgroundPicture(), picture) << "the control keeps its own copy";
    ASSERT_EQ(control->CenterBackgroundPicture(true), 0);
    // Selecting row 20 scrolls to the end. Selecting row 4 then scrolls back only until row 4 is
    // at the top, 3 x 16 = 48 pixels up.
    ASSERT_EQ(control->SelectIndex(20), 0);
    ASSERT_EQ(control->SelectIndex(4), 0); // scrolled 48 pixels, row 4 at the top
    ASSERT_EQ(ModelOf(control).picFaves.top, -48);

    // Centred at (80, 80) on the list surface: it scrolled up with the rows.
    {
        Snapshot shot(hwnd);
        // The centred picture spans (80, 80) to (120, 120) on the list surface. With the surface
        // 48 pixels up it shows at y 32 to 72, so (90, 42) falls in the top-left quadrant and
        // (110, 62) in the bottom-right one.
        EXPECT_EQ(shot.at(90, 80 - 48 + 10), kTopLeft);
        EXPECT_EQ(shot.at(110, 80 - 48 + 30), kBottomRight);
    }
    // Locked, it stays where it stands on the control while the rows scroll over it.
    ASSERT_EQ(control->LockBackgroundPicture(true), 0);
    // Rows 4, 20 and 1 give three scroll positions. The locked picture must read the same at (90,
    // 90) and (110, 110) in each.
    for (int16_t row : std::initializer_list<int16_t>{4, 20, 1}) {
        ASSERT_EQ(control->SelectIndex(row), 0);
        Snapshot shot(hwnd);
        EXPECT_EQ(shot.at(90, 90), kTopLeft) << "row " << row;
        EXPECT_EQ(shot.at(110, 110), kBottomRight) << "row " << row;
    }
    // Stretched over the whole control.
    ASSERT_EQ(control->StretchBackgroundPicture(true), 0);
    {
        Snapshot shot(hwnd);
        // Stretched over 200 x 200, each quadrant is 100 x 100, so (50, 150) is bottom-left and
        // (150, 50) is top-right.
        EXPECT_EQ(shot.at(50, 150), kBottomLeft);
        EXPECT_EQ(shot.at(150, 50), kTopRight);
    }
    // An empty picture leaves the background colour.
    ASSERT_EQ(control->BackgroundPicture(nullptr), 0);
    EXPECT_EQ(control->BackgroundPicture(), nullptr);
    EXPECT_EQ(Snapshot(hwnd).at(50, 150), static_cast<COLORREF>(control->BackgroundColor()));
}

TEST_F(PictureFixture, ControlSurfaceShowsThePictureBelowAShortListAndTakesTheBackgroundColour)
{
    FillEmpty(2);
    ASSERT_EQ(control->BackgroundColor(0x203040), 0);
    ASSERT_EQ(control->CenterBackgroundPicture(true), 0);
    ASSERT_EQ(control->BackgroundPicture(picture), 0);
    Snapshot shot(hwnd);
    EXPECT_EQ(shot.at(90, 90), kTopLeft);     // below the rows: the control's own surface
    EXPECT_EQ(shot.at(110, 110), kBottomRight);
    // The two rows end near y 33, and the picture spans x 80 to 120. (10, 150) is below the rows
    // and left of the picture.
    EXPECT_EQ(shot.at(10, 150), 0x203040u);   // beside the picture
    EXPECT_EQ(shot.at(100, 5), 0x203040u);    // the list surface over a row

    // A number with the top bit set names a system colour.
    ASSERT_EQ(control->BackgroundColor(0x80000000u | COLOR_HIGHLIGHT), 0);
    EXPECT_EQ(Snapshot(hwnd).at(100, 5), GetSysColor(COLOR_HIGHLIGHT));
}

// The control's stored look through a window layout's bag.
struct StoredFixture : PictureFixture {
    // BagProperties wraps the bag for the control's read and write. Read returns the control's
    // result, 0 on success.
    long Read(controls::PropertyBag bag)
    {
        pinboard::BagProperties stored(bag);
        return control->ReadStoredProperties(stored);
    }
    // Writes into a fresh bag, so the result holds only the keys the control itself writes.
    controls::PropertyBag Written()
    {
        controls::PropertyBag bag;
        pinboard::BagProperties stored(bag);
        EXPECT_EQ(control->WriteStoredProperties(stored), 0);
        return bag;
    }
    // Colours, Defaults and SetColours use the same order, so their vectors compare slot by slot.
    std::vector<uint32_t> Colours()
    {
        return {control->BackgroundColor(),        control->SelectedBorderColor(),
                control->SelectedTitleBackColor(), control->SelectedHostNameBackColor(),
                control->BackgroundHostNameColor(), control->HostNameTextColor(),
                control->TitleTextColor(),         control->SelectedTitleTextColor(),
                control->SelectedHostNameTextColor(), control->PlayedHostNameTextColor(),
                control->PlayedTitleTextColor(),   control->PlayedBorderColor()};
    }
    static std::vector<uint32_t> Defaults()
    {
        // The default of each colour in Colours' order. A bag without colour keys must read back
        // as these.
        return {16709097, 9069892, 13144648, 10972486, 16442039, 10972486,
                10972486, 16442039, 16709097, 16576,    16576,    16576};
    }
    // Gives each colour a distinct value, base + 1 to base + 12, so two swapped colours would show
    // up in the comparison.
    void SetColours(uint32_t base)
    {
        control->BackgroundColor(base + 1), control->SelectedBorderColor(base + 2);
        control->SelectedTitleBackColor(base + 3), control->SelectedHostNameBackColor(base + 4);
        control->BackgroundHostNameColor(base + 5), control->HostNameTextColor(base + 6);
        control->TitleTextColor(base + 7), control->SelectedTitleTextColor(base + 8);
        control->SelectedHostNameTextColor(base + 9), control->PlayedHostNameTextColor(base + 10);
        control->PlayedTitleTextColor(base + 11), control->PlayedBorderColor(base + 12);
    }
};

TEST_F(StoredFixture, LookRoundTripsThroughTheBag)
{
    SetColours(0x100000);
    ASSERT_EQ(control->BackgroundPicture(picture), 0);
    // Centre off and stretch on are the opposite of what a bag without these keys reads as, so
    // reading them back proves they were stored.
    control->CenterBackgroundPicture(false);
    control->StretchBackgroundPicture(true);
    control->LockBackgroundPicture(true);
    const controls::PropertyBag saved = Written();
    const std::vector<uint32_t> colours = Colours();
    // Text form and back, as a window's layout holds it.
    controls::FormLayout layout;
    layout.add(L"myFaves1").props = saved;
    controls::FormLayout parsed;
    // FormatLayout turns the layout into text and ParseLayout reads it back, so the values read
    // below have been through the text form.
    ASSERT_TRUE(controls::ParseLayout(controls::FormatLayout(layout), parsed));

    // The control is released and a new one is created with ID 101, so nothing read below can come
    // from the old control's state.
    control->Release();
    control = nullptr;
    ASSERT_EQ(CreateControl(parent, 0, 0, kWidth, kHeight, 101, nullptr, &control), 0);
    hwnd = control->hWnd();
    ASSERT_EQ(Read(parsed.find(L"myFaves1")->props), 0);
    EXPECT_EQ(Colours(), colours);
    EXPECT_FALSE(control->CenterBackgroundPicture());
    EXPECT_TRUE(control->StretchBackgroundPicture());
    EXPECT_TRUE(control->LockBackgroundPicture());
    // Writing the restored state gives the same bag again, and the stretched picture shows at its
    // top-right quadrant.
    EXPECT_EQ(Written(), saved);
    EXPECT_EQ(Snapshot(hwnd).at(150, 50), kTopRight) << "the picture came back, stretched";
}

TEST_F(StoredFixture, DefaultsStoreNothingAndMissingKeysReadAsTheirDefaults)
{
    // A new control keeps all three flags off, so its centre flag differs from the default.
    EXPECT_FALSE(control->CenterBackgroundPicture());
    // A new control writes one key: its centre flag, stored as false because the default read for
    // a missing key is true.
    controls::PropertyBag fresh = Written();
    ASSERT_EQ(fresh.items().size(), 1u);
    EXPECT_FALSE(fresh.readBool(L"CenterBackgroundPicture", true));

    // Reading a bag with only a picture: default colours, centre on.
    SetColours(0x200000);
    controls::PropertyBag onlyPicture;
    {
        control->BackgroundPicture(picture);
        controls::PropertyBag all = Written();
        // The key is copied under a lower-case name. Reading must therefore match keys without
        // regard to case, as the mixed-case keys in the cases below also require.
        onlyPicture.write(L"backgroundpicture", *all.find(L"BackgroundPicture"));
    }
    // The picture is cleared before the read, so a picture afterwards must have come from the bag.
    control->BackgroundPicture(nullptr);
    ASSERT_EQ(Read(onlyPicture), 0);
    // The colours set from base 0x200000 come back as the defaults: keys missing from the bag
    // reset their values rather than keep them.
    EXPECT_EQ(Colours(), Defaults());
    EXPECT_TRUE(control->CenterBackgroundPicture());
    EXPECT_FALSE(control->StretchBackgroundPicture());
    EXPECT_NE(control->BackgroundPicture(), nullptr);
    // ... and writing it back stores the picture alone.
    EXPECT_EQ(Written().items().size(), 1u);
    // A cleared centre flag is stored as false.
    control->CenterBackgroundPicture(false);
    EXPECT_FALSE(Written().readBool(L"CenterBackgroundPicture", true));

    // No picture key, a number or a broken picture: no picture, and the flags still read.
    struct Case {
        const char* name;
        std::optional<controls::PropValue> picture;
    };
    const Case cases[] = {
        {"no key", std::nullopt},
        {"the number 0", controls::PropValue(int32_t{0})},
        {"bytes that are no picture", controls::PropValue(controls::Picture{{'B', 'M', 1, 2, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is set before each read, so the null afterwards shows that the read cleared
        // it.
        control->BackgroundPicture(picture);
        controls::PropertyBag bag;
        bag.write(L"titletextcolor", int32_t{0xFFFFFF});
        if (c.picture)
            bag.write(L"BackgroundPicture", *c.picture);
        bag.write(L"centerbackgroundpicture", false);
        bag.write(L"LOCKBACKGROUNDPICTURE", true);
        ASSERT_EQ(Read(bag), 0);
        EXPECT_EQ(control->BackgroundPicture(), nullptr);
        EXPECT_EQ(control->TitleTextColor(), 0xFFFFFFu);
        EXPECT_FALSE(control->CenterBackgroundPicture());
        EXPECT_FALSE(control->StretchBackgroundPicture());
        EXPECT_TRUE(control->LockBackgroundPicture());
    }
}

} // namespace
