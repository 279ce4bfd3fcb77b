// The sliding alert linked into the test program: DisplayAlert called by name on the
// component, its timer on a hand-driven tick source, its slide steps counted by a wait of
// the test's own and its sounds recorded instead of played (Xvfb has no sound device).
#include "platform/controls/ticks.h"
#include "popup/alertlogic.h"
#include "popup/displaymsg.h"
#include "popup/frmchimestyle.h"
#include "popup/globals.h"
#include "popup/popupnames.h"
#include "popup/tests/fakehost.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using popup::frmChimeStyle;
using popuptest::Arguments;
using popuptest::FakeHost;

// Dispatches everything queued for this thread without waiting, so the effects of messages posted
// during a call are visible to the next check.
void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int g_steps = 0;
// Installed as the slide wait, so every call counts as one slide step; it pumps messages so the
// window keeps working while it slides.
bool CountingWait()
{
    ++g_steps;
    Pump();
    return true;
}

// Keeps a copy of every image it is given, so a test can compare the bytes with the resource; stop
// calls are only counted.
class RecordedSounds final : public popup::SoundOutput {
public:
    std::vector<std::vector<uint8_t>> played;
    int stops = 0;
    void play(const std::vector<uint8_t>& wave) override { played.push_back(wave); }
    void stop() override { ++stops; }
};

BOOL CALLBACK CollectAlert(HWND hwnd, LPARAM list)
{
    // Keeps only the windows that FromWindow recognises as alerts; returning TRUE lets the
    // enumeration go on through every window of the thread.
    if (frmChimeStyle::FromWindow(hwnd))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Alerts()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), CollectAlert, reinterpret_cast<LPARAM>(&found));
    return found;
}

class Alert : public ::testing::Test {
protected:
    // The slot counter and the step count are globals that keep their values between tests, so
    // both start again from 0 here.
    void SetUp() override
    {
        popup::AlertSlot() = 0;
        g_steps = 0;
    }
    void TearDown() override
    {
        // Leftover alerts are destroyed before the component is released.
        for (HWND a : Alerts())
            DestroyWindow(a);
        msg_->Release();
    }
    // DisplayAlert by name; returns its text.
    std::wstring Display(const std::wstring& text, long duration, long sound = 101)
    {
        Arguments a;
        // The arguments go in order: the host, the text, the duration and the sound id. The
        // default 101 is one of the resources checked by the sound test.
        a.object(&host).text(text).i4(duration).i4(sound);
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(a.call(msg_, L"DisplayAlert", &result), S_OK);
        // A refusal comes back as error text, and a value that is not text becomes a marker that
        // no expected string will match.
        std::wstring answer = result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"<not text>";
        VariantClear(&result);
        return answer;
    }
    // The alert shown last (the one holding the latest slot).
    frmChimeStyle* Newest()
    {
        frmChimeStyle* newest = nullptr;
        for (HWND a : Alerts())
            if (frmChimeStyle* alert = frmChimeStyle::FromWindow(a); alert->slot() == popup::AlertSlot())
                newest = alert;
        return newest;
    }
    static void ClickAt(HWND window, const RECT& r)
    {
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    // Members are built in the order they are declared, so ticks and sounds exist before the
    // scoped installers that refer to them. They are destroyed in reverse order, so the installers
    // put back the previous tick source, slide wait and sound output first.
    controls::ManualTickSource ticks;
    controls::ScopedTickSource useTicks{ticks};
    popup::ScopedSlideWait useWait{CountingWait};
    RecordedSounds sounds;
    popup::ScopedSoundOutput useSounds{sounds};
    FakeHost host;
    IDispatch* msg_ = popup::NewDisplayMsg();
};

TEST_F(Alert, SlotsGoRoundAndTheLatestAlertClosingStartsThemAgain)
{
    std::vector<int> slots;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Display(L"Alert", 0), L"");
        slots.push_back(popup::AlertSlot());
    }
    // The counter wraps after 4, so the fifth alert gets slot 1 again.
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(Alerts().size(), 5u);
    for (HWND a : Alerts())
        DestroyWindow(a);

    // Three alerts; the third closes by its close image: the next takes slot 1. If the
    // first closes instead, the next takes slot 4.
    for (int closing : {2, 0}) {
        SCOPED_TRACE(closing);
        for (HWND a : Alerts())
            DestroyWindow(a);
        // The previous round left the counter at 3 or 4, so it is reset before slots 1 to 3 are
        // handed out again.
        popup::AlertSlot() = 0;
        std::vector<HWND> shown;
        for (int i = 0; i < 3; ++i) {
            Display(L"Alert", 0);
            shown.push_back(Newest()->hwnd());
        }
        ClickAt(shown[closing], frmChimeStyle::CloseImageRect());
        EXPECT_FALSE(IsWindow(shown[closing])); // no timer runs, so it goes at once
        Display(L"Alert", 0);
        EXPECT_EQ(popup::AlertSlot(), closing == 2 ? 1 : 4);
    }
    EXPECT_TRUE(host.answers.empty());
}

