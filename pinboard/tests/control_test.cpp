// The real control driven by mouse and key messages: activation, menus, dragging, Delete,
// a host that closes the window from an event, and the colours it paints.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "pinboard/control.h"
#include "pinboard/painter.h"

using namespace pinboard;

namespace {

// Stands in for the keyboard's modifier state through the installed probe. Tests pass 1 with
// VK_SHIFT and 2 with VK_CONTROL.
int g_shift = 0;
int TestShiftState() { return g_shift; }

// Logs each event in the order it arrives. onShowMenu lets a test act while the menu event is
// still running inside the control.
class RecordingSink : public __myFaves {
public:
    std::vector<std::wstring> log;
    std::function<void()> onShowMenu;
    void Query(const wchar_t* HostName) override { log.push_back(std::wstring(L"Query:") + HostName); }
    void ReQuery() override { log.push_back(L"ReQuery"); }
    void OLEDragDrop(IDataObject*, int32_t&, int16_t&, int16_t&, float&, float&) override
    {
        log.push_back(L"OLEDragDrop");
    }
    void ShowMenu() override
    {
        log.push_back(L"ShowMenu");
        if (onShowMenu)
            onShowMenu();
    }
    void DurationChange(int32_t& NewDuration) override
    {
        log.push_back(L"DurationChange:" + std::to_wstring(NewDuration));
    }
};

// The row height the click positions assume. WidthsComeFromTheRealFont checks it against Pitch().
constexpr int kPitch = 16;

struct ControlFixture : ::testing::Test {
    HWND parent = nullptr;
    _myFaves* control = nullptr;
    HWND hwnd = nullptr;
    RecordingSink sink;

    // The probe goes in before the control exists, so every key and click sees g_shift.
    // Registering the class again in later tests fails, and the unchecked result is ignored.
    void SetUp() override
    {
        g_shift = 0;
        SetShiftStateProbe(&TestShiftState);
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PinboardTestHost";
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, L"PinboardTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_EQ(CreateControl(parent, 0, 0, 377, 337, 100, &sink, &control), 0);
        hwnd = control->hWnd();
        ASSERT_NE(hwnd, nullptr);
    }
    // control and parent may already be gone when a test tore them down itself. Each is then
    // nulled, so nothing is released or destroyed twice.
    void TearDown() override
    {
        if (control)
            control->Release();
        if (parent && IsWindow(parent))
            DestroyWindow(parent);
        SetShiftStateProbe(nullptr);
    }
    // Row n gets "CTF n" as its first string, which comes back in Query events, and "Server n" as
    // the fourth, which gTitle returns.
    void Fill(int count)
    {
        for (int n = 1; n <= count; ++n) {
            std::wstring s = std::to_wstring(n);
            ASSERT_EQ(control->AddItem((L"CTF " + s).c_str(), (L"pw " + s).c_str(), (L"10.0.0." + s + L":2302").c_str(),
                                       (L"Server " + s).c_str()),
                      0);
        }
    }
    static LPARAM At(int y) { return MAKELPARAM(40, y); }
    // Aims at a row's middle: row 3 is 16 * 2 + 8 = 40, half a pitch into the row.
    static int RowY(int row) { return kPitch * (row - 1) + 8; }
    void Click(int row, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP, WPARAM held = MK_LBUTTON)
    {
        SendMessageW(hwnd, down, held, At(RowY(row)));
        SendMessageW(hwnd, up, 0, At(RowY(row)));
    }
    // Follows the order Windows sends for a double-click: down, up, double-click, up.
    void DoubleClick(int row)
    {
        Click(row);
        SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(RowY(row)));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, At(RowY(row)));
    }
    // Sets the modifier before the key-down so the control reads it while handling the key. lParam
    // 1 is a repeat count of one.
    void Key(WPARAM key, int shift = 0)
    {
        g_shift = shift;
        SendMessageW(hwnd, WM_KEYDOWN, key, 1);
    }
    void KeyRelease(WPARAM key)
    {
        g_shift = 0;
        // 0xC0000001 sets the previous-state and transition bits a key-up carries, with a repeat
        // count of one.
        SendMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
    }
    std::vector<std::wstring> Titles()
    {
        std::vector<std::wstring> titles;
        // GetData(i) loads row i into the control's current fields, and gTitle then reads them, so
        // each call must succeed first.
        for (int16_t i = 1; i <= control->ListCount(); ++i) {
            EXPECT_EQ(control->GetData(i), 0);
            titles.push_back(control->gTitle());
        }
        return titles;
    }
    std::vector<int> Marked()
    {
        const RowModel& model = ModelOf(control);
        std::vector<int> rows;
        for (int i = 1; i <= model.ListCount(); ++i)
            if (model.row(i).marked())
                rows.push_back(i);
        return rows;
    }
};

