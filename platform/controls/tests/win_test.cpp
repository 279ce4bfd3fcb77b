/*
 * Tests the window-system pieces against the real system: a timer ticking through the thread's
 * message loop, message boxes recorded instead of shown, and colour and font conversion.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/controls/gdi.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/ticks.h"

using namespace controls;

TEST(ControlsWindowTimers, TickThroughTheMessageLoop)
{
    // A message-only window owns the timer, and 237 gives it a fixed timer id.
    HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int fired = 0;
    auto ticker = WindowTimerTicks().create([&] { ++fired; }, {window, 237});
    ticker->start(10);
    EXPECT_TRUE(ticker->running());
    // Messages are pumped until two ticks arrive or 5 seconds pass. GetMessageW returning 0 or -1
    // ends the loop.
    const DWORD until = GetTickCount() + 5000;
    MSG msg;
    while (fired < 2 && GetTickCount() < until) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        DispatchMessageW(&msg);
    }
    EXPECT_GE(fired, 2);
    ticker->stop();
    EXPECT_FALSE(ticker->running());
    ticker.reset();
    DestroyWindow(window);
}

TEST(ControlsMessageBoxes, RecordedInsteadOfShown)
{
    // While the recorder exists, the test expects ShowMessageBox to return IDCANCEL and to log the
    // text and flags rather than show a box.
    RecordedMessageBoxes boxes(IDCANCEL);
    EXPECT_EQ(ShowMessageBox(nullptr, L"text", L"title", MB_ICONINFORMATION), IDCANCEL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"text");
    EXPECT_EQ(boxes.shown[0].flags, static_cast<unsigned>(MB_ICONINFORMATION));
}

TEST(ControlsGdi, ColoursAndFonts)
{
    // A colour with the top bit set resolves to the system colour, while a plain value passes
    // through unchanged.
    EXPECT_EQ(ResolveColour(0x80000012u), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(ResolveColour(0x00400000u), static_cast<COLORREF>(0x400000));
    // The 40-character face name is longer than LF_FACESIZE allows, so MakeLogFont must cut it to
    // LF_FACESIZE - 1 characters and terminate it.
    FontDesc font{std::wstring(40, L'a'), 8.25, 700, true};
    LOGFONTW lf = MakeLogFont(font, 96);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfFaceName[LF_FACESIZE - 1], 0);
    EXPECT_EQ(wcslen(lf.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
    HFONT f = CreateFontFor(FontDesc{L"Tahoma", 9}, 96);
    EXPECT_NE(f, nullptr);
    DeleteObject(f);
}
