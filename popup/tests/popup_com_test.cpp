// Popup.dll as its hosts use it: loaded beside the program, DisplayMsg created from its class
// object without any registration, methods called by name, balloons driven by messages.
#include "imagebutton/rbbuttons.h"
#include "popup/balloonlayout.h"
#include "popup/displaymsg.h"
#include "popup/popupnames.h"
#include "popup/tests/fakehost.h"
#include "testsupport/test_support.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using popuptest::Arguments;
using popuptest::Balloons;
using popuptest::ThreadWindowsOfClass;
using popuptest::FakeHost;

// The DisplayMsg class id, passed to DllGetClassObject and looked up again in the type library.
const CLSID kClsid = {0x667439d1, 0xb55a, 0x40c5, {0x91, 0x02, 0x01, 0x58, 0x6d, 0x80, 0x92, 0x37}};

// Each test loads the library from the program's folder and creates one DisplayMsg through its
// class factory, leaving the registry out; TearDown closes any balloon a test left open before
// releasing it.
class PopupDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryW((testsupport::ProgramFolder() + popup::kLibraryFile).c_str());
        ASSERT_NE(module_, nullptr);
        auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
        ASSERT_NE(get, nullptr);
        IClassFactory* factory = nullptr;
        // Asking the exported class object directly is what lets the test create the object with
        // nothing registered.
        ASSERT_EQ(get(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&msg_)), S_OK);
        factory->Release();
    }
    void TearDown() override
    {
        // Balloons left behind by a failed assertion would otherwise be counted by the next test's
        // OnlyBalloon.
        for (HWND b : Balloons())
            DestroyWindow(b);
        if (msg_)
            msg_->Release();
        // The library stays loaded: balloons keep it, and FreeLibrary under them would be unsafe.
    }
    // A modeless "Balloon" with the caller's settings: arguments 1 to 20.
    static Arguments Modeless(FakeHost& host, const std::wstring& style = L"Balloon", short boxes = 1)
    {
        // Index 3 shows the close image, 7 is set false in the placement test so that 8 and 9 give
        // the point, flags 10, 12 and 14 (false, false, true) show all three buttons with captions
        // Abort, Retry and Ignore, 16 is the host, 17 false makes the call modeless, 18 is the box
        // count and 19 the style.
        Arguments a;
        a.text(L"Message & more").text(L"Title").i4(0).flag(true).i2(0).i2(8).text(L"Tahoma").flag(true).i2(0).i2(0);
        a.flag(false).text(L"Abort").flag(false).text(L"Retry").flag(true).text(L"Ignore");
        a.object(&host).flag(false).i2(boxes).text(style);
        return a;
    }
    // Null unless exactly one balloon exists on this thread, so a balloon left over fails the
    // caller's null check.
    static HWND OnlyBalloon()
    {
        const auto list = Balloons();
        return list.size() == 1 ? list[0] : nullptr;
    }

    HMODULE module_ = nullptr;
    IDispatch* msg_ = nullptr;
};

// Laid out as Modeless, but only the first button flag is on, so only the OK button shows,
// captioned "Abort".
Arguments PopupDllModeless(FakeHost& host)
{
    Arguments a;
    a.text(L"Message").text(L"Title").i4(0).flag(true).i2(0).i2(8).text(L"Tahoma").flag(true).i2(0).i2(0);
    a.flag(true).text(L"Abort").flag(false).text(L"").flag(false).text(L"");
    a.object(&host).flag(false).i2(1).text(L"Balloon");
    return a;
}

// The one pending body; a thread timer's callback carries no context of its own, so the body is
// kept here.
std::function<void()> g_pending;

// Kills the timer first so it fires once, and moves the body out before calling it so the body may
// schedule another.
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    auto run = std::move(g_pending);
    g_pending = nullptr;
    if (run)
        run();
}

// Runs `body` once from a timer while a modal call pumps messages.
void OnNextTimer(std::function<void()> body)
{
    g_pending = std::move(body);
    // A timer with no window: its WM_TIMER is dispatched only by whichever loop is pumping, here
    // the modal popUpBalloon's own.
    SetTimer(nullptr, 0, 20, RunPending);
}

// The image's left comes from CloseImageLeft on the client width in twips; 9 pixels on reach the
// centre of the 18-pixel image, whose top is 360 twips down.
POINT CloseImageCentre(HWND balloon)
{
    RECT client{};
    GetClientRect(balloon, &client);
    const int left = controls::PixelsFromTwips(popup::CloseImageLeft(client.right * popup::kTwipsPerPixel));
    return {left + 9, controls::PixelsFromTwips(360) + 9};
}

