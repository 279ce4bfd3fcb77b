// The balloon linked into the test program, so that its auto-close runs on a hand-driven
// tick source.
#include "imagebutton/rbbuttons.h"
#include "platform/controls/ticks.h"
#include "popup/balloonbutton.h"
#include "popup/balloonlayout.h"
#include "popup/displaymsg.h"
#include "popup/popupnames.h"
#include "popup/tests/fakehost.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using popuptest::Arguments;
using popuptest::Balloons;
using popuptest::FakeHost;

// Dispatches every message already queued for this thread and returns once the queue is empty, so
// work the balloon posted to itself runs before the next check.
void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
}

TEST(BalloonTimer, AutoCloseAnswersMiscEvAfterItsTimeAndFailuresFallBackToIt)
{
    // One row per argument set: closesAfterMs is the auto-close seconds times 1000, or 10000 when
    // the seconds or the style are refused, and 0 when no ticker should start at all.
    struct Case {
        std::wstring style;
        int icon;
        short autoClose;
        bool showClose;
        unsigned closesAfterMs; // 0: no auto-close
    } cases[] = {
        {L"Balloon", 0, 1, false, 1000},
        {L"Balloon", 64, 32, false, 32000},
        {L"Balloon", 64, 33, false, 33000},      // no longer a failure
        {L"Balloon", 0, 32767, false, 32767000}, // nor is the largest time
        {L"Balloon", 32, 0, true, 0},            // unknown icon: no icon, nothing else changes
        {L"Balloon", 0, -5, false, 10000},       // a bad time: close image and the fallback
        {L"balloon", 0, 0, false, 10000},        // neither style: the same
    };
    IDispatch* msg = popup::NewDisplayMsg();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoClose);
        // A fresh manual source per case, installed for this scope by ScopedTickSource, so
        // runningCount starts at zero and time moves only through advance.
        controls::ManualTickSource ticks;
        controls::ScopedTickSource use(ticks);
        FakeHost host;
        Arguments a;
        // The twenty arguments in popUpBalloon's order: icon at index 2, showClose at 3,
        // auto-close seconds at 4, one "OK" button from the flag at 10, the host at 16, modeless
        // at 17 and the style last.
        a.text(L"Message").text(L"Title").i4(c.icon).flag(c.showClose).i2(c.autoClose).i2(8).text(L"Tahoma");
        a.flag(true).i2(0).i2(0).flag(true).text(L"OK").flag(false).text(L"").flag(false).text(L"");
        a.object(&host).flag(false).i2(1).text(c.style);
        ASSERT_EQ(a.call(msg, L"popUpBalloon"), S_OK);
        const auto list = Balloons();
        ASSERT_EQ(list.size(), 1u);
        HWND balloon = list[0];
        if (c.closesAfterMs == 0) {
            EXPECT_EQ(ticks.runningCount(), 0);
            DestroyWindow(balloon);
            continue;
        }
        // Exactly one ticker runs for the balloon's auto-close.
        ASSERT_EQ(ticks.runningCount(), 1);
        // One millisecond short of the time, the balloon must still be open and the host
        // unanswered.
        ticks.advance(c.closesAfterMs - 1);
        Pump();
        EXPECT_TRUE(IsWindow(balloon));
        EXPECT_TRUE(host.answers.empty());
        // No pump follows: the last millisecond closes the window, stops the ticker and sends
        // "MiscEv" through MsgBack within advance itself.
        ticks.advance(1);
        EXPECT_FALSE(IsWindow(balloon));
        EXPECT_EQ(ticks.runningCount(), 0);
        ASSERT_EQ(host.answers.size(), 1u);
        EXPECT_EQ(host.answers[0].method, L"MsgBack");
        EXPECT_EQ(host.answers[0].text, L"MiscEv");
    }
    msg->Release();
}

TEST(BalloonTimer, AnAnswerStopsTheTimerAndAClosedBalloonLeavesNoTicker)
{
    IDispatch* msg = popup::NewDisplayMsg();
    // One tick source for both rounds, so a ticker left behind by the first round would show in
    // the second round's counts.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    for (bool byButton : {true, false}) {
        FakeHost host;
        Arguments a;
        // Five seconds of auto-close, the close image on, and one button captioned "Join" under
        // the id kIdCmdOK.
        a.text(L"Message").text(L"").i4(0).flag(true).i2(5).i2(8).text(L"Tahoma");
        a.flag(true).i2(0).i2(0).flag(true).text(L"Join").flag(false).text(L"").flag(false).text(L"");
        a.object(&host).flag(false).i2(1).text(L"Balloon");
        ASSERT_EQ(a.call(msg, L"popUpBalloon"), S_OK);
        HWND balloon = Balloons().at(0);
        ASSERT_EQ(ticks.runningCount(), 1);
        if (byButton) {
            HWND ok = GetDlgItem(balloon, popup::kIdCmdOK);
            // Down then up on the button makes a click; the pump then runs whatever the click
            // posted.
            SendMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            Pump();
        } else {
            DestroyWindow(balloon); // the library going away: no answer, no ticker left
        }
        EXPECT_FALSE(IsWindow(balloon));
        EXPECT_EQ(ticks.runningCount(), 0);
        // Moving past the five seconds once the balloon is gone must add no late "MiscEv".
        ticks.advance(5000);
        ASSERT_EQ(host.answers.size(), byButton ? 1u : 0u);
        if (byButton) {
            EXPECT_EQ(host.answers[0].text, L"Join");
        }
    }
    msg->Release();
}