TEST_F(ControlFixture, DoubleClickAndEnterActivateTheRow)
{
    Fill(4);
    DoubleClick(3);
    DoubleClick(3);
    EXPECT_TRUE(control->GU());
    DoubleClick(3);
    Key(VK_RETURN);
    // Three double-clicks and one Enter on row 3 give four events; the last two arrive as ReQuery.
    EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"Query:CTF 3", L"Query:CTF 3", L"ReQuery", L"ReQuery"}));
    EXPECT_EQ(control->Querying(), 3);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(GetCapture(), nullptr);

    // In a dialog the control keeps its arrows, Enter and Delete.
    MSG enter{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    // Asking with the Enter message itself checks the answer a dialog would get for that key.
    LRESULT code = SendMessageW(hwnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
    EXPECT_TRUE(code & DLGC_WANTARROWS);
    EXPECT_TRUE(code & DLGC_WANTMESSAGE);
}

TEST_F(ControlFixture, RightClickOnAMarkedRowKeepsEveryMarkAndFreesTheMouseForTheMenu)
{
    Fill(6);
    Click(2);
    Key(VK_SHIFT, 1);
    Click(5);
    KeyRelease(VK_SHIFT);
    ASSERT_EQ(Marked(), (std::vector<int>{2, 3, 4, 5}));
    // Starts as hwnd, so the check below fails if the menu handler never ran.
    HWND captureInMenu = hwnd;
    sink.onShowMenu = [&] { captureInMenu = GetCapture(); };
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(RowY(4)));
    EXPECT_EQ(captureInMenu, nullptr);
    SendMessageW(hwnd, WM_RBUTTONUP, 0, At(RowY(4)));
    EXPECT_EQ(Marked(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(control->Selected(), 4);
    EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"ShowMenu"}));
    // The empty part below the rows asks for the menu too.
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(300));
    EXPECT_EQ(sink.log.size(), 2u);
}

TEST_F(ControlFixture, DraggingRowFiveToRowTwoReordersWithoutEvents)
{
    Fill(5);
    // Makes row 3 the querying row, then drops that Query from the log so the drag's own events
    // can be checked.
    DoubleClick(3);
    sink.log.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(RowY(5)));
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(RowY(2)));
    EXPECT_TRUE(ModelOf(control).pic1.visible);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, At(RowY(2)));
    EXPECT_FALSE(ModelOf(control).pic1.visible);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 5", L"Server 2", L"Server 3", L"Server 4"}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ModelOf(control).row(i).lblItem.caption, std::to_wstring(i) + L". ");
    // Moving row 5 up to 2 pushes rows 2 to 4 down one, so the querying row, once 3, is now 4.
    EXPECT_EQ(control->Querying(), 4);
    // 48 = kPitch * 3 is row 4's top, so border B follows the querying row.
    EXPECT_EQ(ModelOf(control).shpSelBorderB.top, kPitch * 3);
    EXPECT_EQ(control->Selected(), 2);
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(ControlFixture, DeleteRemovesTheRowsMarkedWithCtrl)
{
    Fill(5);
    Click(2);
    // Ctrl-click adds row 4 to the mark on row 2 instead of replacing it.
    Key(VK_CONTROL, 2);
    Click(4);
    KeyRelease(VK_CONTROL);
    ASSERT_EQ(Marked(), (std::vector<int>{2, 4}));
    Key(VK_DELETE);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 3", L"Server 5"}));
}

