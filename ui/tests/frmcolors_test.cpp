// The theme editor with a recording main window: fields typed, swatches and the spectrum
// clicked, slots chosen and colorized as a user would.
#include "ui/frmcolors.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using ui::frmColors;
using ui::theme::Slot;
using Field = frmColors::Field;

// Records every call the editor makes to its host, so tests can check what was applied, stored,
// recoloured or announced. It answers shownThemeColour from the `shown` map.
class RecordingMainWindow final : public ui::ThemeHost {
public:
    struct Call {
        Slot slot;
        std::wstring text;
    };
    std::vector<Call> applied, stored;
    std::vector<uint32_t> labelColours;
    std::vector<std::wstring> notices;
    // 0x80000008 has its high bit set, so read as a signed 32-bit number it is −2147483648 + 8 =
    // −2147483640, the text the colorize test expects.
    std::map<Slot, uint32_t> shown{{Slot::texts, 0x400000},
                                   {Slot::texts2, 0xF7F7F7},
                                   {Slot::backColor, 0x123456},
                                   {Slot::shapes, 0xE0E0E0},
                                   {Slot::shapesbrdr, 0x80000008}};

    void applyThemeColour(Slot slot, const std::wstring& text) override { applied.push_back({slot, text}); }
    void storeThemeColour(Slot slot, const std::wstring& text) override { stored.push_back({slot, text}); }
    // operator[] adds a slot that isn't in the map and returns 0 for it.
    uint32_t shownThemeColour(Slot slot) override { return shown[slot]; }
    void setLabelTextColour(uint32_t colour) override { labelColours.push_back(colour); }
    void showNotice(const std::wstring& text) override { notices.push_back(text); }
};

// Drains the thread's queue so posted clicks and the messages they cause are handled before a test
// checks their effects.
void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Reads at most 63 characters; that is enough for the fields compared here.
std::wstring Text(HWND control)
{
    wchar_t text[64] = {};
    GetWindowTextW(control, text, 64);
    return text;
}

