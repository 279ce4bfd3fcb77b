// Pictures on image buttons: the transparent key colour, icons, the disabled silhouette,
// picture-shaped buttons, and what stays stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "imagebutton/rbbuttons.h"
#include "imagebutton/tests/buttontesting.h"

using namespace imagebutton;
using namespace imagebutton::testhelp;

namespace {

constexpr long Face = 0x336699;

class PictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"rbPictureContainer";
        RegisterClassW(&wc);
        container = CreateWindowW(L"rbPictureContainer", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500, 400,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(container, nullptr);
        ShowWindow(container, SW_SHOWNA);
    }
    void TearDown() override
    {
        buttons.clear();
        DestroyWindow(container);
    }
    rbButtons_H& add(int w, int h, long style = 4)
    {
        controls::Ambient ambient;
        ambient.container = container;
        auto b = rbButtons_H::CreateNew(ambient, RECT{10, 10, 10 + w, 10 + h});
        EXPECT_NE(b, nullptr);
        b->DelayDrawing(true);
        b->Caption(L"");
        b->ButtonStyle(style);
        b->BackColor(Face);
        b->PictureAlign(4);
        b->DelayDrawing(false);
        buttons.push_back(std::move(b));
        return *buttons.back();
    }
    static long Pixel(const rbButtons_H& b, int x, int y)
    {
        return static_cast<long>(GetPixel(b.state().bufferDC, x, y));
    }
    // Every pixel of the picture rectangle, counted by colour.
    static std::map<long, int> Colours(const rbButtons_H& b)
    {
        std::map<long, int> seen;
        const RECT r = b.state().imageRect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ++seen[Pixel(b, x, y)];
        return seen;
    }

    HWND container = nullptr;
    std::vector<std::unique_ptr<rbButtons_H>> buttons;
};

// 16 x 16: a near-white background with noise of up to 3 in each channel, and a black
// 8 x 8 square in the middle.
long NoisyWhite(int x, int y)
{
    if (x >= 4 && x < 12 && y >= 4 && y < 12)
        return 0;
    const int n = (x * 7 + y * 3) % 4; // 0..3
    return RGB(252 - n, 250 + n, 251 + (n % 2));
}

} // namespace

TEST_F(PictureTest, KeyColourWithNoiseLeavesNoFringe)
{
    rbButtons_H& b = add(40, 40);
    b.Picture(rbPicture::FromBitmap(MakeBitmap(16, 16, [](int x, int y) { return NoisyWhite(x, y); })));
    EXPECT_EQ(b.state().pictureKind, 0);
    ASSERT_NE(b.state().preparedImage, nullptr);
    const auto seen = Colours(b);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.count(Face), 1u);
    EXPECT_EQ(seen.count(0), 1u);
    const RECT r = b.state().imageRect;
    EXPECT_EQ(Pixel(b, r.left + 8, r.top + 8), 0);
    EXPECT_EQ(Pixel(b, r.left, r.top), Face);
}

TEST_F(PictureTest, TheFirstPixelDecides)
{
    // The top-left pixel is red, as is a dot of the subject: both are left out.
    rbButtons_H& b = add(40, 40);
    b.Picture(rbPicture::FromBitmap(MakeBitmap(16, 16, [](int x, int y) {
        if (x == 0 && y == 0)
            return 0x0000FFL;
        if (x == 8 && y == 8)
            return 0x0000FFL;
        return 0x00FF00L;
    })));
    const RECT r = b.state().imageRect;
    EXPECT_EQ(Pixel(b, r.left + 8, r.top + 8), Face);
    EXPECT_EQ(Pixel(b, r.left + 5, r.top + 5), 0x00FF00);
}

TEST_F(PictureTest, IconsAreDrawnWithTheirMaskAndNeverPrepared)
{
    HBITMAP colour = MakeBitmap(16, 16, [](int x, int) { return x < 8 ? 0x00FF00L : 0L; }); // black where masked
    // Mask: 0 (opaque) in the left half, 1 (transparent) in the right half.
    std::vector<uint8_t> rows;
    for (int y = 0; y < 16; ++y) {
        rows.push_back(0x00);
        rows.push_back(0xFF);
    }
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, rows.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);
    rbButtons_H& b = add(40, 40);
    b.Picture(rbPicture::FromIcon(icon));
    EXPECT_EQ(b.state().pictureKind, 1);
    EXPECT_EQ(b.state().pictureWidth, 16);
    EXPECT_EQ(b.state().preparedImage, nullptr);
    const RECT r = b.state().imageRect;
    EXPECT_EQ(Pixel(b, r.left + 2, r.top + 8), 0x00FF00);
    EXPECT_EQ(Pixel(b, r.left + 13, r.top + 8), Face);
    // A picture shape refuses an icon.
    b.ButtonShape(7);
    EXPECT_EQ(b.ButtonShape(), 0);
}

TEST_F(PictureTest, DisabledPictureIsAFlatGreySilhouette)
{
    rbButtons_H& b = add(40, 40);
    b.Picture(rbPicture::FromBitmap(MakeBitmap(16, 16, [](int x, int y) { return NoisyWhite(x, y); })));
    b.Enabled(false);
    b.Refresh();
    const auto seen = Colours(b);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.count(0x808080), 1u);
    EXPECT_EQ(seen.count(Face), 1u);
    const RECT r = b.state().imageRect;
    EXPECT_EQ(Pixel(b, r.left + 8, r.top + 8), 0x808080);
}