// Posts rather than sends, so the clicks wait in the queue and are handled by the next pump, which
// may be a modal call's own loop.
void ClickClose(HWND balloon)
{
    const POINT p = CloseImageCentre(balloon);
    PostMessageW(balloon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(balloon, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Presses and releases the left mouse button on one of the balloon's buttons.
void Click(HWND balloon, int id)
{
    HWND button = GetDlgItem(balloon, id);
    ASSERT_NE(button, nullptr);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The pump runs whatever the click posted before the caller checks the window and the answers.
    Pump();
}

TEST_F(PopupDll, OnlyAMessageGivesTheDefaultBalloonAndClosingAnswersMiscEv)
{
    FakeHost host;
    struct Seen {
        HWND balloon = nullptr;
        RECT rect{};
        // Each default fails its expectation below, so only values the timer body actually saw can
        // pass.
        bool tipInside = false, cornerOutside = false, topmost = false, anyButton = true;
        std::wstring title;
    } seen;
    // The body runs inside the modal call: it inspects the open balloon, then posts the close
    // click that lets the call return.
    OnNextTimer([&] {
        seen.balloon = OnlyBalloon();
        if (!seen.balloon)
            return;
        GetWindowRect(seen.balloon, &seen.rect);
        // The window's region is copied into an empty one; the tail tip at (16, 0) must be in it,
        // and the cut corner at (0, 19) and the point (0, 0) outside.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(seen.balloon, region);
        seen.tipInside = PtInRegion(region, 16, 0) != FALSE;
        seen.cornerOutside = PtInRegion(region, 0, 19) == FALSE && PtInRegion(region, 0, 0) == FALSE;
        DeleteObject(region);
        seen.topmost = (GetWindowLongW(seen.balloon, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        seen.anyButton = IsWindowVisible(GetDlgItem(seen.balloon, popup::kIdCmdOK))
                         || IsWindowVisible(GetDlgItem(seen.balloon, popup::kIdCmdYes))
                         || IsWindowVisible(GetDlgItem(seen.balloon, popup::kIdCmdNo));
        wchar_t title[64] = {};
        GetWindowTextW(seen.balloon, title, 64);
        seen.title = title;
        ClickClose(seen.balloon); // the modal call must still be waiting for this
    });

    // Modal by default; the host comes last so that it is passed, everything else omitted.
    Arguments a;
    a.text(L"Please query a server first.");
    // Fifteen skipped arguments fill indexes 1 to 15, which puts the host at index 16, the FormX
    // position.
    for (int i = 0; i < 15; ++i)
        a.missing();
    a.object(&host);
    ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK);

    ASSERT_NE(seen.balloon, nullptr);
    EXPECT_EQ(seen.rect.right - seen.rect.left, 200); // 3000 twips
    EXPECT_TRUE(seen.tipInside);
    EXPECT_TRUE(seen.cornerOutside);
    EXPECT_TRUE(seen.topmost);
    EXPECT_FALSE(seen.anyButton);
    EXPECT_EQ(seen.title, L"Popup     ");
    EXPECT_FALSE(IsWindow(seen.balloon));
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].method, L"MsgBack");
    EXPECT_EQ(host.answers[0].text, L"MiscEv");
    EXPECT_EQ(a.textAt(1), L"Popup     "); // the title shown is written back
    // One reference is the host's starting count and one the Arguments' copy, so 2 shows the
    // library gave back every reference it took.
    EXPECT_EQ(host.refs, 2);                // only the argument's own reference is left
}

TEST_F(PopupDll, ImageButtonsAnswerTheirCaptions)
{
    struct Case {
        int click;
        std::wstring answer;
    } cases[] = {{popup::kIdCmdOK, L"Abort"}, {popup::kIdCmdYes, L"Retry"}, {popup::kIdCmdNo, L"Ignore"}};
    for (const Case& c : cases) {
        FakeHost host;
        // Modeless shows all three buttons, so each case clicks a different one and expects that
        // button's caption back.
        Arguments a = Modeless(host);
        ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK); // modeless: back at once
        HWND balloon = OnlyBalloon();
        ASSERT_NE(balloon, nullptr);
        HWND button = GetDlgItem(balloon, c.click);
        EXPECT_TRUE(IsWindowVisible(button));
        wchar_t name[32] = {};
        GetClassNameW(button, name, 32);
        EXPECT_STREQ(name, L"rbButtons_H");
        RECT r{};
        GetClientRect(button, &r);
        EXPECT_EQ(r.right, 57);  // 855 twips
        EXPECT_GE(r.bottom, 19); // 285 twips, or taller to hold the caption
        Click(balloon, c.click);
        EXPECT_FALSE(IsWindow(balloon));
        ASSERT_EQ(host.answers.size(), 1u);
        EXPECT_EQ(host.answers[0].method, L"MsgBack");
        EXPECT_EQ(host.answers[0].text, c.answer);
    }
}

// The program links the image button too: both copies register "rbButtons_H", each for its
// own module, whichever comes first, and each finds only its own buttons.
void ExpectTwoButtonCopies(IDispatch* msg, HMODULE library, bool programFirst)
{
    // A plain window to hold the program's own button.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    int programClicks = 0;
    std::unique_ptr<imagebutton::rbButtons_H> own;
    const auto makeOwn = [&] {
        controls::Ambient ambient;
        ambient.container = parent;
        // The program's button, made by the program's linked copy inside parent with id 7.
        own = imagebutton::rbButtons_H::CreateNew(ambient, RECT{0, 0, 60, 20}, 7);
        ASSERT_NE(own, nullptr);
        // Counting clicks shows the program's button fires its own event and not the balloon's.
        own->events.Click = [&] { ++programClicks; };
    };
    // programFirst decides which module registers the class first; the balloon's button is made by
    // the popUpBalloon call in between.
    if (programFirst)
        makeOwn();
    FakeHost host;
    Arguments a = PopupDllModeless(host);
    ASSERT_EQ(a.call(msg, L"popUpBalloon"), S_OK);
    const auto list = Balloons();
    ASSERT_EQ(list.size(), 1u);
    HWND balloon = list[0];
    HWND theirs = GetDlgItem(balloon, popup::kIdCmdOK);
    if (!programFirst)
        makeOwn();
    ASSERT_NE(own, nullptr);

    // GCLP_HMODULE names the module that registered each window's class: the library for the
    // balloon's button, the program for its own.
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrW(theirs, GCLP_HMODULE)), library);
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrW(own->hWnd(), GCLP_HMODULE)), GetModuleHandleW(nullptr));
    // FromWindow in the program's copy recognises only that copy's buttons and returns null for
    // the library's.
    EXPECT_EQ(imagebutton::rbButtons_H::FromWindow(theirs), nullptr);
    EXPECT_EQ(imagebutton::rbButtons_H::FromWindow(own->hWnd()), own.get());

    SendMessageW(own->hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(own->hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(programClicks, 1);
    Click(balloon, popup::kIdCmdOK);
    EXPECT_FALSE(IsWindow(balloon));
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].text, L"Abort");
    // The program's button is destroyed before its parent window.
    own.reset();
    DestroyWindow(parent);
}

