// The browser program started as a user starts it, from a folder of its own: the splash,
// the files of a first start, a second copy, closing. One copy runs per user session, so
// these tests take turns on a lock of their own and each waits for its copies to end.
#include "app/frmMain.h"
#include "app/instance.h"
#include "base/error.h"
#include "core/listfiles.h"
#include "core/programname.h"
#include "core/registry.h"
#include "core/settings.h"
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace {

// Default limit for WaitFor, 30 s, enough for the splash's several seconds plus a full start.
constexpr unsigned kStartMs = 30000;
// Copied with its two DLLs into each test's folder and started from there, so each copy writes its
// list files beside itself.
constexpr wchar_t kProgram[] = L"torvanex_probe.exe";

// Top-level windows of one process, with their class, caption and visibility.
struct TopWindow {
    HWND window;
    std::wstring className, caption;
    bool visible;
};

// Carries the process id and the output vector through EnumWindows' single LPARAM.
struct Search {
    DWORD process;
    std::vector<TopWindow>* found;
};

// Windows of other processes are skipped. TRUE is always returned, so enumeration continues
// through every top-level window. Class names and captions longer than the buffers are cut.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process)
        return TRUE;
    wchar_t name[128] = {}, caption[256] = {};
    GetClassNameW(window, name, 128);
    GetWindowTextW(window, caption, 256);
    search->found->push_back({window, name, caption, IsWindowVisible(window) != FALSE});
    return TRUE;
}

std::vector<TopWindow> WindowsOf(DWORD process)
{
    std::vector<TopWindow> found;
    Search search{process, &found};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return found;
}

struct ChildSearch {
    std::wstring text;
    std::vector<HWND> found;
};

// A control's text as the control gives it (another process's edit boxes keep theirs).
BOOL CALLBACK FindChildText(HWND window, LPARAM data)
{
    // The timeout with SMTO_ABORTIFHUNG keeps a hung copy from stalling the test for more than 2
    // s. The zeroed buffer means a failed call compares as empty text.
    auto* search = reinterpret_cast<ChildSearch*>(data);
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    if (search->text == text)
        search->found.push_back(window);
    return TRUE;
}

// EnumChildWindows visits nested children too, so boxes inside panels are found.
std::vector<HWND> ChildrenWithText(HWND parent, const std::wstring& text)
{
    ChildSearch search{text, {}};
    EnumChildWindows(parent, FindChildText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Every value below a key, "subkey\name=data".
void ReadTree(HKEY parent, const std::wstring& path, std::map<std::wstring, std::wstring>& values)
{
    // A key that cannot be opened adds nothing, so a missing root gives an empty map.
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        BYTE data[4096];
        DWORD nameLength = 256, size = sizeof(data), type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        // The data is taken as wide chars, size/2 of them, including any terminating zero; before
        // and after snapshots are read the same way, so they compare equal when unchanged.
        values[path + L"\\" + name] = std::wstring(reinterpret_cast<wchar_t*>(data), size / sizeof(wchar_t));
    }
    // Subkey names are gathered and the key closed before recursing, so only one handle is open at
    // a time; each level is reopened by its full path from `parent`.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys)
        ReadTree(parent, path + L"\\" + subkey, values);
}

// Every file of a folder with its bytes.
std::map<std::wstring, std::string> ReadFolder(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    WIN32_FIND_DATAW data;
    // `folder` must end with a separator, since "*" and the file names are appended directly.
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Subfolders are skipped, not descended into.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[data.cFileName] = testsupport::ReadFileBytes(folder + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

void WriteText(const std::wstring& path, const std::string& text)
{
    // ASSERT_NE returns from this helper only, so a failed open writes nothing and the test
    // continues.
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

// One copy of the program, started from the test's folder.
class Copy {
public:
    // The program path is quoted so a folder with spaces works, and the working directory is the
    // folder. The thread handle is closed at once. The process handle is kept until destruction. A
    // failed start leaves both members zero, which started() reports.
    explicit Copy(const std::wstring& folder, const std::wstring& arguments = L"")
    {
        STARTUPINFOW startup{sizeof(startup)};
        std::wstring command = L"\"" + folder + kProgram + L"\"";
        if (!arguments.empty())
            command += L" " + arguments;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                           &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
            id_ = info.dwProcessId;
        }
    }
    ~Copy()
    {
        // A copy still running when the test ends is terminated with 99 and given 5 s to exit, so
        // it does not hold the single-copy lock into the next test.
        if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, 5000);
        }
        if (process_)
            CloseHandle(process_);
    }
    // Not copyable, since two owners would both close the one process handle.
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    // A zero timeout only polls; it never waits.
    bool running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    bool ended(unsigned milliseconds) const { return process_ && WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0; }
    std::vector<TopWindow> windows() const { return WindowsOf(id_); }
    // The shown main window, if any.
    HWND mainWindow() const
    {
        // The main window is matched by class name and must be visible; a hidden one counts as
        // absent.
        for (const TopWindow& w : windows())
            if (w.className == L"TorvaneXMain" && w.visible)
                return w.window;
        return nullptr;
    }
    // The shown toast, if any.
    HWND toast() const
    {
        for (const TopWindow& w : windows())
            if (w.className == L"frmPopMsg" && w.visible)
                return w.window;
        return nullptr;
    }
    // The splash is matched by the start of its caption rather than its class.
    bool splashShown() const { return splash() != nullptr; }
    // The shown splash, if any.
    HWND splash() const
    {
        for (const TopWindow& w : windows())
            if (w.visible && w.caption.rfind(L"Pellow's Torvane  X- Version ", 0) == 0)
                return w.window;
        return nullptr;
    }

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// The text a toast shows (its body's text).
std::wstring ToastText(HWND toast)
{
    // Texts of the toast's direct children are joined in z-order; grandchildren are not read.
    std::wstring text;
    for (HWND child = GetWindow(toast, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[256] = {};
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &copied);
        text += buffer;
    }
    return text;
}

// Polls every 25 ms until `done` holds; false after `milliseconds`.
bool WaitFor(const std::function<bool()>& done, unsigned milliseconds = kStartMs)
{
    // GetTickCount64 does not wrap. `done` is checked before the deadline, so a condition already
    // true returns true even with 0 ms.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(25);
    }
    return true;
}

// Whether `upper` lies above `lower` in the windows' order on the screen.
bool Above(HWND upper, HWND lower)
{
    // Walks from `lower` toward the top of the z-order; both windows must be top-level siblings
    // for the walk to meet `upper`.
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == upper)
            return true;
    return false;
}