TEST_F(PictureTest, HostPaintedPicturesGreyOutToo)
{
    rbButtons_H& b = add(40, 40);
    b.HostPicture([](HDC dc, const RECT& slot) {
        RECT square{slot.left + 4, slot.top + 4, slot.left + 12, slot.top + 12};
        FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    const RECT r = b.state().imageRect;
    EXPECT_EQ(Pixel(b, r.left + 8, r.top + 8), 0);
    b.Enabled(false);
    EXPECT_EQ(Pixel(b, r.left + 8, r.top + 8), 0x808080);
    EXPECT_EQ(Pixel(b, r.left + 1, r.top + 1), Face);
}

TEST_F(PictureTest, PictureShapeLeavesOutTheKeyColour)
{
    // 40 x 20: white background, a black bar across the middle rows 5..14, columns 10..29.
    auto picture = rbPicture::FromBitmap(MakeBitmap(40, 20, [](int x, int y) {
        return (x >= 10 && x < 30 && y >= 5 && y < 15) ? 0L : 0xFFFFFFL;
    }));
    rbButtons_H& b = add(80, 80, 0);
    const RECT keep = [&] {
        RECT r;
        GetWindowRect(b.hWnd(), &r);
        return r;
    }();
    b.ButtonShape(7); // no picture yet: refused
    EXPECT_EQ(b.ButtonShape(), 0);
    b.Picture(picture);
    b.ButtonShape(7);
    EXPECT_EQ(b.ButtonShape(), 7);
    EXPECT_EQ(b.PictureSize(), 4);
    // The button takes the picture's proportions: 80 x 40.
    EXPECT_EQ(b.ScaleWidth(), 80);
    EXPECT_EQ(b.ScaleHeight(), 40);
    EXPECT_FALSE(InWindowRegion(b, 5, 5));
    EXPECT_FALSE(InWindowRegion(b, 70, 35));
    EXPECT_TRUE(InWindowRegion(b, 40, 20));
    EXPECT_TRUE(InWindowRegion(b, 21, 11));
    EXPECT_FALSE(InWindowRegion(b, 19, 20));
    ASSERT_NE(b.state().innerRegion1, nullptr);
    EXPECT_FALSE(PtInRegion(b.state().innerRegion1, 20, 10)); // one pixel inside the shape's edge
    EXPECT_TRUE(PtInRegion(b.state().innerRegion1, 40, 20));
    (void)keep;
    // Removing the picture makes the button a rectangle again.
    b.Picture(nullptr);
    EXPECT_EQ(b.ButtonShape(), 0);
    EXPECT_TRUE(InWindowRegion(b, 5, 5));
}

TEST_F(PictureTest, StoredReferencesSurviveWhenTheyCannotBeLoaded)
{
    controls::Ambient ambient;
    ambient.container = container;
    controls::PropertyBag bag;
    bag.write(L"Caption", L"Go");
    bag.write(L"Image", L"NoSuchPicture");
    bag.write(L"mIcon", L"#4242");
    auto b = rbButtons_H::CreateFromSettings(ambient, RECT{0, 0, 60, 24}, bag);
    EXPECT_EQ(b->Picture(), nullptr);
    controls::PropertyBag saved;
    b->WriteProperties(saved);
    EXPECT_EQ(saved.readText(L"Image", L""), L"NoSuchPicture");
    EXPECT_EQ(saved.readText(L"mIcon", L""), L"#4242");
}

TEST_F(PictureTest, MouseIconTakesIconsOnly)
{
    rbButtons_H& b = add(40, 24);
    b.MouseIcon(rbPicture::FromBitmap(MakeBitmap(4, 4, [](int, int) { return 0L; })));
    EXPECT_EQ(b.MouseIcon(), nullptr);
    EXPECT_EQ(b.MousePointer(), 0);
    b.MouseIcon(rbPicture::FromIcon(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION))));
    EXPECT_NE(b.MouseIcon(), nullptr);
    EXPECT_EQ(b.MousePointer(), 99);
}

TEST_F(PictureTest, NoGdiObjectsLeakOverRestyledReshapedPictureButtons)
{
    const long engineBefore = rbButtons_H::LiveGdiObjects();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 120; ++i) {
        auto picture = rbPicture::FromBitmap(MakeBitmap(20 + i % 7, 12, [](int x, int y) {
            return (x > 3 && y > 3 && x < 12) ? 0L : 0xFFFFFFL;
        }));
        rbButtons_H& b = add(60 + i % 20, 24 + i % 10, i % 8);
        b.Caption(L"Go");
        b.Picture(picture);
        b.PictureSize(i % 5);
        b.GradientMode(i % 5);
        b.ButtonShape(i % 9);
        b.ButtonStyle((i + 3) % 8);
        b.Enabled(i % 2 == 0);
        b.state().stateFlags = static_cast<uint16_t>(i % 8);
        b.Refresh();
        if (buttons.size() > 10)
            buttons.erase(buttons.begin());
    }
    buttons.clear();
    EXPECT_EQ(rbButtons_H::LiveGdiObjects(), engineBefore);
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (gdiBefore != 0) {
        EXPECT_LE(gdiAfter, gdiBefore + 5);
    }
}