TEST_F(PopupDll, ProgramButtonsFirstThenTheBalloonsOwn) { ExpectTwoButtonCopies(msg_, module_, true); }

TEST_F(PopupDll, BalloonButtonsFirstThenTheProgramsOwn) { ExpectTwoButtonCopies(msg_, module_, false); }

TEST_F(PopupDll, InputAnswersThroughInputBackOnly)
{
    // Two boxes need both texts; one box answers the first text and a trailing comma; a refused OK
    // keeps the balloon open and answers nothing; the No button answers "Cancel", also through
    // InputBack.
    struct Case {
        short boxes;
        std::wstring first, second;
        int click;
        bool closes;
        std::wstring answer;
    } cases[] = {
        {2, L"A", L"B", popup::kIdCmdOK, true, L"A,B"},
        {1, L"A", L"", popup::kIdCmdOK, true, L"A,"},
        {2, L"A", L"", popup::kIdCmdOK, false, L""}, // an empty visible box: nothing happens
        {1, L"", L"", popup::kIdCmdOK, false, L""},
        {2, L"A", L"B", popup::kIdCmdNo, true, L"Cancel"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        Arguments a = Modeless(host, L"Input", c.boxes);
        ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK);
        HWND balloon = OnlyBalloon();
        ASSERT_NE(balloon, nullptr);
        // The second box is visible only when the box count is 2.
        EXPECT_EQ(IsWindowVisible(GetDlgItem(balloon, popup::kIdTxtInput2)) != FALSE, c.boxes == 2);
        // Texts are set straight on the edit controls by their ids, as if typed.
        SetWindowTextW(GetDlgItem(balloon, popup::kIdTxtInput), c.first.c_str());
        SetWindowTextW(GetDlgItem(balloon, popup::kIdTxtInput2), c.second.c_str());
        Click(balloon, c.click);
        EXPECT_EQ(IsWindow(balloon) == FALSE, c.closes) << c.first << "," << c.second;
        if (c.closes) {
            ASSERT_EQ(host.answers.size(), 1u);
            EXPECT_EQ(host.answers[0].method, L"InputBack");
            EXPECT_EQ(host.answers[0].text, c.answer);
        } else {
            EXPECT_TRUE(host.answers.empty());
            // A refused answer leaves the balloon open, so the case closes it itself.
            DestroyWindow(balloon);
        }
    }
}

