// The colour theme on the real main window: the first start's defaults, stored texts of
// both forms, a text that is not a colour, the theme editor opened by the colour button, and
// the favourites view read from its pixels.
#include "app/frmMain.h"
#include "app/services.h"
#include "app/theme.h"
#include "core/registry.h"
#include "platform/controls/ticks.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

using namespace app;
using ui::theme::Slot;

namespace {

// This program's own "Colors" key, so no other test program sees what it stores.
const std::wstring kKey = L"Software\\TorvaneXTests\\Colors" + std::to_wstring(GetCurrentProcessId());

std::wstring Stored(const wchar_t* name) { return core::RegGetString(HKEY_CURRENT_USER, kKey, name); }
void Store(const wchar_t* name, const std::wstring& text) { core::RegSetValue(HKEY_CURRENT_USER, kKey, name, REG_SZ, text); }
// What a window paints of itself, read pixel by pixel.
class Painted {
public:
    explicit Painted(HWND window, UINT flags = PRF_CLIENT)
    {
        GetClientRect(window, &client);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), flags);
    }
    ~Painted()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    RECT client{};

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

int Luminance(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

// The colour that fills most of an area, and the one that stands out from it most (the text
// drawn on it).
struct TextOnBox {
    COLORREF box = CLR_INVALID, text = CLR_INVALID;
    int contrast() const { return std::abs(Luminance(text) - Luminance(box)); }
};
TextOnBox ReadTextOnBox(const Painted& painted, const RECT& area)
{
    std::map<COLORREF, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[painted.at(x, y)];
    TextOnBox seen;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            seen.box = colour;
        }
    seen.text = seen.box;
    for (const auto& [colour, count] : counts)
        if (std::abs(Luminance(colour) - Luminance(seen.box)) > std::abs(Luminance(seen.text) - Luminance(seen.box)))
            seen.text = colour;
    return seen;
}

class Theme : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str());
        ColorTheme::SetColorsKey(kKey);
        // A player with the game: the start-up opens the servers view and asks for nothing.
        core::RegSetValue(HKEY_CURRENT_USER, core::SettingsKey(), core::setting::InitDir, REG_SZ, L"C:\\Games\\Halo");
        SetShowPopMsgHandler([this](const std::wstring& text) { toasts.push_back(text); });
    }
    void TearDown() override
    {
        SetShowPopMsgHandler(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str());
    }
    void load()
    {
        ASSERT_TRUE(form.Load());
        form.Show(SW_SHOWNOACTIVATE);
        theme = form.feature<ColorTheme>();
        ASSERT_NE(theme, nullptr);
    }
    static void click(HWND button)
    {
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    static COLORREF Fore(HWND control) { return ControlForeColor(control).value_or(CLR_INVALID); }

    controls::ManualTickSource ticks;
    controls::ScopedTickSource useTicks{ticks};
    frmMain form;
    ColorTheme* theme = nullptr;
    std::vector<std::wstring> toasts;
};