TEST(BalloonClose, TheCloseImageShowsPressedWheneverTheLeftButtonIsHeldOverIt)
{
    IDispatch* msg = popup::NewDisplayMsg();
    controls::ManualTickSource ticks;
    controls::ScopedTickSource use(ticks);
    FakeHost host;
    Arguments a;
    a.text(L"Message").text(L"").i4(0).flag(true).i2(0).i2(8).text(L"Tahoma");
    a.flag(true).i2(0).i2(0).flag(false).text(L"").flag(false).text(L"").flag(false).text(L"");
    a.object(&host).flag(false).i2(1).text(L"Balloon");
    ASSERT_EQ(a.call(msg, L"popUpBalloon"), S_OK);
    HWND balloon = Balloons().at(0);
    RECT client{};
    GetClientRect(balloon, &client);
    // The close image: 18 x 18 pixels at 1.5 widths from the right edge, 24 pixels down.
    const int x = (client.right * 15 - 406 + 135) / 15, y = (360 + 135) / 15;
    // Forces a full repaint before each read, so the pixel shows the state left by the last mouse
    // message.
    const auto faceColour = [&] {
        RedrawWindow(balloon, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(balloon);
        const COLORREF colour = GetPixel(dc, x - 5, y); // inside the ring, off the cross
        ReleaseDC(balloon, dc);
        return colour;
    };
    // Hover and pressed are fixed colours, while the resting face is read from the balloon; it
    // must differ from the hover colour or the steps could not tell them apart.
    const COLORREF normal = faceColour(), hover = RGB(200, 40, 40), pressed = RGB(120, 0, 0);
    ASSERT_NE(normal, hover);
    struct Step {
        WPARAM keys;
        int x, y;
        COLORREF shown;
    } steps[] = {
        {MK_LBUTTON, x, y, pressed}, // in from outside with the button held
        {0, x, y, hover},
        {0, 40, client.bottom - 10, normal}, // over the body
        {0, x, y, hover},
        {MK_LBUTTON, x, y, pressed},
    };
    // Each step is one WM_MOUSEMOVE; the pressed look follows MK_LBUTTON in wParam over the image
    // alone, with no button-down message sent first.
    for (const Step& s : steps) {
        SendMessageW(balloon, WM_MOUSEMOVE, s.keys, MAKELPARAM(s.x, s.y));
        EXPECT_EQ(faceColour(), s.shown) << s.keys << " at " << s.x << "," << s.y;
    }
    // Moving and hovering alone never answer the host.
    EXPECT_TRUE(host.answers.empty());
    DestroyWindow(balloon);
    msg->Release();
}

TEST(BalloonButtons, CaptionsAreNotCutByTheButtonsMargins)
{
    IDispatch* msg = popup::NewDisplayMsg();
    FakeHost host;
    Arguments a;
    a.text(L"Message").text(L"").i4(0).flag(true).i2(0).i2(8).text(L"Tahoma");
    // Button flags false, false, true show all three buttons (OK, Yes and No), captioned "Play",
    // "Yes" and "Copy".
    a.flag(true).i2(0).i2(0).flag(false).text(L"Play").flag(false).text(L"Yes").flag(true).text(L"Copy");
    a.object(&host).flag(false).i2(1).text(L"Balloon");
    ASSERT_EQ(a.call(msg, L"popUpBalloon"), S_OK);
    HWND balloon = Balloons().at(0);
    for (int id : {popup::kIdCmdOK, popup::kIdCmdYes, popup::kIdCmdNo}) {
        auto* button = imagebutton::rbButtons_H::FromWindow(GetDlgItem(balloon, id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(IsWindowVisible(button->hWnd()));
        EXPECT_EQ(button->BackColor(), 0xFFFFFFu);
        EXPECT_EQ(button->Font().name, L"Tahoma");
        // The caption rectangle must hold at least one line of the button's own font, as
        // BalloonButtonTextHeight measures it.
        const int lineHeight = popup::BalloonButtonTextHeight(*button);
        ASSERT_GT(lineHeight, 0);
        const RECT caption = button->state().captionRect;
        EXPECT_GE(caption.bottom - caption.top, lineHeight) << id; // descenders included
        RECT client{};
        GetClientRect(button->hWnd(), &client);
        // 57 pixels is the 855-twip button width at 15 twips per pixel.
        EXPECT_EQ(client.right, 57);
    }
    DestroyWindow(balloon);
    msg->Release();
}

} // namespace