TEST_F(ControlFixture, ASelectedValueBeyondTheRowsLosesNothing)
{
    Fill(5);
    // 40 is past the five rows, so the Enter and Delete that follow must leave every row in place.
    control->Selected(40);
    Key(VK_RETURN);
    Key(VK_DELETE);
    Click(2);
    EXPECT_EQ(control->Selected(), 2);
    control->Selected(40);
    Key(VK_DELETE);
    EXPECT_EQ(control->SelectIndex(6), kErrMissingElement);
    EXPECT_NE(std::wstring(control->ErrorDescription()).find(L"'6'"), std::wstring::npos);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Server 1", L"Server 2", L"Server 3", L"Server 4", L"Server 5"}));
    // Index 0 succeeds with an empty host name; only 6 is reported missing.
    EXPECT_EQ(control->GetData(0), 0);
    EXPECT_STREQ(control->gHostName(), L"");
    EXPECT_EQ(control->GetData(6), kErrMissingElement);
    EXPECT_STREQ(control->ErrorDescription(), L"Control array element '6' doesn't exist");
}

TEST_F(ControlFixture, AHostMayCloseTheWindowFromItsMenuHandler)
{
    Fill(3);
    bool closed = false;
    // Tears everything down in the middle of the right-click message. control is nulled so
    // TearDown skips Release, and parent is cleared below so it is not destroyed twice.
    sink.onShowMenu = [&] {
        control->SetEventSink(nullptr);
        DestroyWindow(parent); // the control's window goes with it
        control->Release();    // and the host lets go of the control
        control = nullptr;
        closed = true;
    };
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(RowY(2)));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(hwnd));
    parent = nullptr;
}

TEST_F(ControlFixture, ClosingTheWindowLeavesTheHostsReferenceUsable)
{
    Fill(2);
    DestroyWindow(parent);
    parent = nullptr;
    // The reference outlives the window: hWnd reports null, while items can still be added.
    EXPECT_EQ(control->hWnd(), nullptr);
    EXPECT_EQ(control->AddItem(L"", L"", L"h", L"t"), 0);
    EXPECT_EQ(control->ListCount(), 3);
}

TEST_F(ControlFixture, WidthsComeFromTheRealFont)
{
    Fill(10);
    const RowModel& model = ModelOf(control);
    // "10. " measures wider than "9. " only if widths come from the font, not from a fixed figure.
    EXPECT_GT(model.row(10).lblItem.width, model.row(9).lblItem.width);
    EXPECT_GT(model.row(1).lblItem.width, 0);
    EXPECT_EQ(model.Pitch(), 16);
    // Matches the width given to CreateControl.
    EXPECT_EQ(model.picFaves.width, 377);
}

TEST_F(ControlFixture, PaintsTheHighlightAndHostBoxesInTheirColours)
{
    Fill(4);
    Click(2);
    const RowModel& model = ModelOf(control);
    HDC screen = GetDC(nullptr);
    // Paints into a memory bitmap the size of the control, so pixels can be read back without the
    // screen.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 377, 337);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT client{0, 0, 377, 337};
    FontCache fonts(96);
    PaintList(dc, client, client, model, fonts);

    auto colour = [](uint32_t c) { return static_cast<COLORREF>(c); };
    const Row& selected = model.row(2);
    const Row& plain = model.row(1);
    // The last column inside the border box, where the host box is painted.
    int hostX = static_cast<int>(selected.shpSelBorder.left + selected.shpSelBorder.width) - 1;
    // Samples mid-row, 8 pixels down each row's shape, and compares with the colour the model
    // holds for that shape.
    EXPECT_EQ(GetPixel(dc, 1, static_cast<int>(selected.shpSelected.top) + 8),
              colour(model.row(0).shpSelected.fillColor));
    EXPECT_EQ(GetPixel(dc, hostX, static_cast<int>(selected.shpSelBorder.top) + 8),
              colour(model.shpSelBorderA.fillColor));
    EXPECT_EQ(GetPixel(dc, hostX, static_cast<int>(plain.shpSelBorder.top) + 8),
              colour(model.row(0).shpSelBorder.fillColor));
    // Four rows end at y = 64, so y = 200 shows the list's background.
    EXPECT_EQ(GetPixel(dc, 1, 200), colour(model.picFaves.backColor)); // below the rows
    // Puts the old bitmap back before deleting ours, since a bitmap still selected into a DC must
    // not be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