TEST_F(Theme, FirstStartWritesTheFiveDefaultsAndShowsThem)
{
    load();
    const std::map<std::wstring, std::wstring> defaults{{L"backColor", L"&H400000"},
                                                        {L"texts", L"&H400000"},
                                                        {L"texts2", L"&HF7F7F7"},
                                                        {L"shapes", L"&HE0E0E0"},
                                                        {L"shapesbrdr", L"&H80000008"}};
    for (const auto& [name, text] : defaults)
        EXPECT_EQ(Stored(name.c_str()), text) << std::string(name.begin(), name.end());
    DWORD values = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    EXPECT_EQ(values, 5u);

    // Read back from the controls.
    for (HWND list : {form.ListView1, form.ListView2, form.ListView3, form.ListView4, form.ListView5}) {
        EXPECT_EQ(ListView_GetBkColor(list), RGB(224, 224, 224));
        EXPECT_EQ(ListView_GetTextColor(list), RGB(0, 0, 64));
    }
    // The tab of the view the start-up opens is lit after the theme is applied.
    for (size_t i = 0; i < form.cmdMenu.size(); ++i)
        if (form.cmdMenu.loaded(i) && i != static_cast<size_t>(cmd::ServersTab)) {
            EXPECT_EQ(form.cmdMenu[i].ForeColor(), 0xF7F7F7u) << i; // texts2 wins over texts
            EXPECT_EQ(form.cmdMenu[i].BackColor(), 0x400000u) << i;
            EXPECT_EQ(form.cmdMenu[i].GradientColor(), 0xE0E0E0u) << i;
        }
    for (size_t i = 26; i <= 32; ++i)
        EXPECT_EQ(Fore(form.lblText[i]), RGB(247, 247, 247)) << i;
    EXPECT_EQ(Fore(form.lblText[1]), RGB(0, 0, 64));
    EXPECT_EQ(Fore(form.lblText[33]), RGB(0, 0, 64));
    EXPECT_EQ(Fore(form.lblText2[11]), RGB(255, 255, 255)); // the map status keeps its own colours
    EXPECT_FALSE(ControlForeColor(form.lblText2[10]).has_value()); // never themed
    EXPECT_EQ(form.BackColor(), 0x400000u);
    EXPECT_EQ(form.PicServers.backColor(), RGB(0, 0, 64));
    EXPECT_EQ(form.grdServers.colors().back, RGB(0, 0, 64));
    EXPECT_EQ(form.grdServers.colors().alternateRowBack, RGB(0, 0, 64));
    // "&H80000008" is system colour 8, not a blue.
    EXPECT_EQ(form.shpInfo[1].border, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(theme->shownThemeColour(Slot::shapesbrdr), 0x80000008u);
    EXPECT_EQ(form.shpInfo[1].fill, RGB(224, 224, 224));
    EXPECT_EQ(ControlBackColor(form.chkOptions[0]), RGB(224, 224, 224));
    EXPECT_EQ(Fore(form.chkSplash), RGB(247, 247, 247));
}

TEST_F(Theme, StoredTextsOfBothFormsAndOnlyTheMissingOneWritten)
{
    Store(L"backColor", L"255");            // decimal: red
    Store(L"texts", L"&H00FF00");           // hexadecimal: green
    Store(L"shapes", L"-2147483643");       // system colour 5 as the editor stores it
    Store(L"shapesbrdr", L"&H80000008");
    load();
    EXPECT_EQ(Stored(L"texts2"), L"&HF7F7F7");
    EXPECT_EQ(Stored(L"backColor"), L"255");
    EXPECT_EQ(Stored(L"shapes"), L"-2147483643");
    EXPECT_EQ(form.BackColor(), 0xFFu);
    EXPECT_EQ(form.grdServers.colors().back, RGB(255, 0, 0));
    EXPECT_EQ(Fore(form.lblText[5]), RGB(0, 255, 0));
    EXPECT_EQ(ListView_GetBkColor(form.ListView1), GetSysColor(COLOR_WINDOW));
}

TEST_F(Theme, ATextThatIsNotAColourCountsAsItsDefaultAndStays)
{
    Store(L"texts", L"zzz");
    Store(L"backColor", L"&H123456789"); // more than eight digits
    Store(L"shapes", L"4294967295");     // outside 32 bits
    Store(L"texts2", L"255");
    load();
    EXPECT_EQ(Fore(form.lblText[1]), RGB(0, 0, 64));
    EXPECT_EQ(form.BackColor(), 0x400000u);
    EXPECT_EQ(ListView_GetBkColor(form.ListView2), RGB(224, 224, 224));
    EXPECT_EQ(Fore(form.lblText[26]), RGB(255, 0, 0)); // the good slot is applied
    EXPECT_EQ(Stored(L"texts"), L"zzz");
    EXPECT_EQ(Stored(L"backColor"), L"&H123456789");
}

TEST_F(Theme, TheColourButtonOpensTheEditorWhichColorizesAndStoresOneSlot)
{
    load();
    ASSERT_NE(form.cmdColors, nullptr);
    click(form.cmdColors->hWnd());
    ui::frmColors& editor = theme->colorsWindow();
    ASSERT_NE(editor.hwnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor.hwnd()));

    // Nothing chosen: the notice, and no write.
    click(editor.cmdColorize()->hWnd());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], L"Select something to colorize first!");
    EXPECT_EQ(Stored(L"texts2"), L"&HF7F7F7");

    // "Text Color 2", white from the swatches, "Colorize": applied at once and stored.
    SendMessageW(editor.lstColor(), LB_SETCURSEL, 1, 0);
    SendMessageW(editor.hwnd(), WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), reinterpret_cast<LPARAM>(editor.lstColor()));
    EXPECT_EQ(editor.CurColor(), 0xF7F7F7u); // the slot's colour as the window shows it
    const RECT white = ui::frmColors::SwatchRect(4, 0);
    SendMessageW(editor.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(white.left + 2, white.top + 2));
    click(editor.cmdColorize()->hWnd());
    EXPECT_EQ(Stored(L"texts2"), L"16777215");
    EXPECT_EQ(Fore(form.lblText[26]), RGB(255, 255, 255));
    EXPECT_EQ(form.cmdMenu[0].ForeColor(), 0xFFFFFFu);

    // "dark text" recolours the labels and stores nothing.
    SendMessageW(editor.command2(), BM_CLICK, 0, 0);
    EXPECT_EQ(Fore(form.lblText[1]), RGB(0, 0, 0));
    EXPECT_EQ(Fore(form.lblText[47]), RGB(0, 0, 0));
    EXPECT_EQ(Stored(L"texts"), L"&H400000");
    EXPECT_EQ(theme->shownThemeColour(Slot::texts), 0u);
}