TEST_F(Alert, WithoutADurationOkShowsAndAnswersAndNoTimerRuns)
{
    ASSERT_EQ(Display(L"Rock & roll", 0), L"");
    frmChimeStyle* alert = Newest();
    ASSERT_NE(alert, nullptr);
    HWND window = alert->hwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    HWND ok = GetDlgItem(window, popup::kIdCmdOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(IsWindowVisible(ok));
    EXPECT_EQ(ticks.runningCount(), 0);
    EXPECT_EQ(g_steps, 170); // slid in fully before DisplayAlert returned
    // The slid-in height is the body's height plus 90 twips.
    EXPECT_EQ(alert->rect().height, popup::kAlertBodyHeight + 90);

    // The message answers and the alert stays.
    ClickAt(window, frmChimeStyle::MessageRect());
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].text, popup::kAlertMessageAnswer);
    EXPECT_TRUE(IsWindowVisible(window));

    SendMessageW(ok, BM_CLICK, 0, 0);
    Pump();
    ASSERT_EQ(host.answers.size(), 2u);
    EXPECT_EQ(host.answers[1].method, L"MsgBack");
    EXPECT_EQ(host.answers[1].text, L"User Clicked Ok On Chime Style Popup");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(popup::AlertSlot(), 0);
}

TEST_F(Alert, ADurationSlidesOutAfterItsTimeAndUnloadsWithoutAnswer)
{
    ASSERT_EQ(Display(L"Three seconds", 3000), L"");
    frmChimeStyle* alert = Newest();
    ASSERT_NE(alert, nullptr);
    HWND window = alert->hwnd();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, popup::kIdCmdOK)));
    ASSERT_TRUE(alert->timerRunning());
    const int bottom = alert->rect().bottom();

    g_steps = 0;
    // At 2999 ms nothing has happened yet; the one extra millisecond fires the timer, which slides
    // the alert out from 1785 to 120 twips, (1785 - 120) / 5 = 333 steps, and then closes it.
    ticks.advance(2999);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(g_steps, 0);
    ticks.advance(1);
    EXPECT_EQ(g_steps, 333); // 5-twip steps down to 120 twips
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(popup::AlertSlot(), 0);
    EXPECT_EQ(ticks.runningCount(), 0);
    EXPECT_TRUE(host.answers.empty());
    EXPECT_GT(bottom, 0);
}

TEST_F(Alert, AHiddenAlertWithARunningTimerStillSlidesOut)
{
    Display(L"Hide me", 500);
    HWND window = Newest()->hwnd();
    // With a timer running, the close image only hides the alert, and the timer still ends it
    // later.
    ClickAt(window, frmChimeStyle::CloseImageRect());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    ticks.advance(500);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Alert, RefusedDurationOrSoundLeavesNoWindowAndStillTakesASlot)
{
    struct Case {
        long duration;
        long sound;
        std::wstring error;
    } cases[] = {
        {70000, 101, L"Invalid property value"},
        {-1, 101, L"Invalid property value"},
        {0, 104, L"Resource with identifier '104' not found"},
        {3000, 0, L"Resource with identifier '0' not found"},
    };
    int slot = 0;
    // Each refusal returns text instead of an empty string, yet the counter still moves on, giving
    // slots 1 to 4 across the four cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(Display(L"Refused", c.duration, c.sound), c.error);
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(popup::AlertSlot(), ++slot);
    }
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(ticks.runningCount(), 0);
}