// How opaque a layered window is drawn (0 unseen, 255 whole).
int Opacity(HWND window)
{
    BYTE alpha = 255;
    DWORD flags = 0;
    // A window without LWA_ALPHA, or one for which the call fails, such as a non-layered window,
    // counts as fully opaque.
    if (GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
        return alpha;
    return 255;
}

class Program : public testing::Test {
protected:
    void SetUp() override
    {
        // A named mutex derived from the program's single-copy lock serialises test processes. The
        // wait allows 2 minutes, and WAIT_ABANDONED still grants ownership when an earlier test
        // process died holding it.
        turn_ = CreateMutexW(nullptr, FALSE, (std::wstring(app::kInstanceLockName) + L".tests").c_str());
        ASSERT_NE(turn_, nullptr);
        const DWORD waited = WaitForSingleObject(turn_, 120000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        haveTurn_ = true;
        // Each test works under a "\run" key below the settings root, deleted before and after, so
        // copies never meet an earlier test's settings.
        root_ = core::SettingsRoot() + L"\\run";
        RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
        // Set in this process; CreateProcessW with a null environment passes a copy to every Copy,
        // which needs it to start.
        SetEnvironmentVariableW(L"TORVANEX_TEST_SETTINGS_ROOT", root_.c_str());
        for (const wchar_t* file : {kProgram, L"Pinboard.dll", L"docklet.dll"})
            ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + file).c_str(), folder.file(file).c_str(), FALSE))
                << "copy " << static_cast<const void*>(file);
    }
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
        if (haveTurn_)
            ReleaseMutex(turn_);
        if (turn_)
            CloseHandle(turn_);
    }

    // The REG_SZ size includes the terminating zero: (size + 1) × 2 bytes, so "1" is written as 4
    // bytes.
    void setParameter(const wchar_t* name, const std::wstring& value)
    {
        const std::wstring key = root_ + L"\\brimlow\\TorvaneX\\Settings\\Parameters";
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    void setSetting(const wchar_t* name, const std::wstring& value)
    {
        const std::wstring key = root_ + L"\\brimlow\\TorvaneX\\Settings";
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    // What a creator of the program writes, for comparison.
    std::string defaultContent(void (*create)(const std::wstring&))
    {
        // Runs the program's own creator into the `other` folder, so expected content comes from
        // the same functions rather than a literal.
        const std::wstring path = other.file(L"made.ini");
        create(path);
        return testsupport::ReadFileBytes(path);
    }
    std::map<std::wstring, std::string> files() { return ReadFolder(folder.path()); }
    // The halo:// handler's command as the copies registered it, below this test's root
    // (never in the classes every program of the Wine prefix shares).
    std::wstring handlerCommand()
    {
        // Until a copy registers the handler this yields core::kNotFound, which the second-copy
        // test waits past.
        return core::RegGetString(HKEY_CURRENT_USER, root_ + L"\\Classes\\halo\\shell\\open\\command", L"");
    }
    std::map<std::wstring, std::wstring> settings()
    {
        std::map<std::wstring, std::wstring> values;
        ReadTree(HKEY_CURRENT_USER, root_, values);
        return values;
    }

    // `folder` holds the copies and their files; `other` holds comparison files and serves as a
    // game folder.
    testsupport::ScratchFolder folder, other;
    std::wstring root_;
    HANDLE turn_ = nullptr;
    // ReleaseMutex only after a successful wait; if SetUp's ASSERT failed first, the mutex was
    // never owned.
    bool haveTurn_ = false;
};

} // namespace