TEST_F(PopupDll, AHostWithoutTheMethodOrNoHostStillCloses)
{
    // This host's GetIDsOfNames fails for both methods, so the library finds no MsgBack; the close
    // click must still close the balloon.
    FakeHost mute;
    mute.offerMethods = false;
    Arguments a = Modeless(mute);
    ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK);
    HWND balloon = OnlyBalloon();
    ClickClose(balloon);
    Pump();
    EXPECT_FALSE(IsWindow(balloon));

    Arguments none = Modeless(mute);
    // Clearing index 16 gives back the host reference and leaves the slot empty, so no host is
    // passed at all; clicking No must still close.
    VariantClear(&none.at(16)); // FormX empty
    ASSERT_EQ(none.call(msg_, L"popUpBalloon"), S_OK);
    balloon = OnlyBalloon();
    Click(balloon, popup::kIdCmdNo);
    EXPECT_FALSE(IsWindow(balloon));
}

TEST_F(PopupDll, FailedOrUnknownSettingsKeepAWayToClose)
{
    struct Case {
        std::wstring style;
        int icon;
        short autoClose;
        bool showClose;
        bool buttons;
    } cases[] = {
        {L"Balloon", 32, 0, true, true},   // unknown icon: no icon, full balloon
        {L"Balloon", 64, 33, false, true}, // 33 s is a normal auto-close now
        {L"Balloon", 0, -5, false, true},  // a bad auto-close falls back to close image and timer
        {L"balloon", 0, 0, false, false},  // neither style
    };
    for (const Case& c : cases) {
        FakeHost host;
        Arguments a = Modeless(host, c.style);
        // Index 2 is cleared and rewritten as a long, while indexes 3 and 4 already hold a Boolean
        // and a short, so only their values change.
        VariantClear(&a.at(2));
        a.at(2).vt = VT_I4;
        a.at(2).lVal = c.icon;
        a.at(3).boolVal = c.showClose ? VARIANT_TRUE : VARIANT_FALSE;
        a.at(4).iVal = c.autoClose;
        ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK);
        HWND balloon = OnlyBalloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(IsWindowVisible(GetDlgItem(balloon, popup::kIdCmdOK)) != FALSE, c.buttons) << c.icon;
        // The close image answers "MiscEv" wherever it shows; the auto-close times are
        // checked with the balloon linked in (balloon_test.cpp), where its timer is driven.
        ClickClose(balloon);
        Pump();
        // The close image shows when asked for, when the time is negative, or when the style is
        // not exactly "Balloon"; with it hidden the posted click changes nothing and nothing is
        // answered.
        const bool closeImage = c.showClose || c.autoClose < 0 || c.style != L"Balloon";
        EXPECT_EQ(IsWindow(balloon) == FALSE, closeImage);
        if (!closeImage) {
            EXPECT_TRUE(host.answers.empty());
            DestroyWindow(balloon);
            continue;
        }
        ASSERT_EQ(host.answers.size(), 1u);
        EXPECT_EQ(host.answers[0].text, L"MiscEv");
    }
}

TEST_F(PopupDll, PlacedWithTheTailAtThePointAndKeptOnTheWorkArea)
{
    MONITORINFO info{sizeof info};
    // The primary monitor's work area; the points fall in the middle, near the right edge, near
    // the bottom edge and at the top-left corner.
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT work = info.rcWork;
    const POINT points[] = {{300, 200}, {work.right - 10, 200}, {300, work.bottom - 5}, {5, 5}};
    for (const POINT p : points) {
        FakeHost host;
        Arguments a = Modeless(host);
        // Index 7 false makes the balloon use the point held at indexes 8 and 9.
        a.at(7).boolVal = VARIANT_FALSE;
        a.at(8).iVal = static_cast<short>(p.x);
        a.at(9).iVal = static_cast<short>(p.y);
        ASSERT_EQ(a.call(msg_, L"popUpBalloon"), S_OK);
        HWND balloon = OnlyBalloon();
        RECT r{};
        GetWindowRect(balloon, &r);
        // The expected place is worked out from the balloon's actual size in twips, 15 per pixel,
        // with the same placement function.
        const popup::PixelPoint expected = popup::PlaceBalloon(
            {p.x, p.y}, (r.right - r.left) * 15, (r.bottom - r.top) * 15, {work.left, work.top, work.right, work.bottom});
        EXPECT_EQ(r.left, expected.x) << p.x << "," << p.y;
        EXPECT_EQ(r.top, expected.y) << p.x << "," << p.y;
        EXPECT_LE(r.right, work.right);
        EXPECT_LE(r.bottom, work.bottom);
        EXPECT_GE(r.left, work.left);
        EXPECT_GE(r.top, work.top);
        // Away from the edges the tail tip, 16 pixels in from the window's left, sits exactly on
        // the point.
        if (p.x == 300 && p.y == 200) {
            EXPECT_EQ(r.left, 300 - 16);
            EXPECT_EQ(r.top, 200);
        }
        DestroyWindow(balloon);
    }
}