TEST_F(Alert, SlidInAlertsEndAtTheirSlotsBottomEdge)
{
    // Positions are in twips, 15 to each pixel on this display.
    const int screenBottom = 15 * GetSystemMetrics(SM_CYFULLSCREEN);
    for (int slot = 1; slot <= 2; ++slot) {
        SCOPED_TRACE(slot);
        Display(L"Stacked", 0);
        frmChimeStyle* alert = Newest();
        RECT outer{}, client{};
        GetWindowRect(alert->hwnd(), &outer);
        GetClientRect(alert->hwnd(), &client);
        // The full height is the body plus the window's non-client height, converted to twips.
        // Each slot's bottom edge sits one full height above the slot before it, starting 290
        // twips below the bottom of the full-screen client area.
        const int full = popup::kAlertBodyHeight + ((outer.bottom - outer.top) - client.bottom) * 15;
        const int expected = screenBottom + 290 - full * (slot - 1);
        EXPECT_EQ(alert->rect().bottom(), expected);
        EXPECT_NEAR(outer.bottom, expected / 15.0, 0.5);
        EXPECT_EQ(client.right, popup::kAlertBodyWidth / 15);
        EXPECT_EQ(client.bottom, popup::kAlertBodyHeight / 15);
        // The right edge is 200 twips in from the screen's width, rounded to the nearest pixel.
        EXPECT_EQ(outer.right, std::lround((15.0 * GetSystemMetrics(SM_CXFULLSCREEN) - 200) / 15));
    }
}

TEST_F(Alert, HoverUnderlinesTheMessageAndLightsTheCloseImage)
{
    Display(L"Hover", 0);
    frmChimeStyle* alert = Newest();
    HWND window = alert->hwnd();
    const auto moveTo = [window](const RECT& r) {
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
    const RECT body{0, 100, 4, 104};
    EXPECT_FALSE(alert->messageUnderlined());
    // The message keeps its first colour until it has been underlined once; moving away after that
    // gives a third colour instead of bringing the first one back.
    EXPECT_EQ(alert->messageColour(), 0xE0E0E0u);
    moveTo(body); // nothing underlined yet: the colour stays
    EXPECT_EQ(alert->messageColour(), 0xE0E0E0u);
    moveTo(frmChimeStyle::MessageRect());
    EXPECT_TRUE(alert->messageUnderlined());
    EXPECT_EQ(alert->messageColour(), 0xFFFFC0u);
    moveTo(body);
    EXPECT_FALSE(alert->messageUnderlined());
    EXPECT_EQ(alert->messageColour(), 0xC0C0FFu);
    moveTo(frmChimeStyle::CloseImageRect());
    EXPECT_TRUE(alert->closeImageHovered());
    moveTo(body);
    EXPECT_FALSE(alert->closeImageHovered());
}

// Format and length of a RIFF WAVE image: PCM, channels, rate, bits and seconds.
struct WaveFacts {
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
};
// Walks the RIFF chunks from byte 12. Each chunk has a four-character id and a little-endian size,
// and an odd size is followed by one padding byte. The data chunk is only measured when a format
// chunk came before it.
WaveFacts Read(const std::vector<uint8_t>& w)
{
    WaveFacts f;
    if (w.size() < 12 || std::memcmp(w.data(), "RIFF", 4) != 0 || std::memcmp(w.data() + 8, "WAVE", 4) != 0)
        return f;
    const auto u16 = [&](size_t at) { return w[at] | w[at + 1] << 8; };
    const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    for (size_t at = 12; at + 8 <= w.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&w[at], "fmt ", 4) == 0) {
            f.format = u16(at + 8);
            f.channels = u16(at + 10);
            f.rate = static_cast<int>(u32(at + 12));
            f.bits = u16(at + 22);
        } else if (std::memcmp(&w[at], "data", 4) == 0 && f.rate && f.channels && f.bits) {
            // Seconds are the data bytes divided by the bytes per second. At 22050 Hz, mono and 8
            // bits that is 22050 bytes a second, so 9702 bytes give 0.44 s.
            f.seconds = static_cast<double>(size) / (f.rate * f.channels * f.bits / 8);
        }
        at += 8 + size + (size & 1);
    }
    return f;
}

TEST_F(Alert, EachSoundPlaysItsResourceAndTheResourcesAreTheStatedWaves)
{
    struct Case {
        long id;
        double seconds;
    } cases[] = {{101, 0.44}, {102, 0.63}, {103, 1.40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<uint8_t> wave;
        ASSERT_TRUE(popup::LoadSoundResource(c.id, wave));
        const WaveFacts f = Read(wave);
        EXPECT_EQ(f.format, 1);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.rate, 22050);
        EXPECT_EQ(f.bits, 8);
        // The tolerance is one sample at 22050 Hz.
        EXPECT_NEAR(f.seconds, c.seconds, 1.0 / 22050);

        ASSERT_EQ(Display(L"Sound", 0, c.id), L"");
        ASSERT_FALSE(sounds.played.empty());
        EXPECT_EQ(sounds.played.back(), wave);
    }
    EXPECT_EQ(sounds.played.size(), 3u);
    popup::StopResSound();
    // The three plays called stop zero times, and StopResSound calls it once.
    EXPECT_EQ(sounds.stops, 1);
}

} // namespace