// A first start must show the splash for 4 to 8 s, then the main window. With no game folder set,
// two boxes show the not-found marker. The four list files must equal what the creators write, and
// no servers.ini appears.
TEST_F(Program, FirstStartShowsTheSplashThenTheSettingsViewAndWritesTheListFiles)
{
    Copy copy(folder.path());
    ASSERT_TRUE(copy.started());
    ASSERT_TRUE(WaitFor([&] { return copy.splashShown(); }));
    // Timing starts when the splash is first seen, so the measure runs up to one poll short of its
    // real life.
    const ULONGLONG splashFrom = GetTickCount64();
    ASSERT_TRUE(WaitFor([&] { return !copy.splashShown(); }));
    const ULONGLONG splashFor = GetTickCount64() - splashFrom;
    EXPECT_GE(splashFor, 4000u);
    EXPECT_LE(splashFor, 8000u);
    ASSERT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));

    // No game folder: the settings view is open, its folder and channel boxes showing the
    // marker.
    const std::vector<HWND> marked = ChildrenWithText(copy.mainWindow(), core::kNotFound);
    ASSERT_EQ(marked.size(), 2u);
    for (HWND box : marked)
        EXPECT_TRUE(IsWindowVisible(box));

    const auto made = files();
    EXPECT_EQ(made.at(L"favorites.ini"), defaultContent([](const std::wstring& p) { core::CreateFavoritesIni(p); }));
    EXPECT_EQ(made.at(L"buddies.ini"), defaultContent([](const std::wstring& p) { core::CreateBuddiesIni(p); }));
    EXPECT_EQ(made.at(L"mirrors.ini"), defaultContent([](const std::wstring& p) { core::CreateMirrorsIni(p, true); }));
    EXPECT_EQ(made.at(L"settings.ini"), defaultContent([](const std::wstring& p) { core::CreateSettingsIni(p); }));
    EXPECT_EQ(made.count(L"servers.ini"), 0u);

    PostMessageW(copy.mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(copy.ended(10000));
}