TEST_F(PopupDll, DispatchByNameWithDefaultsNamedArgumentsAndErrors)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"POPUPBALLOON"), const_cast<LPOLESTR>(L"style"),
                        const_cast<LPOLESTR>(L"vbMod")};
    DISPID ids[3] = {};
    // The method name and parameter names resolve together, ignoring case; parameter ids are
    // zero-based positions, Style being the 20th parameter and vbMod the 18th.
    ASSERT_EQ(msg_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
    EXPECT_EQ(ids[0], popup::kDispIdPopUpBalloon);
    EXPECT_EQ(ids[1], 19);
    EXPECT_EQ(ids[2], 17);
    LPOLESTR unknown = const_cast<LPOLESTR>(L"popUpAlert");
    DISPID id = 0;
    EXPECT_EQ(msg_->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);

    // No message at all.
    Arguments empty;
    // No arguments at all: the required Message is missing.
    EXPECT_EQ(empty.call(msg_, L"popUpBalloon"), DISP_E_PARAMNOTOPTIONAL);
    // A text where a number belongs.
    FakeHost host;
    Arguments bad = Modeless(host);
    VariantClear(&bad.at(4));
    bad.at(4).vt = VT_BSTR;
    bad.at(4).bstrVal = SysAllocString(L"soon");
    // A text that cannot become a number fails the whole call before any balloon is made.
    EXPECT_EQ(bad.call(msg_, L"popUpBalloon"), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(Balloons().empty());

    // Message positional, Style and vbMod by name; the title passed as a plain text by reference.
    BSTR title = SysAllocString(L"");
    BSTR style = SysAllocString(L"Input");
    BSTR message = SysAllocString(L"Name?");
    // Named arguments sit first in rgvarg, in the order of the named ids 17 then 19; the
    // positional Message comes after them.
    VARIANT args[3];
    args[0].vt = VT_BOOL; // vbMod
    args[0].boolVal = VARIANT_FALSE;
    args[1].vt = VT_BYREF | VT_BSTR; // Style
    args[1].pbstrVal = &style;
    args[2].vt = VT_BYREF | VT_BSTR; // Message (positional, last)
    args[2].pbstrVal = &message;
    DISPID named[2] = {17, 19};
    DISPPARAMS params{args, named, 3, 2};
    ASSERT_EQ(msg_->Invoke(popup::kDispIdPopUpBalloon, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
    HWND balloon = OnlyBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(balloon, popup::kIdTxtInput)));
    DestroyWindow(balloon);

    VARIANT titleArg[2];
    titleArg[0].vt = VT_BYREF | VT_BSTR;
    titleArg[0].pbstrVal = &title;
    titleArg[1].vt = VT_BYREF | VT_BSTR;
    titleArg[1].pbstrVal = &message;
    VARIANT modeless;
    modeless.vt = VT_BOOL;
    modeless.boolVal = VARIANT_FALSE;
    // The positional arguments go last first, so three[2] is Message and three[1] the title, with
    // the named vbMod ahead of both.
    VARIANT three[3] = {modeless, titleArg[0], titleArg[1]};
    DISPID vbMod[1] = {17};
    DISPPARAMS withTitle{three, vbMod, 3, 1};
    ASSERT_EQ(msg_->Invoke(popup::kDispIdPopUpBalloon, IID_NULL, 0, DISPATCH_METHOD, &withTitle, nullptr, nullptr,
                           nullptr),
              S_OK);
    // The empty title passed by reference has been replaced by the title shown.
    EXPECT_STREQ(title, L"Popup     ");
    for (HWND b : Balloons())
        DestroyWindow(b);
    SysFreeString(title);
    SysFreeString(style);
    SysFreeString(message);

    // DisplayAlert answers in its result: an error's description, or nothing when shown.
    struct AlertCase {
        long duration;
        long sound;
        std::wstring result;
    } alerts[] = {
        {70000, 101, L"Invalid property value"},
        {0, 104, L"Resource with identifier '104' not found"},
        {0, 102, L""}, // the library's own sound resource
    };
    // A 70000 duration is refused with "Invalid property value", sound 104 names no resource, and
    // 102 is found, so only the last case shows an alert window.
    for (const AlertCase& c : alerts) {
        Arguments alert;
        // DisplayAlert takes the host, the text, the duration and the sound id in that order, and
        // returns a text.
        alert.object(&host).text(L"Hello").i4(c.duration).i4(c.sound);
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(alert.call(msg_, L"DisplayAlert", &result), S_OK);
        ASSERT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(result.bstrVal ? result.bstrVal : L""), c.result);
        VariantClear(&result);
        const std::vector<HWND> shown = ThreadWindowsOfClass(popup::kAlertClass);
        // An alert window exists exactly when the result is empty.
        EXPECT_EQ(!shown.empty(), c.result.empty());
        for (HWND window : shown)
            DestroyWindow(window);
    }
}

