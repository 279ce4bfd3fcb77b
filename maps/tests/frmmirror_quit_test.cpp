// Leaving the program in the middle of a download: a real WM_QUIT reaches the mirror
// window's transfer. Its own test program, since a wait that took the quit makes every
// later wait of the process report that the program is closing.
#include "maps/frmmirror.h"

#include "core/forms.h"
#include "core/listfiles.h"
#include "core/msgwait.h"
#include "lab/mirror.h"
#include "lab/zipwriter.h"
#include "maps/mirrorlogic.h"
#include "maps/tests/mirror_lab.h"
#include "testsupport/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace text = maps::mirrortext;

// A host that hands the window the test's own folders and keeps nothing but toasts. Every other
// prompt does nothing, so the cancellation toast checked at the end is the only word from the
// window that is recorded.
struct QuietHost : maps::MirrorHost {
    std::wstring program, game;
    std::vector<std::wstring> toasts;
    std::wstring programFolder() override { return program; }
    std::wstring gameFolder() override { return game; }
    std::wstring serverMapName() override { return L"[...]"; }
    void CheckMapInstalled(const std::wstring&) override {}
    void ShowPopup(const std::wstring&, const std::wstring&) override {}
    void ShowPopMsg(const std::wstring& message) override { toasts.push_back(message); }
    void OpenWebSite(const std::wstring&, HWND) override {}
    std::wstring InputBox(const std::wstring&, const std::wstring&, const std::wstring&, HWND) override { return {}; }
};

// Set only while ListIndex runs and cleared right after it, so a tick that arrives later finds it
// empty and does nothing.
std::function<void()> g_tick;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_tick)
        g_tick();
}

TEST(MirrorWindowQuit, LeavingTheProgramMidTransferUnwindsAndLeavesTheQuit)
{
    mapstest::UseDeadProxy();
    testsupport::ScratchFolder scratch;
    QuietHost host;
    host.program = scratch.path() + L"program";
    host.game = scratch.path() + L"game";
    std::filesystem::create_directories(host.game + L"\\maps");
    std::filesystem::create_directories(host.program);
    lab::ZipEntrySpec entry;
    entry.name = "ctf1.map";
    entry.data = lab::MapLikeBytes(300000, 3);
    entry.method = 0;
    const std::string zip = lab::BuildZip({entry});
    mapstest::MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip rate=30000\n",
                            {{L"index.html", lab::PreformattedIndex({{"ctf1.zip", 4000}})}, {L"ctf1.zip", zip}});
    maps::frmMirror mirror(host);
    mirror.Show();
    mirror.AddItem(lab.url(L"/maps/"));
    mirror.lblMap(L"ctf1");
    // Real waits: the message line holds the search 8 s before the transfer starts.
    bool quitPosted = false;
    // Fires from the thread timer inside the window's own message waits. It posts the quit once,
    // on the first tick where the window is loaded and the bytes label has left its reset text,
    // that is, once the transfer has begun.
    g_tick = [&] {
        if (!quitPosted && mirror.loaded() && mirror.text(maps::frmMirror::Label::Bytes) != text::kNoBytes) {
            quitPosted = true;
            // The main window's unload: every other window goes, then the quit.
            core::UnloadAllForms2();
            PostQuitMessage(7);
        }
    };
    // A timer with no window is delivered only when this thread dispatches messages. Its ticks
    // therefore come from the waits running inside ListIndex below, roughly every 20 ms.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, OnTimer);
    const ULONGLONG start = GetTickCount64();
    // Returns only after the window's calls have unwound from the quit; the timer is killed and
    // the hook cleared before anything is checked.
    mirror.ListIndex(0);
    KillTimer(nullptr, timer);
    g_tick = nullptr;

    EXPECT_TRUE(quitPosted);
    // An upper bound, so a wait that kept going after the quit fails the case instead of stalling
    // the run.
    EXPECT_LT(GetTickCount64() - start, 60000u);
    // Once a wait has taken the quit, the process stays in the closing state, which is why this
    // case has a test program of its own.
    EXPECT_TRUE(core::IsProgramClosing());
    MSG quit{};
    // The quit must still be queued for the program's own loop. The exit code 7 shows that it is
    // the one posted above and not some other quit.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "left for the program's own loop";
    EXPECT_EQ(quit.wParam, 7u);
    EXPECT_FALSE(mirror.loaded());
    EXPECT_EQ(mirror.runningCalls(), 0);
    EXPECT_EQ(host.toasts, (std::vector<std::wstring>{text::kCancelledToast}));
    const std::wstring partial = host.program + L"\\temp\\ctf1.zip";
    // The transfer was cut short, so the temp archive holds fewer bytes than the full zip.
    EXPECT_LT(testsupport::ReadFileBytes(partial).size(), zip.size());
    // With a share mode of 0 this open succeeds only while no other handle to the file is open.
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "the partial archive is closed";
    CloseHandle(file);
    // Nothing was unzipped into the game's maps folder.
    EXPECT_FALSE(std::filesystem::exists(host.game + L"\\maps\\ctf1.map"));
}

} // namespace