TEST_F(Program, DisabledSplashNeverExists)
{
    // A value of "1" turns the splash off. Any top-level window whose caption starts with the
    // splash's prefix, shown or hidden, counts as seen until the main window appears.
    setParameter(core::setting::splash, L"1");
    Copy copy(folder.path());
    ASSERT_TRUE(copy.started());
    bool splashSeen = false;
    ASSERT_TRUE(WaitFor([&] {
        for (const TopWindow& w : copy.windows())
            if (w.caption.rfind(L"Pellow's Torvane  X- ", 0) == 0)
                splashSeen = true;
        return copy.mainWindow() != nullptr;
    }));
    EXPECT_FALSE(splashSeen);
    PostMessageW(copy.mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(copy.ended(10000));
}

TEST_F(Program, SecondCopyShowsItsNoticeAndEndsTouchingNothing)
{
    setParameter(core::setting::splash, L"1");
    Copy first(folder.path());
    // The first copy's main window must appear, and then its handler registration, the last step
    // of its start. Only after both are the files and settings snapshotted, so the first copy's
    // own writes are not mistaken for the second's.
    ASSERT_TRUE(WaitFor([&] { return first.mainWindow() != nullptr; }));
    // The last step of its start: the halo:// handler's registration (its first start here).
    ASSERT_TRUE(WaitFor([&] { return handlerCommand() != core::kNotFound; }));
    HWND firstWindow = first.mainWindow();
    const auto filesBefore = files();
    const auto settingsBefore = settings();

    Copy second(folder.path());
    ASSERT_TRUE(second.started());
    // Its toast: a shown window of the second copy, for about three seconds.
    ASSERT_TRUE(WaitFor([&] {
        for (const TopWindow& w : second.windows())
            if (w.visible)
                return true;
        return false;
    }));
    const ULONGLONG shownFrom = GetTickCount64();
    EXPECT_TRUE(second.ended(12000));
    const ULONGLONG lived = GetTickCount64() - shownFrom;
    EXPECT_GE(lived, 2500u);
    EXPECT_TRUE(second.windows().empty());

    EXPECT_EQ(files(), filesBefore);
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.mainWindow(), firstWindow);
    PostMessageW(firstWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(first.ended(10000));
}

// Three starts: with splash, without, and without splash or game folder. Each has an unreadable
// favorites.ini. The notice must be drawn above the main window and stay above it until faded. The
// flags remember what the polls saw, for the failure message.
TEST_F(Program, TheNoticeOfAnUnreadableListShowsAboveTheOpenedMainWindow)
{
    struct Case {
        const char* name;
        bool splash;
        bool gameFolder; // without one a toast asks for it while the window loads
    } cases[] = {{"splash", true, true}, {"no splash", false, true}, {"no splash, no game folder", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each pass so one case's splash or game-folder setting does not carry into the
        // next.
        RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
        if (!c.splash)
            setParameter(core::setting::splash, L"1");
        if (c.gameFolder)
            setSetting(core::setting::InitDir, other.path().substr(0, other.path().size() - 1));
        // A count beyond its sections: favorites.ini cannot be read whole.
        WriteText(folder.file(L"favorites.ini"), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=3\r\n"
                                                 "[1]\r\nname=Lab\r\nhostname=127.0.0.1:2302\r\n");
        Copy copy(folder.path());
        ASSERT_TRUE(copy.started());
        HWND main = nullptr, toast = nullptr;
        bool mainSeen = false, toastSeen = false, toastUnder = false;
        ASSERT_TRUE(WaitFor([&] {
            main = copy.mainWindow();
            toast = copy.toast();
            mainSeen = mainSeen || main;
            toastSeen = toastSeen || (toast && Opacity(toast) > 0);
            // Set if the notice was ever seen under the window, even if it later rose above.
            toastUnder = toastUnder || (main && toast && !Above(toast, main));
            return main && toast && Opacity(toast) > 0 && Above(toast, main);
        })) << "the notice over the main window; seen: the main window " << mainSeen << ", the notice " << toastSeen
            << ", the notice under the main window " << toastUnder;
        // It stays over the window until it has faded.
        bool under = false;
        ASSERT_TRUE(WaitFor([&] {
            // The watch ends once the notice is destroyed, hidden or fully transparent.
            if (!IsWindow(toast) || !IsWindowVisible(toast) || Opacity(toast) == 0)
                return true;
            under = under || !Above(toast, main);
            return false;
        }));
        EXPECT_FALSE(under);
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(copy.ended(10000));
    }
}

// The notices of a start, each seen whole for its full time in the order raised: an
// unreadable list's, the link handler's registration (a copy's first start in a folder),
// and those of a link.
TEST_F(Program, EveryNoticeOfAStartIsSeenForItsFullTimeInTurn)
{
    // Two starts in the same folder. The first is a first start, whose notices are the unreadable
    // list's and then the handler registration's. Before the map-link case an earlier copy starts
    // and closes, so that start is not this folder's first. Its notices are then the unreadable
    // list's and the link's two.
    const std::wstring unreadable = L"favorites.ini could not be read and is left unchanged.";
    struct Case {
        const char* name;
        bool firstStartHere;
        const wchar_t* link;
        std::vector<std::wstring> notices;
    } cases[] = {
        {"first start in this folder", true, L"", {unreadable, L"The halo:// protocol has been associated with Torvane X."}},
        {"a map link",
         false,
         L"halo://map/bloodgulch",
         {unreadable, L"Attempting to download map BLOODGULCH",
          L"Torvane X is loading up to find this map in the mirror list."}},
    };
    setParameter(core::setting::splash, L"1");
    setSetting(core::setting::InitDir, other.path().substr(0, other.path().size() - 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.firstStartHere) {
            Copy earlier(folder.path());
            ASSERT_TRUE(WaitFor([&] { return earlier.mainWindow() != nullptr; }));
            PostMessageW(earlier.mainWindow(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(earlier.ended(10000));
        }
        // A count beyond its sections: favorites.ini cannot be read whole.
        WriteText(folder.file(L"favorites.ini"), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=3\r\n");
        Copy copy(folder.path(), c.link);
        ASSERT_TRUE(copy.started());

        struct Seen {
            std::wstring text;
            ULONGLONG from, to;
        };
        std::vector<Seen> seen;
        bool wasShown = false;
        // The poll logs a new entry when a notice appears or its text changes, and extends the
        // entry's end while it stays. It notes when the notice disappears. It stops once as many
        // notices as expected were seen and none has shown for over 2 s; with 3 s notices, that
        // means at least 2 s after the last fade.
        ULONGLONG goneSince = GetTickCount64();
        const bool ended = WaitFor(
            [&] {
                const HWND toast = copy.toast();
                const std::wstring text = toast && Opacity(toast) > 0 ? ToastText(toast) : L"";
                const ULONGLONG now = GetTickCount64();
                if (!text.empty() && (!wasShown || seen.back().text != text))
                    seen.push_back({text, now, now});
                if (!text.empty())
                    seen.back().to = now;
                else if (wasShown)
                    goneSince = now;
                wasShown = !text.empty();
                return seen.size() >= c.notices.size() && !wasShown && now - goneSince > 2000;
            },
            60000);
        std::string shown;
        for (const Seen& one : seen)
            shown += base::Utf8(one.text) + " (" + std::to_string(one.to - one.from) + " ms); ";
        EXPECT_TRUE(ended) << shown;
        ASSERT_EQ(seen.size(), c.notices.size()) << shown;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.notices[i]) << shown;
            // Three seconds from its window's load, the fades around them.
            EXPECT_GE(seen[i].to - seen[i].from, 2500u) << shown;
        }
        const std::wstring command = handlerCommand();
        // The registered command must be the quoted program path followed by a quoted "%1",
        // compared without regard to case.
        EXPECT_EQ(_wcsicmp(command.c_str(), (L"\"" + folder.file(kProgram) + L"\" \"%1\"").c_str()), 0)
            << base::Utf8(command);
        if (HWND main = copy.mainWindow())
            PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(copy.ended(10000));
    }
}

TEST_F(Program, ExitInTheTrayMenuRewritesTheFavouritesAndEnds)
{
    // The tray menu's Exit is posted as a WM_COMMAND to the main window. The program must end, and
    // favorites.ini is rewritten from the list. The rewrite drops the stale key, keeps the host,
    // and leaves no window.
    setParameter(core::setting::splash, L"1");
    // A favourites file with a key of no use: the rewrite from the list leaves it out.
    WriteText(folder.file(L"favorites.ini"), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\nFavorites=1\r\n[1]\r\n"
                                             "name=Lab\r\nhostname=127.0.0.1:2302\r\ngametype=Ctf\r\npassword=\r\n"
                                             "stale=yes\r\n");
    Copy copy(folder.path());
    ASSERT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));
    PostMessageW(copy.mainWindow(), WM_COMMAND, app::frmMain::kMnuExit, 0);
    ASSERT_TRUE(copy.ended(10000));
    const std::string saved = testsupport::ReadFileBytes(folder.file(L"favorites.ini"));
    EXPECT_EQ(saved.find("stale"), std::string::npos) << saved;
    EXPECT_NE(saved.find("127.0.0.1:2302"), std::string::npos) << saved;
    EXPECT_TRUE(copy.windows().empty());
}

// A missing picture and a text file named as a bitmap are each set as the background; every start
// must still show its main window and end on close.
TEST_F(Program, BackgroundPictureThatCannotBeLoadedIsSkipped)
{
    setParameter(core::setting::splash, L"1");
    WriteText(folder.file(L"notapicture.bmp"), "just text, no picture");
    for (const std::wstring& picture : {folder.file(L"gone.bmp"), folder.file(L"notapicture.bmp")}) {
        std::string ini = "[SETTINGS]\r\n[FAVESPIC]\r\npicture=";
        ini += std::string(picture.begin(), picture.end()) + "\r\n";
        WriteText(folder.file(L"settings.ini"), ini);
        Copy copy(folder.path());
        EXPECT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));
        if (HWND window = copy.mainWindow())
            PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(copy.ended(10000));
    }
}