// The DLL's type library: what a host's object browser or early binding would read.
TEST_F(PopupDll, TypeLibraryInTheDllDescribesTheClassAndItsInterface)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module_, path, MAX_PATH);
    ITypeLib* library = nullptr;
    // REGKIND_NONE reads the type library from the DLL without writing it to the registry.
    ASSERT_EQ(LoadTypeLibEx(path, REGKIND_NONE, &library), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    library->ReleaseTLibAttr(attr);
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"Popup");
    EXPECT_STREQ(help, L"Msgbox Popup ");
    SysFreeString(name);
    SysFreeString(help);

    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(kClsid, &coclass), S_OK);
    TYPEATTR* classAttr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&classAttr), S_OK);
    EXPECT_EQ(classAttr->typekind, TKIND_COCLASS);
    EXPECT_TRUE(classAttr->wTypeFlags & TYPEFLAG_FCANCREATE);
    coclass->ReleaseTypeAttr(classAttr);
    HREFTYPE ref = 0;
    // The coclass's first implemented type is the dispatch interface _DisplayMsg, checked as
    // hidden and dual.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
    ITypeInfo* iface = nullptr;
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, &iface), S_OK);
    ASSERT_EQ(iface->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"_DisplayMsg");
    SysFreeString(name);
    TYPEATTR* ifaceAttr = nullptr;
    ASSERT_EQ(iface->GetTypeAttr(&ifaceAttr), S_OK);
    EXPECT_TRUE(ifaceAttr->wTypeFlags & TYPEFLAG_FHIDDEN);
    EXPECT_TRUE(ifaceAttr->wTypeFlags & TYPEFLAG_FDUAL);

    // The two methods, by name, with their dispatch identifiers and parameters.
    struct Expected {
        const wchar_t* name;
        MEMBERID id;
        int params;
    } methods[] = {{L"popUpBalloon", popup::kDispIdPopUpBalloon, 20}, {L"DisplayAlert", popup::kDispIdDisplayAlert, 5}}; // and the text result
    iface->ReleaseTypeAttr(ifaceAttr);
    // The methods as the interface declares them (the dual interface's vtable view).
    HREFTYPE vtableRef = 0;
    // For a dual interface, index -1 leads from the dispatch view to the interface view, whose
    // functions carry the declared parameter lists and defaults.
    ASSERT_EQ(iface->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef), S_OK);
    ITypeInfo* dispatch = iface;
    ASSERT_EQ(dispatch->GetRefTypeInfo(vtableRef, &iface), S_OK);
    // The dispatch view is released once the interface view has taken its place in iface.
    dispatch->Release();
    ASSERT_EQ(iface->GetTypeAttr(&ifaceAttr), S_OK);
    EXPECT_EQ(ifaceAttr->typekind, TKIND_INTERFACE);
    int found = 0;
    for (UINT i = 0; i < ifaceAttr->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        ASSERT_EQ(iface->GetFuncDesc(i, &f), S_OK);
        BSTR member = nullptr;
        // Each function's name is read by its member id; a missing name simply matches nothing.
        iface->GetDocumentation(f->memid, &member, nullptr, nullptr, nullptr);
        for (const Expected& e : methods) {
            if (member && std::wstring(member) == e.name) {
                ++found;
                EXPECT_EQ(f->memid, e.id);
                EXPECT_EQ(f->cParams, e.params) << e.name;
                if (e.id == popup::kDispIdPopUpBalloon) {
                    // showClose (4) defaults to True, intBoxes (19) to 1; Message is required.
                    const PARAMDESC& showClose = f->lprgelemdescParam[3].paramdesc;
                    ASSERT_TRUE(showClose.wParamFlags & PARAMFLAG_FHASDEFAULT);
                    EXPECT_EQ(showClose.pparamdescex->varDefaultValue.vt, VT_BOOL);
                    EXPECT_EQ(showClose.pparamdescex->varDefaultValue.boolVal, VARIANT_TRUE);
                    const PARAMDESC& boxes = f->lprgelemdescParam[18].paramdesc;
                    ASSERT_TRUE(boxes.wParamFlags & PARAMFLAG_FHASDEFAULT);
                    VARIANT one;
                    VariantInit(&one);
                    // The default may be stored in any numeric type, so it is converted to a long
                    // before comparing with 1.
                    ASSERT_EQ(VariantChangeType(&one, &boxes.pparamdescex->varDefaultValue, 0, VT_I4), S_OK);
                    EXPECT_EQ(one.lVal, 1);
                    EXPECT_FALSE(f->lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FOPT);
                    EXPECT_TRUE(f->lprgelemdescParam[16].paramdesc.wParamFlags & PARAMFLAG_FOPT); // FormX
                }
            }
        }
        SysFreeString(member);
        iface->ReleaseFuncDesc(f);
    }
    // Both methods must be found, each once.
    EXPECT_EQ(found, 2);
    iface->ReleaseTypeAttr(ifaceAttr);
    iface->Release();
    coclass->Release();
    library->Release();
}