// SendMessageW runs the handler before it returns, so the click has taken effect when this
// function returns.
void MouseDownAt(HWND window, int x, int y)
{
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Each test gets a newly shown editor. `host` is declared before `editor`, so it is built before
// the editor that takes it and destroyed after it.
class ThemeEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.Show();
        ASSERT_NE(editor.hwnd(), nullptr);
    }
    void choose(const wchar_t* slot)
    {
        // With −1, LB_FINDSTRINGEXACT searches from the first item. LB_SETCURSEL sends no
        // LBN_SELCHANGE, so the change is reported to the editor by hand under control id 100.
        const LRESULT at = SendMessageW(editor.lstColor(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(slot));
        SendMessageW(editor.lstColor(), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(editor.hwnd(), WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(editor.lstColor()));
    }
    void colorize()
    {
        // Clicks with raw mouse messages and then pumps, so anything the button posts is handled
        // before the test goes on.
        HWND button = editor.cmdColorize()->hWnd();
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        Pump();
    }

    RecordingMainWindow host;
    frmColors editor{host};
};

TEST_F(ThemeEditor, LoadsWithItsCaptionWhiteAndTheFiveSlots)
{
    wchar_t caption[32] = {};
    GetWindowTextW(editor.hwnd(), caption, 32);
    EXPECT_STREQ(caption, L"Color Options");
    // White is 0xFFFFFF, which is 16777215 in decimal.
    EXPECT_EQ(editor.CurColor(), 0xFFFFFFu);
    EXPECT_EQ(Text(editor.field(Field::HEXvalue)), L"FFFFFF");
    EXPECT_EQ(Text(editor.field(Field::LongValue)), L"16777215");
    EXPECT_EQ(SendMessageW(editor.lstColor(), LB_GETCOUNT, 0, 0), 5);
    wchar_t first[32] = {};
    SendMessageW(editor.lstColor(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"Text Color");
}

TEST_F(ThemeEditor, TypedFieldsCascadeAndTypedHexLeavesThePreview)
{
    SetWindowTextW(editor.field(Field::G), L"0");
    // From white, setting G to 0 leaves red and blue at 255: 0xFF00FF is 16711935, and the hex
    // field shows FF00FF.
    EXPECT_EQ(editor.CurColor(), 16711935u);
    EXPECT_EQ(Text(editor.field(Field::LongValue)), L"16711935");
    EXPECT_EQ(Text(editor.field(Field::HEXvalue)), L"FF00FF");

    SetWindowTextW(editor.field(Field::R), L"-9");
    // The red field is rewritten as "0", leaving only blue: 0xFF0000 in the value's blue-green-red
    // byte order.
    EXPECT_EQ(editor.CurColor(), 0xFF0000u); // blue only: the negative red counts as 0
    EXPECT_EQ(Text(editor.field(Field::R)), L"0");

    // Typing hex changes no other field and leaves CurColor unchanged.
    SetWindowTextW(editor.field(Field::HEXvalue), L"00FF00");
    EXPECT_EQ(editor.CurColor(), 0xFF0000u);
}

TEST_F(ThemeEditor, SwatchesAndTheSpectrumPickUnderThePointer)
{
    // The value is ordered blue, green, red, so blue comes out as 0xFF0000.
    const RECT blue = frmColors::SwatchRect(2, 6);
    MouseDownAt(editor.hwnd(), blue.left + 5, blue.top + 5);
    EXPECT_EQ(editor.CurColor(), 0xFF0000u);
    EXPECT_EQ(Text(editor.field(Field::B)), L"255");
    EXPECT_EQ(Text(editor.field(Field::R)), L"0");

    const RECT picker = frmColors::PickerRect();
    // The value 0x0000FF is red, and the hex field writes red first, so it shows "FF0000".
    MouseDownAt(editor.hwnd(), picker.left + 30, picker.top); // the top of the middle column
    EXPECT_EQ(editor.CurColor(), 0x0000FFu);
    EXPECT_EQ(Text(editor.field(Field::HEXvalue)), L"FF0000");
    // The left edge of the spectrum picks black. Near the right edge, every channel is above 220.
    MouseDownAt(editor.hwnd(), picker.left, picker.top + 50);
    EXPECT_EQ(editor.CurColor(), 0x000000u);
    MouseDownAt(editor.hwnd(), picker.right - 1, picker.top + 50); // the box cuts the picture off
    for (int shift : {0, 8, 16})
        EXPECT_GT(editor.CurColor() >> shift & 0xFF, 220u);
    // What the user sees under the pointer is what was picked.
    HDC dc = GetDC(editor.hwnd());
    // The pixel at the point that was clicked is drawn red, RGB(255, 0, 0), which is the value
    // picked above.
    RedrawWindow(editor.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetPixel(dc, picker.left + 30, picker.top), RGB(255, 0, 0));
    ReleaseDC(editor.hwnd(), dc);
}

TEST_F(ThemeEditor, ColorizeAppliesAndStoresTheChosenSlotOnly)
{
    // With no slot chosen, colorize only shows a notice and makes no apply or store call.
    colorize();
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], L"Select something to colorize first!");
    EXPECT_TRUE(host.applied.empty());
    EXPECT_TRUE(host.stored.empty());

    // Choosing a slot shows its colour in the preview only; the fields stay.
    choose(L"Background Color");
    // The preview takes the host's 0x123456 for Background Color, but LongValue still shows the
    // white typed earlier.
    EXPECT_EQ(editor.CurColor(), 0x123456u);
    EXPECT_EQ(Text(editor.field(Field::LongValue)), L"16777215");

    choose(L"Text Color 2");
    // Swatch (4, 0) is white, so the slot is applied and stored as the decimal text "16777215".
    MouseDownAt(editor.hwnd(), frmColors::SwatchRect(4, 0).left + 2, frmColors::SwatchRect(4, 0).top + 2); // white
    colorize();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].slot, Slot::texts2);
    EXPECT_EQ(host.applied[0].text, L"16777215");
    ASSERT_EQ(host.stored.size(), 1u);
    EXPECT_EQ(host.stored[0].slot, Slot::texts2);
    EXPECT_EQ(host.stored[0].text, L"16777215");

    // A system colour is stored as its signed decimal.
    choose(L"Label Border");
    // The slot's shown colour 0x80000008 is stored as the signed decimal −2147483640.
    colorize();
    EXPECT_EQ(host.stored.back().slot, Slot::shapesbrdr);
    EXPECT_EQ(host.stored.back().text, L"-2147483640");
}

TEST_F(ThemeEditor, DarkAndLightTextRecolourLabelsAndStoreNothing)
{
    // command2 and command3 recolour the labels black and then white through the host; neither one
    // applies or stores a slot.
    SendMessageW(editor.command2(), BM_CLICK, 0, 0);
    SendMessageW(editor.command3(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(host.labelColours, (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    EXPECT_TRUE(host.stored.empty());
    EXPECT_TRUE(host.applied.empty());
}

TEST_F(ThemeEditor, ViewAsShowsTheRgbFieldsAndCloseClosesTheWindow)
{
    const RECT viewAs = frmColors::ViewAsRect();
    SendMessageW(editor.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(viewAs.left + 4, viewAs.top + 4));
    // While the button is held, view-as draws grey 0x808080; after release it is 0.
    EXPECT_EQ(editor.viewAsColour(), 0x808080u); // grey while pressed
    SendMessageW(editor.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(viewAs.left + 4, viewAs.top + 4));
    EXPECT_EQ(editor.viewAsColour(), 0u);
    EXPECT_FALSE(IsWindowVisible(editor.field(Field::LongValue)));
    EXPECT_TRUE(IsWindowVisible(editor.field(Field::HEXvalue)));

    // Close destroys the window, and pumping lets it finish, so hwnd() is null. Show then builds
    // it again, and LongValue is visible once more.
    SendMessageW(editor.closeButton(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(editor.hwnd(), nullptr);
    editor.Show(); // made anew, from the design values
    ASSERT_NE(editor.hwnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor.field(Field::LongValue)));
}

} // namespace