// The splash is closed by WM_CLOSE and by the system close command. Either way the main window
// must appear with the splash gone, and the program ends with it. The hand-over time is printed,
// not asserted. A final start with the splash off shows those closes left nothing that stops a
// later start.
TEST_F(Program, ClosingTheSplashBringsTheMainWindowAtOnceAndTheProgramEndsWithIt)
{
    struct Way {
        const char* name;
        UINT message;
        WPARAM w;
    } ways[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"Alt+F4", WM_SYSCOMMAND, SC_CLOSE}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Copy copy(folder.path());
        ASSERT_TRUE(copy.started());
        HWND splash = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (splash = copy.splash()) != nullptr; }));
        const ULONGLONG closedAt = GetTickCount64();
        PostMessageW(splash, way.message, way.w, 0);
        // The main window loads (its whole start-up) and shows; the splash has gone.
        ASSERT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));
        const ULONGLONG handedOver = GetTickCount64() - closedAt;
        std::printf("%s: main window %llu ms after the splash's close\n", way.name, handedOver);
        EXPECT_FALSE(copy.splashShown());
        PostMessageW(copy.mainWindow(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(copy.ended(10000));
    }
    // A start after those.
    setParameter(core::setting::splash, L"1");
    Copy again(folder.path());
    ASSERT_TRUE(WaitFor([&] { return again.mainWindow() != nullptr; }));
    PostMessageW(again.mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(again.ended(10000));
}

TEST_F(Program, LeftoversOfASaveCutShortAreGoneAfterTheNextStart)
{
    setParameter(core::setting::splash, L"1");
    // Only this leftover is removed; tvxnotes.tmp, notes.tmp and tvx1F3A.txt, which differ from it
    // in name or extension, stay with their bytes.
    WriteText(folder.file(L"tvx1F3A.tmp"), "[TORVANE FAVORITES]\r\n[FAVECOUNT]\r\n");
    const std::map<std::wstring, std::string> others{
        {L"notes.tmp", "mine"}, {L"tvxnotes.tmp", "mine too"}, {L"tvx1F3A.txt", "and this"}};
    for (const auto& [name, text] : others)
        WriteText(folder.file(name), text);
    Copy copy(folder.path());
    ASSERT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));
    EXPECT_FALSE(core::PathExists(folder.file(L"tvx1F3A.tmp")));
    for (const auto& [name, text] : others)
        EXPECT_EQ(testsupport::ReadFileBytes(folder.file(name)), text);
    PostMessageW(copy.mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(copy.ended(10000));
}