TEST_F(Theme, TheSelectedFavouritesHostReadsOnItsBox)
{
    load();
    form.clickIt(cmd::FavesTab);
    form.myFaves1.Clear();
    for (const wchar_t* host : {L"192.0.2.14:2302", L"203.0.113.40:2310", L"198.51.100.9:2302"})
        form.myFaves1.AddItem(L"CTF", L"", host, L"Server");
    ASSERT_EQ(form.myFaves1->SelectIndex(2), 0);

    // The start-up theme, then colours the theme editor applies one slot at a time.
    struct Case {
        const char* name;
        std::vector<std::pair<Slot, const wchar_t*>> applied;
    };
    const Case cases[] = {
        {"first start's theme", {}},
        {"light text on dark label boxes", {{Slot::texts, L"16777215"}, {Slot::shapes, L"4210752"}}},
        {"dark text again on a pale yellow", {{Slot::texts, L"&H0"}, {Slot::shapes, L"&HC0FFFF"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [slot, text] : c.applied)
            theme->applyThemeColour(slot, text);
        const Painted list(form.myFaves1.hwnd());
        // The host column of row 2: the right end of the list, left of the scroller.
        const int right = list.client.right - form.myFaves1->GUI_SSOzadjeŠirina() - 2;
        const RECT host{right - form.myFaves1->hostLength() + 4, 16 + 2, right, 16 + 14};
        const TextOnBox seen = ReadTextOnBox(list, host);
        EXPECT_EQ(seen.box, form.shpInfo[1].fill) << "the selected host box has the label colour";
        EXPECT_GE(seen.contrast(), 100) << std::hex << "text " << seen.text << " on " << seen.box;
    }
}

TEST_F(Theme, TheFavouriteEditorsCaptionsStandOnItsPanel)
{
    load();
    form.clickIt(cmd::FavesTab);
    const std::vector<HWND> captions = {form.lblFaveHeading, form.lblFaveCaption[0], form.lblFaveCaption[1],
                                        form.lblFaveCaption[2], form.lblFaveCaption[3], form.lblFaveCaption[4]};
    // The start-up theme, then a light background with dark captions from the theme editor.
    struct Case {
        const char* name;
        std::vector<std::pair<Slot, const wchar_t*>> applied;
    };
    const Case cases[] = {
        {"first start's theme", {}},
        {"pale background, black second text", {{Slot::backColor, L"&HC0FFFF"}, {Slot::texts2, L"0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [slot, text] : c.applied)
            theme->applyThemeColour(slot, text);
        const COLORREF panel = Painted(form.picFaves2.hwnd, PRF_CLIENT | PRF_ERASEBKGND).at(1, 1);
        for (HWND caption : captions) {
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(GetParent(caption), form.picFaves2.hwnd);
            const Painted painted(caption, PRF_CLIENT | PRF_ERASEBKGND);
            const TextOnBox seen = ReadTextOnBox(painted, painted.client);
            EXPECT_EQ(seen.box, panel) << std::hex << "caption on " << seen.box << ", panel " << panel;
            EXPECT_GE(seen.contrast(), 100) << std::hex << "text " << seen.text << " on " << seen.box;
        }
    }
}

// Every colour a control keeps reads back as it was set and is the one its colour answer
// gives: black included, which must not read as "no colour of its own" in either build.
TEST(ControlColours, EveryColourIsKeptAndAnswered)
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 0, 0), RGB(0, 0, 1), RGB(0x12, 0x34, 0x56)};
    for (COLORREF text : colours) {
        for (COLORREF back : colours) {
            SCOPED_TRACE(testing::Message() << std::hex << "text " << text << " on " << back);
            HWND label = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
            EXPECT_EQ(ControlForeColor(label), std::nullopt);
            EXPECT_EQ(ControlBackColor(label), std::nullopt);
            SetControlColors(label, text, back);
            EXPECT_EQ(ControlForeColor(label), std::optional<COLORREF>(text));
            EXPECT_EQ(ControlBackColor(label), std::optional<COLORREF>(back));
            HDC dc = GetDC(label);
            SetTextColor(dc, RGB(9, 9, 9));
            SetBkColor(dc, RGB(9, 9, 9));
            EXPECT_NE(ControlColorBrush(label, dc), nullptr);
            EXPECT_EQ(GetTextColor(dc), text);
            EXPECT_EQ(GetBkColor(dc), back);
            ReleaseDC(label, dc);
            DestroyWindow(label);
        }
    }
    // A text colour alone takes the parent's back colour and brush.
    HWND label = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    SetControlForeColor(label, RGB(0, 0, 0));
    HBRUSH parentBrush = CreateSolidBrush(RGB(0, 0, 0));
    HDC dc = GetDC(label);
    EXPECT_EQ(ControlColorBrush(label, dc, RGB(0, 0, 0), parentBrush), parentBrush);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(ControlBackColor(label), std::nullopt);
    ReleaseDC(label, dc);
    DeleteObject(parentBrush);
    DestroyWindow(parent);
}

} // namespace