// The dual interface: the same balloon through the interface's table as through a call by
// name, the table laid out as the type information that the object hands out describes it.
TEST_F(PopupDll, EarlyBoundCallsBesideLateBoundOnesThroughTheDualInterface)
{
    popup::_DisplayMsg* dual = nullptr;
    ASSERT_EQ(msg_->QueryInterface(popup::IID__DisplayMsg, reinterpret_cast<void**>(&dual)), S_OK);
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    msg_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    dual->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    // Both routes must give the same IUnknown pointer, so the dual interface belongs to the same
    // object.
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();

    // Type information: the dual interface of the library built into the DLL.
    UINT count = 0;
    ASSERT_EQ(dual->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    // Only index 0 exists; index 1 is refused.
    EXPECT_EQ(dual->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    ASSERT_EQ(dual->GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, popup::IID__DisplayMsg));
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);
    // The table's view: the two methods in the slots after IDispatch's seven.
    HREFTYPE ref = 0;
    // The interface view again, whose functions report their table offsets in oVft.
    ASSERT_EQ(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), S_OK);
    ITypeInfo* table = nullptr;
    ASSERT_EQ(info->GetRefTypeInfo(ref, &table), S_OK);
    info->Release();
    struct Slot {
        MEMBERID id;
        int index;
    } slots[] = {{popup::kDispIdPopUpBalloon, 7}, {popup::kDispIdDisplayAlert, 8}};
    for (const Slot& slot : slots) {
        UINT index = 0;
        ITypeInfo2* info2 = nullptr;
        ASSERT_EQ(table->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(&info2)), S_OK);
        ASSERT_EQ(info2->GetFuncIndexOfMemId(slot.id, INVOKE_FUNC, &index), S_OK);
        info2->Release();
        FUNCDESC* f = nullptr;
        ASSERT_EQ(table->GetFuncDesc(index, &f), S_OK);
        // Slot 7 follows IUnknown's three and IDispatch's four entries; the offset is the slot
        // times the pointer size, 56 bytes for popUpBalloon on a 64-bit build.
        EXPECT_EQ(f->oVft, static_cast<SHORT>(slot.index * sizeof(void*))) << slot.id;
        table->ReleaseFuncDesc(f);
    }

    // The same modeless balloon with one button, by name and through the table: each answers
    // the button's caption, and each writes the title shown back.
    for (const bool early : {false, true}) {
        FakeHost host;
        std::wstring titleShown;
        if (early) {
            BSTR message = SysAllocString(L"Early");
            BSTR title = SysAllocString(L"Bound");
            BSTR face = SysAllocString(L"Tahoma");
            BSTR caption1 = SysAllocString(L"Abort");
            // Unused captions are passed as null texts.
            BSTR empty = nullptr;
            BSTR style = SysAllocString(L"Balloon");
            long icon = popup::vbInformation;
            VARIANT_BOOL yes = VARIANT_TRUE, no = VARIANT_FALSE;
            short zero = 0, size = 8, boxes = 1;
            IDispatch* formX = &host;
            // Every argument goes by pointer in the declared order, so the title can be replaced
            // in place.
            ASSERT_EQ(dual->popUpBalloon(&message, &title, &icon, &yes, &zero, &size, &face, &yes, &zero, &zero, &yes,
                                         &caption1, &no, &empty, &no, &empty, &formX, &no, &boxes, &style),
                      S_OK);
            titleShown = title ? title : L"";
            // title now holds the text the library wrote back, and is freed with the others.
            for (BSTR text : {message, title, face, caption1, style})
                SysFreeString(text);
        } else {
            Arguments args = PopupDllModeless(host);
            ASSERT_EQ(args.call(msg_, L"popUpBalloon"), S_OK);
            titleShown = args.textAt(1);
        }
        // Both routes append five spaces to the title shown.
        EXPECT_EQ(titleShown, early ? L"Bound     " : L"Title     ");
        HWND balloon = OnlyBalloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(balloon, popup::kIdCmdOK)));
        Click(balloon, popup::kIdCmdOK);
        EXPECT_FALSE(IsWindow(balloon));
        ASSERT_EQ(host.answers.size(), 1u) << early;
        EXPECT_EQ(host.answers[0].method, L"MsgBack");
        EXPECT_EQ(host.answers[0].text, L"Abort");
    }

    // DisplayAlert through the table, once directly and once as the type information calls
    // it: a duration the timer refuses answers its error text, and nothing is shown.
    FakeHost host;
    IDispatch* formX = &host;
    BSTR text = SysAllocString(L"Hello");
    long duration = 70000, sound = 101;
    BSTR result = nullptr;
    // The direct call through the table returns its text through the last pointer.
    ASSERT_EQ(dual->DisplayAlert(&formX, &text, &duration, &sound, &result), S_OK);
    EXPECT_STREQ(result, L"Invalid property value");
    SysFreeString(result);
    VARIANT args[4];
    // rgvarg holds the four arguments last first: sound at 0, duration at 1, text at 2 and the
    // host at 3.
    args[3].vt = VT_BYREF | VT_DISPATCH;
    args[3].ppdispVal = &formX;
    args[2].vt = VT_BYREF | VT_BSTR;
    args[2].pbstrVal = &text;
    args[1].vt = VT_BYREF | VT_I4;
    args[1].plVal = &duration;
    args[0].vt = VT_BYREF | VT_I4;
    args[0].plVal = &sound;
    DISPPARAMS params{args, nullptr, 4, 0};
    VARIANT answer;
    VariantInit(&answer);
    // ITypeInfo::Invoke calls the method through dual's table, with the arguments matched to the
    // type information.
    ASSERT_EQ(table->Invoke(dual, popup::kDispIdDisplayAlert, DISPATCH_METHOD, &params, &answer, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(answer.vt, VT_BSTR);
    EXPECT_STREQ(answer.bstrVal, L"Invalid property value");
    VariantClear(&answer);
    SysFreeString(text);
    // Neither refused call left an alert window.
    EXPECT_TRUE(ThreadWindowsOfClass(popup::kAlertClass).empty());
    table->Release();
    dual->Release();
}

TEST_F(PopupDll, RegistersPerUserAndUnregisters)
{
    using Fn = HRESULT(WINAPI*)();
    auto reg = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, "DllRegisterServer")));
    auto unreg = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, "DllUnregisterServer")));
    auto canUnload = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, "DllCanUnloadNow")));
    ASSERT_TRUE(reg && unreg && canUnload);
    HKEY key = nullptr;
    // The DisplayMsg this fixture created keeps the library from being unloadable.
    EXPECT_EQ(canUnload(), S_FALSE); // our DisplayMsg is alive
    // Registration writes under HKEY_CURRENT_USER; the server path read back must be the loaded
    // DLL's own path, compared ignoring case.
    ASSERT_EQ(reg(), S_OK);
    const std::wstring server = std::wstring(L"Software\\Classes\\CLSID\\") + popup::kClsidText + L"\\InprocServer32";
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof path;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, server.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size),
              ERROR_SUCCESS);
    wchar_t loaded[MAX_PATH] = {};
    GetModuleFileNameW(module_, loaded, MAX_PATH);
    EXPECT_EQ(lstrcmpiW(path, loaded), 0);
    wchar_t clsid[64] = {};
    size = sizeof clsid;
    // The ProgID Popup.DisplayMsg leads back to the same class id.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\Popup.DisplayMsg\\CLSID", nullptr, RRF_RT_REG_SZ,
                           nullptr, clsid, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(clsid, popup::kClsidText);
    // The type library is registered for this user too, and found by its identifier.
    const std::wstring typeLibPath = std::wstring(L"Software\\Classes\\TypeLib\\") + popup::kLibIdText
                                     + L"\\2.0\\0\\" + (sizeof(void*) == 8 ? L"win64" : L"win32");
    // The type library's entry sits under version 2.0 and locale 0, in win64 or win32 by pointer
    // size, and must also point at the loaded DLL.
    size = sizeof path;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, typeLibPath.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(lstrcmpiW(path, loaded), 0);
    // After unregistering, neither the type library's key nor the ProgID's key can be opened.
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\TypeLib\\") + popup::kLibIdText).c_str(), 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\Popup.DisplayMsg", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

} // namespace