// An unpack cut short leaves its temporary file in the game's maps folder; the next start
// removes it, but no file another program holds open and no other name.
TEST_F(Program, LeftoversOfAnUnpackCutShortAreGoneFromTheMapsFolderAfterTheNextStart)
{
    setParameter(core::setting::splash, L"1");
    testsupport::ScratchFolder game;
    const std::wstring gameFolder = game.path().substr(0, game.path().size() - 1);
    setSetting(core::setting::InitDir, gameFolder);
    const std::wstring maps = game.file(L"maps\\");
    ASSERT_TRUE(CreateDirectoryW(maps.c_str(), nullptr));
    // The 100000-byte leftover must be gone after the start. The held file and the other names
    // must remain.
    WriteText(maps + L"tvx1F3A.tmp", std::string(100000, 'm'));
    const std::map<std::wstring, std::string> others{{L"bloodgulch.map", "a map"},
                                                     {L"tvxnotes.tmp", "mine"},
                                                     {L"notes.tmp", "mine too"},
                                                     {L"tvx1F3A.map", "and this"}};
    for (const auto& [name, text] : others)
        WriteText(maps + name, text);
    // An unpack under way elsewhere holds its file open.
    HANDLE held = CreateFileW((maps + L"tvxB7.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Copy copy(folder.path());
    ASSERT_TRUE(WaitFor([&] { return copy.mainWindow() != nullptr; }));
    // Closed only after the main window appears, so the clean-up found it held; closing leaves the
    // file in place, which the next check relies on.
    CloseHandle(held);
    EXPECT_FALSE(core::PathExists(maps + L"tvx1F3A.tmp"));
    EXPECT_TRUE(core::PathExists(maps + L"tvxB7.tmp"));
    for (const auto& [name, text] : others)
        EXPECT_EQ(testsupport::ReadFileBytes(maps + name), text);
    PostMessageW(copy.mainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(copy.ended(10000));
}
