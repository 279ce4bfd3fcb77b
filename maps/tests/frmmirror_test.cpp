/*
 * Drives the mirror download window end to end against a local lab mirror: the search through a
 * mirror's index page, the download, unzip and install, failed and cut-short requests, pause,
 * cancel, close and quit, edits to the mirror list, and the map picker. FakeHost records in order
 * everything the window says to the player. NotingWaits takes over the window's waits through the
 * fixture's ScopedWaits: plain timed waits pass at once and advance a skewed clock, while event
 * waits and pumps run real messages and call onWait, so a case can act in the middle of an
 * operation as a click would. Each case opens the window with OpenFor, drives it through ListIndex
 * or a button call, then checks the recorded lines, labels, buttons and files once that call
 * returns. A Watchdog ends the process when a case hangs.
 */
#include "maps/frmmirror.h"

#include "core/forms.h"
#include "core/listfiles.h"
#include "core/listformat.h"
#include "core/msgwait.h"
#include "lab/mirror.h"
#include "lab/zipwriter.h"
#include "maps/dltext.h"
#include "maps/frmmaps.h"
#include "maps/mirrorlogic.h"
#include "maps/tests/mirror_lab.h"
#include "maps/waits.h"
#include "platform/window/windowtext.h"
#include "testsupport/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace {

namespace text = maps::mirrortext;
using Button = maps::frmMirror::Button;
using Label = maps::frmMirror::Label;
using mapstest::MirrorLab;
using testsupport::ReadFileBytes;

// What the window told the player, in order: balloons, toasts, message lines, unzip
// status lines and installed-map checks.
struct FakeHost : maps::MirrorHost {
    std::wstring program, game;
    std::wstring serverMap = L"[...]";
    // Lines such as "info …", "balloon title|message", "toast …", "check name" and "unzip status",
    // in the order they happened; the tests compare whole sequences of them.
    std::vector<std::wstring> said;
    std::vector<std::wstring> answers; // the input box's answers, first first
    std::vector<std::wstring> opened;
    // Set by the fixture after the window is made, so note can read the window's labels. While it
    // is null or the window is unloaded, note records nothing.
    maps::frmMirror* mirror = nullptr;
    // The label texts seen at the last note. A line is recorded only when its label has changed
    // since then.
    std::wstring lastInfo, lastStatus;

    // Samples the info and status labels at every wait, every pump, every installed-map check and
    // every balloon. The last text is kept even when empty, so a message that is cleared and then
    // shown again is recorded a second time. A text that appears and disappears between two
    // samples is never seen.
    void note()
    {
        if (!mirror || !mirror->loaded())
            return;
        const std::wstring info = mirror->text(Label::Info);
        if (info != lastInfo && !info.empty())
            said.push_back(L"info " + info);
        lastInfo = info;
        const std::wstring status = mirror->text(Label::Status);
        // The rfind at position 0 is a prefix test. Any status line beginning with the unzip text
        // is recorded as a single "unzip status" line, whatever counts follow it.
        if (status != lastStatus && status.rfind(text::kUnzipStatus, 0) == 0)
            said.push_back(L"unzip status");
        lastStatus = status;
    }
    std::wstring programFolder() override { return program; }
    std::wstring gameFolder() override { return game; }
    std::wstring serverMapName() override { return serverMap; }
    void CheckMapInstalled(const std::wstring& mapFileName) override
    {
        // Sampling before recording keeps a label change that came first ahead of the check in the
        // sequence.
        note();
        said.push_back(L"check " + mapFileName);
    }
    void ShowPopup(const std::wstring& message, const std::wstring& title) override
    {
        note();
        said.push_back(L"balloon " + title + L"|" + message);
    }
    // Toasts are recorded without sampling the labels first.
    void ShowPopMsg(const std::wstring& message) override { said.push_back(L"toast " + message); }
    void OpenWebSite(const std::wstring& address, HWND) override { opened.push_back(address); }
    // Hands back the queued answers front first, one per call, and an empty string once the queue
    // is exhausted.
    std::wstring InputBox(const std::wstring&, const std::wstring&, const std::wstring&, HWND) override
    {
        if (answers.empty())
            return {};
        std::wstring answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    size_t count(const std::wstring& line) const { return static_cast<size_t>(std::count(said.begin(), said.end(), line)); }
};

// Time that also notes the message line at every wait and every pump. Plain waits (the
// message line, the retries) pass at once and move the clock by the time asked; otherwise
// the clock is the real one, so a slow mirror is never mistaken for a silent one and the
// transfer lets messages run at its real pace. `onWait` runs wherever messages run, as a
// click would: a transfer whose data never stops coming waits for nothing but pumps.
class NotingWaits : public maps::Waits {
public:
    // never_ is a manual-reset event that nothing ever sets. A wait on it only runs messages until
    // its timeout.
    explicit NotingWaits(FakeHost& host) : host_(host), never_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~NotingWaits() override { CloseHandle(never_); }
    // A plain wait (null event) adds the requested time to skipped_ and dispatches for at most 1
    // ms. An 8000 ms message-line wait, for example, moves seconds() on by 8.0 and pumps for 1 ms.
    // A wait on a real event dispatches for the full time asked. Both return false when the
    // program is closing.
    bool wait(int milliseconds, void* event) override
    {
        host_.note();
        if (onWait)
            onWait();
        // From the moment closing is set, every wait returns false without dispatching anything,
        // as the real waits do once the program is closing.
        if (closing)
            return false;
        if (!event) {
            skipped_ += milliseconds / 1000.0;
            // Times of 0 or below are passed through unchanged and then clamped to 0 in dispatch;
            // anything larger becomes 1 ms.
            return dispatch(milliseconds < 1 ? milliseconds : 1, never_);
        }
        return dispatch(milliseconds, event);
    }
    bool pump() override
    {
        host_.note();
        if (onWait)
            onWait();
        // A zero timeout runs what is already queued and returns without blocking.
        return !closing && dispatch(0, never_);
    }
    double seconds() override
    {
        LARGE_INTEGER frequency, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        // The real performance counter in seconds, plus every plain wait skipped so far. Real time
        // still passes between waits, so a slow transfer is measured at its true pace.
        return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart) + skipped_;
    }
    // Called at each wait and each pump before anything is dispatched. A case sets it before the
    // call that starts work and clears it afterwards.
    std::function<void()> onWait;
    bool closing = false; // the program is closing from here on

private:
    bool dispatch(int milliseconds, void* event)
    {
        // Negative timeouts are clamped to 0. The result is also false when a handler run during
        // the dispatch set closing.
        return core::MsgWaitForEvent(event, milliseconds < 0 ? 0 : milliseconds) != core::EventWait::Closing && !closing;
    }
    FakeHost& host_;
    HANDLE never_;
    double skipped_ = 0;
};

// Ends the test program when a case hangs.
class Watchdog {
public:
    // Polls every 100 ms for seconds*10 rounds. If the guarded case is still running by then, it
    // prints a line and ends the whole process with exit code 3.
    explicit Watchdog(int seconds)
    {
        thread_ = std::thread([this, seconds] {
            for (int i = 0; i < seconds * 10 && !done_; ++i)
                Sleep(100);
            if (!done_) {
                fprintf(stderr, "watchdog: the case hung\n");
                fflush(stderr);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        });
    }
    // Setting done_ makes the polling thread leave its loop within one 100 ms sleep, so the join
    // is short.
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Three rounds of removing and dispatching every queued message, 5 ms apart, so messages posted by
// earlier handlers (a deferred window destroy, for instance) are run as well. Any WM_QUIT met here
// is taken off the queue and dropped.
void DrainMessages()
{
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// Map-like content of the given size, 40000 bytes by default.
std::string MapBytes(size_t size = 40000) { return lab::MapLikeBytes(size, 19); }

// Method 8 is deflate and 0 is stored. The stored archives below keep the byte count close to the
// map's size, so transfer rates and half-way points are predictable.
std::string Archive(const std::string& entryName, const std::string& bytes, uint16_t method = 8)
{
    lab::ZipEntrySpec entry;
    entry.name = entryName;
    entry.data = bytes;
    entry.method = method;
    return lab::BuildZip({entry});
}

// Every name is listed with the same size, 4000, in the generated index page.
std::string IndexOf(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, int64_t>> files;
    for (const auto& n : names)
        files.emplace_back(n, 4000);
    return lab::PreformattedIndex(files);
}

// Every file below a folder, relative names.
std::set<std::wstring> FilesBelow(const std::wstring& folder)
{
    std::set<std::wstring> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.insert(entry.path().wstring().substr(folder.size()));
    return files;
}

// Members are built in declaration order, so waits needs host to exist first and scopedWaits needs
// waits. They are destroyed in reverse, which releases mirror before scopedWaits and waits, so the
// window never outlives the waits it uses.
class MirrorWindow : public testing::Test {
protected:
    void SetUp() override
    {
        mapstest::UseDeadProxy();
        root = scratch.path();
        // root already ends with a separator, since names are appended to it directly.
        host.program = root + L"program";
        host.game = root + L"game";
        CreateDirectoryW(host.program.c_str(), nullptr);
        CreateDirectoryW(host.game.c_str(), nullptr);
        CreateDirectoryW((host.game + L"\\maps").c_str(), nullptr);
        core::CreateMirrorsIni(mirrorsIni(), false);
        mirror = std::make_unique<maps::frmMirror>(host);
        // Lets FakeHost::note read this window's labels.
        host.mirror = mirror.get();
        GetCurrentDirectoryW(MAX_PATH, previousFolder);
        // Relative paths, such as the "Not Found" game folder in one case, then resolve inside the
        // scratch folder and can be checked there.
        SetCurrentDirectoryW(root.c_str());
    }
    void TearDown() override
    {
        // Unload asks for the window's close and DrainMessages runs the resulting destroy, before
        // the object itself is released and the working folder is restored.
        mirror->Unload();
        DrainMessages();
        mirror.reset();
        SetCurrentDirectoryW(previousFolder);
    }
    std::wstring mirrorsIni() const { return host.program + core::kMirrorsFile; }
    std::wstring mapFile(const std::wstring& map) const { return host.game + L"\\maps\\" + map + L".map"; }
    std::wstring tempArchive(const std::wstring& map) const { return host.program + L"\\temp\\" + map + L".zip"; }
    // The window shown with one mirror and a map, as a map link leaves it.
    void OpenFor(const std::wstring& mirrorUrl, const std::wstring& map)
    {
        mirror->Show();
        mirror->AddItem(mirrorUrl);
        mirror->lblMap(map);
        // The window's opening words are cleared, so each case compares only what its own action
        // caused.
        host.said.clear();
    }
    static bool FileIsClosed(const std::wstring& path)
    {
        // Share mode 0: the open fails while the window or its download still holds the file.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    }

    testsupport::ScratchFolder scratch;
    std::wstring root;
    FakeHost host;
    NotingWaits waits{host};
    maps::ScopedWaits scopedWaits{waits};
    std::unique_ptr<maps::frmMirror> mirror;
    wchar_t previousFolder[MAX_PATH] = {};
};

TEST_F(MirrorWindow, SelectingAMirrorFindsDownloadsAndInstallsTheMap)
{
    const std::string map = MapBytes(), zip = Archive("ctf1.map", map);
    MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip\n",
                  {{L"index.html", IndexOf({"beavercreek.zip", "ctf1.zip"})}, {L"ctf1.zip", zip}});
    OpenFor(lab.url(L"/maps/"), L"ctf1");
    // Before any selection Cancel is disabled.
    EXPECT_FALSE(mirror->enabled(Button::Cancel));

    // Selecting the only row starts the search. Everything through the install has happened by the
    // time the call returns.
    mirror->ListIndex(0);

    EXPECT_EQ(host.said, (std::vector<std::wstring>{
                             L"info Querying mirror for map: CTF1",
                             L"info Map was found on this mirror! Downloading map: CTF1",
                             std::wstring(L"balloon ") + text::kUnzippingTitle + L"|" + text::kUnzipping,
                             L"unzip status",
                             L"check [...].map",
                             std::wstring(L"balloon |") + text::kInstalled,
                             L"check [...].map",
                         }));
    EXPECT_FALSE(mirror->loaded()) << "the window closes after the install";
    EXPECT_EQ(ReadFileBytes(mapFile(L"ctf1")), map);
    // The install reads the map out of the temp archive and leaves the archive there with its
    // bytes unchanged.
    EXPECT_EQ(ReadFileBytes(tempArchive(L"ctf1")), zip) << "the archive stays in temp";
    // The window is not destroyed while its own calls are still on the stack; draining runs the
    // deferred destroy.
    DrainMessages();
    EXPECT_EQ(mirror->hwnd(), nullptr) << "destroyed once its calls returned";
}

TEST_F(MirrorWindow, SearchEndsWithNotFoundAndEnabledButtons)
{
    // "ctf1.zip" starts a line with no blank before it: joined to the word above.
    const std::string joined = "<html><body>Maps of this mirror 12K<br>ctf1.zip 3K</body></html>";
    MirrorLab lab("/maps/ file=index.html\n/joined/ file=joined.html\n",
                  {{L"index.html", IndexOf({"ctf1.zip"})}, {L"joined.html", joined}});
    struct Case {
        std::wstring mirror, map, shown;
    } cases[] = {{lab.url(L"/maps/"), L"CTF1", L"CTF1"}, {lab.url(L"/joined/"), L"ctf1", L"CTF1"}};
    for (const auto& c : cases) {
        OpenFor(c.mirror, c.map);
        // OpenFor adds a row on every pass without unloading, so the row just added is always the
        // last. The second case selects row 1.
        mirror->ListIndex(mirror->ListCount() - 1);
        EXPECT_EQ(host.said, (std::vector<std::wstring>{L"info Querying mirror for map: " + c.shown,
                                                        std::wstring(L"info ") + text::kNotFound}))
            << c.mirror;
        EXPECT_TRUE(mirror->loaded());
        for (Button b : {Button::Add, Button::Remove, Button::Download, Button::MapList})
            EXPECT_TRUE(mirror->enabled(b)) << static_cast<int>(b);
        EXPECT_EQ(mirror->text(Label::Info), L"");
    }
    // A search that finds nothing never asks for the archive.
    EXPECT_EQ(lab.log().find(".zip"), std::string::npos) << lab.log();
}

TEST_F(MirrorWindow, FailedDownloadsNeverReportSuccess)
{
    const std::string map = MapBytes(), zip = Archive("ctf1.map", map);
    lab::ZipEntrySpec damaged;
    damaged.name = "ctf1.map";
    damaged.data = map;
    // A CRC that does not match the data, so the archive downloads whole but fails when unzipped.
    damaged.crc = 0x12345678;
    struct Case {
        const char* name;
        std::string rule;
        std::string body;
        std::wstring game;
        const wchar_t* lastWord; // what the player is told last
    } cases[] = {
        {"404", "status=404", zip, {}, text::kFileNotFound},
        {"500", "status=500", zip, {}, text::kFileNotFound},
        {"corrupt archive", "", lab::BuildZip({damaged}), {}, text::kNotInstalled},
        {"unknown game folder", "", zip, L"Not Found", text::kNotInstalled},
        {"missing game folder", "", zip, L"missing", text::kNotInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip " + c.rule + "\n",
                      {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", c.body}});
        // An empty game field means the real game folder. "Not Found" is used as a literal
        // relative path, which resolves under root because of SetUp's working folder. "missing"
        // names a folder under root that was never created. Neither folder may be created by the
        // failed install.
        host.game = c.game.empty() ? root + L"game" : c.game == L"missing" ? root + L"gone" : c.game;
        OpenFor(lab.url(L"/maps/"), L"ctf1");
        mirror->ListIndex(0);

        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 0u);
        EXPECT_FALSE(std::filesystem::exists(mapFile(L"ctf1")));
        EXPECT_FALSE(std::filesystem::exists(root + L"Not Found"));
        EXPECT_FALSE(std::filesystem::exists(root + L"gone"));
        // The not-installed cases reach the unzip step, so the window closes itself. The request
        // failures stop earlier and leave the window open with Download enabled.
        if (c.lastWord == text::kNotInstalled) {
            EXPECT_EQ(host.said.back(), L"check [...].map") << "the unload's check";
            EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kNotInstalled), 1u);
            EXPECT_FALSE(mirror->loaded());
            EXPECT_EQ(ReadFileBytes(tempArchive(L"ctf1")), c.body) << "the archive stays in temp";
        } else {
            EXPECT_EQ(host.said.back(), std::wstring(L"info ") + c.lastWord);
            EXPECT_TRUE(mirror->loaded());
            EXPECT_TRUE(mirror->enabled(Button::Download));
        }
        // Each case closes the window and deletes its temp archive, so the next case neither finds
        // this one's file nor starts on an open window.
        mirror->Unload();
        DrainMessages();
        DeleteFileW(tempArchive(L"ctf1").c_str());
    }
}

// Asks the window's thread, from another thread, to answer a message every few milliseconds
// and keeps the longest wait for the answer.
class AnswerProbe {
public:
    // SendMessageTimeoutW with WM_NULL returns only when the window's thread dispatches messages,
    // or after 5 s. The time each call takes is therefore how long that thread went without
    // running messages. The calls repeat every 5 ms until stop.
    explicit AnswerProbe(HWND window)
    {
        thread_ = std::thread([this, window] {
            LARGE_INTEGER frequency, before, after;
            QueryPerformanceFrequency(&frequency);
            while (!done_) {
                QueryPerformanceCounter(&before);
                DWORD_PTR result = 0;
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
                QueryPerformanceCounter(&after);
                const double ms = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 /
                                  static_cast<double>(frequency.QuadPart);
                // Only the probe thread writes longestMs_, so reading it and storing the maximum
                // back loses no update.
                longestMs_ = std::max(longestMs_.load(), ms);
                ++answers_;
                Sleep(5);
            }
            finished_ = true;
        });
    }
    ~AnswerProbe() { stop(); }
    // The probe may be blocked in a send to this thread. Draining here answers it, so the thread
    // can see done_, set finished_ and be joined instead of sitting out the 5 s timeout.
    void stop()
    {
        done_ = true;
        // The last message may still wait for this thread: answer it.
        while (!finished_)
            DrainMessages();
        if (thread_.joinable())
            thread_.join();
    }
    double longestMs() const { return longestMs_; }
    int answers() const { return answers_; }

private:
    std::atomic<bool> done_{false}, finished_{false};
    std::atomic<double> longestMs_{0};
    std::atomic<int> answers_{0};
    std::thread thread_;
};

TEST_F(MirrorWindow, TransfersCutShortOrSilentEndWithTheirErrorAndDownloadEnabled)
{
    // The fixture's waits keep real time for the transfer, so its own cadence of letting
    // messages run is the real one. The quiet limit is shortened so the silent server's case ends in a moment.
    maps::TransferLimits quick;
    // A 1.5 s quiet limit. The frozen-window bound checked below is set under this limit.
    quick.receiveMs = 1500;
    maps::DownLoadControl::SetTransferLimits(quick);
    const std::string zip = Archive("ctf1.map", MapBytes(400000), 0);
    // Half the archive's byte count, the point where two of the rules cut the connection.
    const std::string half = std::to_string(zip.size() / 2);
    struct Case {
        const char* name;
        std::string rule;
    } cases[] = {
        {"stops half-way and closes", "drop-after=" + half},
        {"closes half-way short of a longer length", "length=" + std::to_string(zip.size() + 100000) + " drop-after=" + half},
        {"shorter than its length", "length=" + std::to_string(zip.size() + 100000)},
        {"headers and then nothing", "stall-after=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip " + c.rule + "\n",
                      {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
        OpenFor(lab.url(L"/maps/"), L"ctf1");
        AnswerProbe probe(mirror->hwnd());
        mirror->ListIndex(0);
        probe.stop();

        // A stop here ends the loop, since the remaining checks assume the window stayed open.
        ASSERT_TRUE(mirror->loaded());
        EXPECT_EQ(mirror->text(Label::Status),
                  std::wstring(text::kStatus) + L" Error Downloading File from : " + lab.url(L"/maps/ctf1.zip"));
        EXPECT_TRUE(mirror->enabled(Button::Download));
        for (Button b : {Button::Pause, Button::Resume, Button::Cancel})
            EXPECT_FALSE(mirror->enabled(b)) << static_cast<int>(b);
        EXPECT_EQ(mirror->text(Label::Percent), text::kNoPercent);
        EXPECT_EQ(mirror->progress(), 0);
        EXPECT_EQ(mirror->text(Label::Map), L"ctf1") << "another mirror can be tried for the same map";
        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 0u);
        EXPECT_FALSE(std::filesystem::exists(mapFile(L"ctf1")));
        // The failed transfer leaves the temp archive in place.
        EXPECT_TRUE(std::filesystem::exists(tempArchive(L"ctf1"))) << "the partial archive stays for a resume";
        std::printf("%s: %d answers, the longest after %.1f ms\n", c.name, probe.answers(), probe.longestMs());
        EXPECT_GT(probe.answers(), 0);
        // A frozen window would sit out the whole quiet limit (1.5 s) without answering; the
        // 100 ms goal itself is measured by the unzip and detail benchmarks, not by a test
        // that a busy machine could fail.
        EXPECT_LT(probe.longestMs(), 1000.0) << "the window kept answering throughout";
        mirror->Unload();
        DrainMessages();
        DeleteFileW(tempArchive(L"ctf1").c_str());
    }
    // Later cases run with the default limits again.
    maps::DownLoadControl::SetTransferLimits({});
}

// Every text the window gives one of its labels, found by the text it starts with.
class LabelTexts {
public:
    // Finds the first child window whose current text equals first, then subclasses it so every
    // WM_SETTEXT it receives is recorded. The object's address is kept in a window property, from
    // which the static Proc finds it. When no child matches, the label stays null and nothing is
    // hooked.
    LabelTexts(HWND form, const std::wstring& first)
    {
        Search search{first, nullptr};
        EnumChildWindows(form, Find, reinterpret_cast<LPARAM>(&search));
        label_ = search.found;
        if (!label_)
            return;
        SetPropW(label_, kProp, this);
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(label_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    }
    // The window procedure is restored only while the label still exists; a label already
    // destroyed with its form is left alone.
    ~LabelTexts()
    {
        if (label_ && IsWindow(label_)) {
            SetWindowLongPtrW(label_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
            RemovePropW(label_, kProp);
        }
    }
    // Copies are deleted because the label's property holds this object's address.
    LabelTexts(const LabelTexts&) = delete;
    LabelTexts& operator=(const LabelTexts&) = delete;
    bool found() const { return label_ != nullptr; }
    std::vector<std::wstring> texts;

private:
    struct Search {
        std::wstring text;
        HWND found;
    };
    static constexpr wchar_t kProp[] = L"TorvaneLabelTexts";
    static BOOL CALLBACK Find(HWND child, LPARAM l)
    {
        auto* wanted = reinterpret_cast<Search*>(l);
        // Returning FALSE ends the enumeration at the first child with the wanted text.
        if (window::Text(child) != wanted->text)
            return TRUE;
        wanted->found = child;
        return FALSE;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        auto* self = static_cast<LabelTexts*>(GetPropW(window, kProp));
        // A null lParam carries no text and is not recorded. Every message, recorded or not, goes
        // on to the original procedure, so the label behaves as before.
        if (message == WM_SETTEXT && l)
            self->texts.emplace_back(reinterpret_cast<const wchar_t*>(l));
        return CallWindowProcW(self->original_, window, message, w, l);
    }
    HWND label_ = nullptr;
    WNDPROC original_ = nullptr;
};

TEST_F(MirrorWindow, TheFiguresFollowATransferAndEndOnItsExactCount)
{
    // Some 300 chunks over about two seconds.
    const std::string zip = Archive("ctf1.map", MapBytes(300000), 0);
    // 300000 bytes at 150000 bytes per second is about two seconds of transfer.
    MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip rate=150000\n",
                  {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
    OpenFor(lab.url(L"/maps/"), L"ctf1");
    LabelTexts bytes(mirror->hwnd(), text::kNoBytes), percent(mirror->hwnd(), text::kNoPercent);
    ASSERT_TRUE(bytes.found() && percent.found());
    int barAtCompletion = -1;
    auto& events = mirror->dl1()->events();
    // Wraps the download's completion handler: the original runs first, then the bar is read, so
    // barAtCompletion holds the value the completion left.
    events.DLComplete = [this, &barAtCompletion, complete = events.DLComplete] {
        complete();
        barAtCompletion = mirror->progress();
    };
    bool barMoved = false;
    // Latches true the first time any wait sees the bar above 0 while the window is loaded.
    waits.onWait = [&] { barMoved = barMoved || (mirror->loaded() && mirror->progress() > 0); };
    mirror->ListIndex(0);
    waits.onWait = nullptr;
    ASSERT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 1u);

    // What the labels showed between the panel's reset for the new attempt and its reset at
    // the completion.
    const auto during = [](const std::vector<std::wstring>& texts, const std::wstring& reset) {
        std::vector<std::wstring> shown;
        for (const auto& t : texts)
            if (t != reset && t != text::kNoPercentSpaced)
                shown.push_back(t);
        return shown;
    };
    const std::vector<std::wstring> bytesShown = during(bytes.texts, text::kNoBytes);
    const std::vector<std::wstring> percentShown = during(percent.texts, text::kNoPercent);
    ASSERT_FALSE(bytesShown.empty());
    EXPECT_EQ(bytesShown.back(), std::to_wstring(zip.size()) + text::kBytesSuffix) << "the exact final count";
    EXPECT_EQ(percentShown.back(), std::wstring(L"100") + text::kPercentSuffix);
    EXPECT_GE(bytesShown.size(), 4u) << "the count moved while the bytes came";
    // The zip is a little over 300000 bytes, so the bound comes to about 300000/1024/4, roughly 73
    // texts. That is fewer than one repaint for every four 1 KB chunks.
    EXPECT_LT(bytesShown.size(), zip.size() / 1024 / 4) << "not a repaint for every chunk";
    for (size_t i = 1; i < bytesShown.size(); ++i)
        EXPECT_LT(std::stoll(bytesShown[i - 1]), std::stoll(bytesShown[i])) << "each text a new count";
    EXPECT_TRUE(barMoved);
    EXPECT_EQ(barAtCompletion, 100);
}

// The requests the mirror logged for a path (each is logged before it is answered).
size_t Requests(const MirrorLab& lab, const std::string& path)
{
    // The trailing space matches the path exactly, so "/a/" does not also count "/a/ctf1.zip". The
    // search resumes one character past each hit.
    const std::string log = lab.log(), line = "GET " + path + " ";
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++n;
    return n;
}

// Mirror a answers the archive as `rule` says; mirror b serves it.
std::string TwoMirrors(const std::string& rule)
{
    // Both mirrors serve the same index page, which lists ctf1.zip, so a search on either one
    // finds the map.
    return "/a/ file=index.html\n/a/ctf1.zip file=ctf1.zip " + rule +
           "\n/b/ file=index.html\n/b/ctf1.zip file=ctf1.zip\n";
}

TEST_F(MirrorWindow, FailedRequestsSayWhyAndKeepTheMapForAnotherTry)
{
    const std::string map = MapBytes(), zip = Archive("ctf1.map", map);
    struct Case {
        const char* name;
        std::string rule;
        const wchar_t* said; // the message line
    } cases[] = {
        {"404", "status=404", text::kFileNotFound},
        {"500", "status=500", text::kFileNotFound},
        {"redirect loop", "status=302 location=/a/ctf1.zip", text::kFileNotFound},
        {"no length", "length=omit", text::kNoLength},
        {"10 GB claimed", "length=10737418240", text::kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorLab lab(TwoMirrors(c.rule), {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
        OpenFor(lab.url(L"/a/"), L"ctf1");
        mirror->AddItem(lab.url(L"/b/"));
        mirror->ListIndex(0);
        EXPECT_EQ(host.said, (std::vector<std::wstring>{L"info Querying mirror for map: CTF1",
                                                        L"info Map was found on this mirror! Downloading map: CTF1",
                                                        std::wstring(L"info ") + c.said}));
        EXPECT_TRUE(mirror->loaded());
        EXPECT_EQ(mirror->text(Label::Map), L"ctf1");
        EXPECT_EQ(mirror->text(Label::Status), text::kStatus);
        EXPECT_TRUE(mirror->enabled(Button::Download));

        // Download asks the same mirror again.
        host.said.clear();
        // The count of requests for mirror a's archive before the click. Download must add at
        // least one more.
        const size_t asked = Requests(lab, "/a/ctf1.zip");
        mirror->cmdDL_Click();
        EXPECT_EQ(host.said, (std::vector<std::wstring>{std::wstring(L"info ") + c.said}));
        EXPECT_GT(Requests(lab, "/a/ctf1.zip"), asked);
        EXPECT_TRUE(mirror->loaded());
        EXPECT_TRUE(mirror->enabled(Button::Download));

        // Another mirror has it.
        mirror->ListIndex(1);
        EXPECT_TRUE(ReadFileBytes(mapFile(L"ctf1")) == map) << "installed from mirror b";
        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 1u);
        EXPECT_FALSE(mirror->loaded());
        mirror->Unload();
        DrainMessages();
        DeleteFileW(mapFile(L"ctf1").c_str());
        DeleteFileW(tempArchive(L"ctf1").c_str());
    }
}

TEST_F(MirrorWindow, APauseEndsWithTheFailedRequestOrTransfer)
{
    // The quiet limit is shortened so the stalled transfer fails in a moment.
    maps::TransferLimits quick;
    quick.receiveMs = 1500;
    maps::DownLoadControl::SetTransferLimits(quick);
    const std::string map = MapBytes(), zip = Archive("ctf1.map", map);
    struct Case {
        const char* name;
        std::string rule;
        std::function<bool()> pauseNow;
    } cases[] = {
        {"paused during the header request, then 404", "status=404 delay=300",
         [&] { return mirror->enabled(Button::Pause) && !mirror->dl1()->InDL(); }},
        {"paused while the transfer stalls", "stall-after=0", [&] { return mirror->dl1()->InDL(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(90);
        MirrorLab lab(TwoMirrors(c.rule), {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
        OpenFor(lab.url(L"/a/"), L"ctf1");
        mirror->AddItem(lab.url(L"/b/"));
        bool paused = false;
        // Clicks Pause exactly once, from inside a wait, the first time the case's condition
        // holds.
        waits.onWait = [&] {
            if (!paused && mirror->loaded() && c.pauseNow()) {
                mirror->cmdPause_Click();
                paused = true;
            }
        };
        mirror->ListIndex(0);
        waits.onWait = nullptr;
        EXPECT_TRUE(paused);
        EXPECT_TRUE(mirror->loaded());
        EXPECT_TRUE(mirror->enabled(Button::Download));

        const size_t asked = Requests(lab, "/a/ctf1.zip");
        mirror->cmdDL_Click();
        // Exactly one more request: Download neither skips the mirror nor retries on its own.
        EXPECT_EQ(Requests(lab, "/a/ctf1.zip"), asked + 1) << "Download asks the mirror again";
        EXPECT_TRUE(mirror->loaded());
        mirror->ListIndex(1);
        EXPECT_TRUE(ReadFileBytes(mapFile(L"ctf1")) == map) << "a search that finds the map downloads it";
        EXPECT_FALSE(mirror->loaded());
        mirror->Unload();
        DrainMessages();
        DeleteFileW(mapFile(L"ctf1").c_str());
        DeleteFileW(tempArchive(L"ctf1").c_str());
    }
    maps::DownLoadControl::SetTransferLimits({});
}

TEST_F(MirrorWindow, ANewAttemptAfterAFailedTransferShowsItsOwnStatusLine)
{
    // Mirror a's transfers stop half-way; both mirrors answer late and send slowly, so the
    // status line is seen while the new request waits and while its transfer runs.
    const std::string zip = Archive("ctf1.map", MapBytes(200000), 0);
    const std::string scenario = "/a/ file=index.html\n/a/ctf1.zip file=ctf1.zip delay=300 rate=100000 drop-after=" +
                                 std::to_string(zip.size() / 2) +
                                 "\n/b/ file=index.html\n/b/ctf1.zip file=ctf1.zip delay=300 rate=100000\n";
    struct Case {
        const char* name;
        int row; // the mirror selected for the new attempt; -1: Download again on mirror a
        const wchar_t* archive;
    } cases[] = {
        {"Download again on the same mirror", -1, L"/a/ctf1.zip"},
        {"another mirror selected", 1, L"/b/ctf1.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(90);
        MirrorLab lab(scenario, {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
        OpenFor(lab.url(L"/a/"), L"ctf1");
        mirror->AddItem(lab.url(L"/b/"));
        mirror->ListIndex(0);
        ASSERT_EQ(mirror->text(Label::Status),
                  std::wstring(text::kStatus) + L" " + maps::dltext::DownloadError(lab.url(L"/a/ctf1.zip")));

        // Every status line shown while the panel serves the new attempt (Pause enabled), and
        // once its bytes arrive Pause, Resume and Cancel, one a wait.
        std::vector<std::wstring> shown;
        const std::function<void()> steps[] = {[&] { mirror->cmdPause_Click(); }, [&] { mirror->cmdResume_Click(); },
                                               [&] { mirror->cmdCancel_Click(); }};
        size_t step = 0;
        waits.onWait = [&] {
            // Nothing is recorded while Pause is disabled, which keeps out the failed attempt's
            // own status line.
            if (!mirror->loaded() || !mirror->enabled(Button::Pause))
                return;
            const std::wstring status = mirror->text(Label::Status);
            if (shown.empty() || shown.back() != status)
                shown.push_back(status);
            if (mirror->text(Label::Bytes) != text::kNoBytes && step < std::size(steps))
                steps[step++]();
        };
        // -1 repeats the download on mirror a through Download; otherwise the given row is
        // selected, which searches and then downloads.
        if (c.row < 0)
            mirror->cmdDL_Click();
        else
            mirror->ListIndex(c.row);
        waits.onWait = nullptr;
        DrainMessages();

        const std::wstring archive = lab.url(c.archive), downloading = text::kStatusDownloading + archive;
        EXPECT_EQ(shown, (std::vector<std::wstring>{text::kStatusRequesting + archive, downloading,
                                                    text::kStatusPaused, downloading}));
        EXPECT_EQ(step, std::size(steps));
        // The Cancel step ends the attempt with the cancellation toast and closes the window.
        EXPECT_EQ(host.count(std::wstring(L"toast ") + text::kCancelledToast), 1u) << "the cancel ends as a cancel";
        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 0u);
        EXPECT_FALSE(mirror->loaded());
        mirror->Unload();
        DrainMessages();
        DeleteFileW(tempArchive(L"ctf1").c_str());
    }
}

TEST_F(MirrorWindow, ASearchOnAnotherMirrorLeavesTheLastFailureBehind)
{
    // Mirror a's transfer stops half-way; the other mirror's index answers late.
    const std::string zip = Archive("ctf1.map", MapBytes(200000), 0);
    const std::string scenario = "/a/ file=index.html\n/a/ctf1.zip file=ctf1.zip drop-after=" +
                                 std::to_string(zip.size() / 2) +
                                 "\n/lists/ file=index.html delay=500\n/lists/ctf1.zip file=ctf1.zip\n"
                                 "/lacks/ file=other.html delay=500\n";
    struct Case {
        const char* name;
        const wchar_t* mirror;
        const wchar_t* lastWord;
    } cases[] = {
        {"the mirror lists the map", L"/lists/", text::kInstalled},
        {"the mirror lacks it", L"/lacks/", text::kNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorLab lab(scenario, {{L"index.html", IndexOf({"ctf1.zip"})},
                                 {L"other.html", IndexOf({"other.zip"})},
                                 {L"ctf1.zip", zip}});
        OpenFor(lab.url(L"/a/"), L"ctf1");
        mirror->AddItem(lab.url(c.mirror));
        mirror->ListIndex(0);
        ASSERT_EQ(mirror->text(Label::Status),
                  std::wstring(text::kStatus) + L" " + maps::dltext::DownloadError(lab.url(L"/a/ctf1.zip")));

        // Every status line shown from the selection until a new attempt takes the panel.
        std::vector<std::wstring> shown;
        bool attempt = false;
        waits.onWait = [&] {
            // attempt latches true once Pause is enabled, and the assignment inside the condition
            // keeps it set. From then on the new attempt owns the panel and nothing more is
            // recorded.
            if (!mirror->loaded() || (attempt = attempt || mirror->enabled(Button::Pause)))
                return;
            const std::wstring status = mirror->text(Label::Status);
            if (shown.empty() || shown.back() != status)
                shown.push_back(status);
        };
        mirror->ListIndex(1);
        waits.onWait = nullptr;

        // The only status line seen during the search is the plain status text: mirror a's
        // download error is gone as soon as the other mirror is selected.
        EXPECT_EQ(shown, std::vector<std::wstring>{text::kStatus});
        EXPECT_EQ(host.said.back(), c.lastWord == text::kInstalled ? L"check [...].map" : std::wstring(L"info ") + c.lastWord);
        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), c.lastWord == text::kInstalled ? 1u : 0u);
        if (mirror->loaded()) {
            EXPECT_EQ(mirror->text(Label::Status), text::kStatus);
        }
        mirror->Unload();
        DrainMessages();
        DeleteFileW(tempArchive(L"ctf1").c_str());
        DeleteFileW(mapFile(L"ctf1").c_str());
    }
}

TEST_F(MirrorWindow, HostileMapNamesAreRefusedBeforeAnyRequest)
{
    MirrorLab lab("/maps/ file=index.html\n", {{L"index.html", IndexOf({"ctf1.zip"})}});
    const std::set<std::wstring> before = FilesBelow(root);
    // A path climbing two folders up, a slash, a drive prefix, a wildcard, two device names (one
    // with an extension) and a 300-character name. Each must be refused before any request or
    // file.
    const std::wstring names[] = {L"..\\..\\x", L"a/b", L"c:x", L"x?y", L"con", L"lpt1.txt", std::wstring(300, L'a')};
    for (const auto& name : names) {
        // A server's reply or a link wrote the name; selecting the mirror searches, the
        // Download button downloads.
        OpenFor(lab.url(L"/maps/"), name);
        mirror->ListIndex(0);
        mirror->cmdDL_Click();
        // One toast from the selection's search and one from Download, for every name.
        EXPECT_EQ(host.said, (std::vector<std::wstring>{std::wstring(L"toast ") + text::kRefusedMapName,
                                                        std::wstring(L"toast ") + text::kRefusedMapName}))
            << name;
        mirror->Unload();
        DrainMessages();
    }
    // No name reached the mirror, and no file was created anywhere under the scratch folder.
    EXPECT_EQ(lab.log().find("GET"), std::string::npos) << lab.log();
    EXPECT_EQ(FilesBelow(root), before);
}

TEST_F(MirrorWindow, MovesAndRemovalsRewriteTheListWithoutSearching)
{
    MirrorLab lab("/a/ file=index.html\n/b/ file=index.html\n/c/ file=index.html\n",
                  {{L"index.html", IndexOf({"other.zip"})}});
    const std::wstring a = lab.url(L"/a/"), b = lab.url(L"/b/"), c = lab.url(L"/c/");
    // The web-site key is written "mirrorurl" for row 1 and "Mirrorurl" for row 3, and row 2 has
    // none. The saved entries expected below show all three rows read this way.
    std::ofstream(std::filesystem::path(mirrorsIni()), std::ios::binary)
        << "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=3\r\n[1]\r\nMirror=" << std::string(a.begin(), a.end())
        << "\r\nmirrorurl=http://site-a.example/\r\n[2]\r\nMirror=" << std::string(b.begin(), b.end())
        << "\r\n[3]\r\nMirror=" << std::string(c.begin(), c.end()) << "\r\nMirrorurl=https://site-c.example/\r\n";
    mirror->Show();
    mirror->LoadMirrors(mirrorsIni());
    mirror->lblMap(L"ctf1");
    ASSERT_EQ(mirror->ListCount(), 3);
    mirror->ListIndex(2); // the player selects mirror c: one search
    ASSERT_TRUE(lab.logShows("GET /c/"));
    EXPECT_TRUE(mirror->webSiteShown());
    const std::string logBefore = lab.log();
    const auto saved = [&] { return core::MirrorEntriesFrom(core::LoadIniFile(mirrorsIni())); };
    using core::MirrorEntry;

    // Moving row 2 (mirror c) up rewrites the file with c second. The selection follows the moved
    // row, and c's site stays shown.
    mirror->picUp_Click();
    EXPECT_EQ(saved(), (std::vector<MirrorEntry>{{a, L"http://site-a.example/"}, {c, L"https://site-c.example/"}, {b, L""}}));
    EXPECT_EQ(mirror->ListIndex(), 1);
    EXPECT_EQ(mirror->Text(), c);
    EXPECT_TRUE(mirror->webSiteShown());
    EXPECT_EQ(mirror->text(Label::Url), L"https://site-c.example/");

    // The second move puts c first; the third finds it already at the top.
    mirror->picUp_Click();
    mirror->picUp_Click(); // the first row up: nothing
    EXPECT_EQ(saved(), (std::vector<MirrorEntry>{{c, L"https://site-c.example/"}, {a, L"http://site-a.example/"}, {b, L""}}));
    mirror->ListIndex(-1);
    mirror->picDown_Click(); // no row selected: nothing
    EXPECT_EQ(mirror->ListIndex(), -1);

    mirror->cmdRemove_Click(); // nothing selected: the balloon, nothing removed
    EXPECT_EQ(host.said.back(), std::wstring(L"balloon ") + text::kSelectToRemoveTitle + L"|" + text::kSelectToRemove);
    EXPECT_EQ(mirror->ListCount(), 3);
    // Moving, deselecting and a refused removal sent nothing to any mirror.
    EXPECT_EQ(lab.log(), logBefore) << "no search while rows move";

    mirror->ListIndex(1); // the player selects mirror a: one search
    ASSERT_TRUE(lab.logShows("GET /a/"));
    const std::string logThen = lab.log();
    // Removing the selected row rewrites the file without it and leaves no row selected. No search
    // follows.
    mirror->cmdRemove_Click();
    EXPECT_EQ(saved(), (std::vector<MirrorEntry>{{c, L"https://site-c.example/"}, {b, L""}}));
    EXPECT_EQ(mirror->ListIndex(), -1);
    EXPECT_EQ(lab.log(), logThen);
}

TEST_F(MirrorWindow, RemoveAndAddMirror)
{
    MirrorLab lab("/a/ file=index.html\n", {{L"index.html", IndexOf({"other.zip"})}});
    mirror->Show();
    mirror->AddItem(lab.url(L"/a/"));
    mirror->lblMap(L"ctf1");
    mirror->ListIndex(0);
    const std::string logBefore = lab.log();
    mirror->cmdRemove_Click();
    EXPECT_EQ(mirror->ListCount(), 0);
    EXPECT_FALSE(mirror->enabled(Button::Remove));

    host.said.clear();
    // Five answers to five Add clicks. Two of them draw the balloons below and two are saved, each
    // with a slash appended. The remaining answer is neither saved nor answered with a balloon.
    host.answers = {L"", L"abc", L"HTTP://caps.example/", L"http://x", L"see http://y.example/maps"};
    for (int i = 0; i < 5; ++i)
        mirror->cmdAdd_Click();
    EXPECT_EQ(host.said, (std::vector<std::wstring>{
                             std::wstring(L"balloon ") + text::kInvalidUrlTitle + L"|" + text::kInvalidUrl,
                             std::wstring(L"balloon ") + text::kSchemeRequiredTitle + L"|" + text::kSchemeRequired,
                         }));
    const std::vector<std::wstring> saved = core::LoadMirrors(mirrorsIni());
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(std::vector<std::wstring>(saved.end() - 2, saved.end()),
              (std::vector<std::wstring>{L"http://x/", L"see http://y.example/maps/"}));
    EXPECT_EQ(mirror->ListCount(), 2);
    EXPECT_TRUE(mirror->enabled(Button::Remove));
    EXPECT_EQ(lab.log(), logBefore);
}

TEST_F(MirrorWindow, AnEmptyMirrorFileIsAnEmptyListThatTakesAMirror)
{
    // A mirror file of zero bytes.
    std::ofstream(std::filesystem::path(mirrorsIni()), std::ios::binary).flush();
    mirror->Show();
    mirror->LoadMirrors(mirrorsIni());
    EXPECT_EQ(mirror->ListCount(), 0);
    host.said.clear();
    host.answers = {L"http://x.example/maps/"};
    mirror->cmdAdd_Click();
    // A valid address given to an empty list is added silently and saved as the file's only
    // mirror.
    EXPECT_EQ(host.said, std::vector<std::wstring>{});
    EXPECT_EQ(core::LoadMirrors(mirrorsIni()), std::vector<std::wstring>{L"http://x.example/maps/"});
    EXPECT_EQ(mirror->ListCount(), 1);
}

TEST_F(MirrorWindow, WebSiteOpensOnlyWebAddresses)
{
    mirror->Show();
    // The second row's site is a file: address pointing at a program, which must not be opened.
    mirror->AddItem(L"http://127.0.0.1:1/a/", L"http://site.example/");
    mirror->AddItem(L"http://127.0.0.1:1/b/", L"file:///c:/windows/system32/calc.exe");
    // Selection searches a dead mirror; the fake clock lets its waits pass at once.
    for (int row : {0, 1}) {
        mirror->ListIndex(row);
        // The URL label is found by its shown text among the STATIC children. Sending STN_CLICKED
        // through WM_COMMAND to the form acts as a click on it.
        HWND url = FindWindowExW(mirror->hwnd(), nullptr, L"STATIC", mirror->text(Label::Url).c_str());
        SendMessageW(mirror->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(url), STN_CLICKED),
                     reinterpret_cast<LPARAM>(url));
    }
    EXPECT_EQ(host.opened, (std::vector<std::wstring>{L"http://site.example/"}));
    // The refused address ends with a toast, not an open.
    EXPECT_EQ(host.said.back(), std::wstring(L"toast ") + text::kWebSiteRefused);
}

TEST_F(MirrorWindow, EveryRowOfTheMirrorFileShowsItsOwnWebSite)
{
    // Empty and one-character mirrors are not listed; the rows after them keep their sites.
    std::ofstream(std::filesystem::path(mirrorsIni()), std::ios::binary)
        << "[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=7\r\n"
           "[1]\r\nMirror=http://127.0.0.1:1/a/\r\nmirrorurl=http://site-a.example/\r\n"
           "[2]\r\nMirror=\r\nmirrorurl=http://empty.example/\r\n"
           "[3]\r\nMirror=x\r\nMirrorurl=http://one.example/\r\n"
           "[4]\r\nMirror=http://127.0.0.1:1/b\r\nMirrorurl=http://site-b.example/\r\n"
           "[5]\r\nMirror=http://127.0.0.1:1/c/\r\n"
           "[6]\r\nMirror=y\r\n"
           "[7]\r\nMirror=http://127.0.0.1:1/d/\r\nmirrorurl=http://site-d.example/\r\n";
    mirror->Show();
    mirror->LoadMirrors(mirrorsIni());
    EXPECT_EQ(mirror->rows(), (std::vector<maps::MirrorRow>{{L"http://127.0.0.1:1/a/", L"http://site-a.example/"},
                                                            {L"http://127.0.0.1:1/b/", L"http://site-b.example/"},
                                                            {L"http://127.0.0.1:1/c/", L""},
                                                            {L"http://127.0.0.1:1/d/", L"http://site-d.example/"}}));
    // Selecting each row (a search of a dead mirror, on the fake clock) and following its link.
    for (int row = 0; row < mirror->ListCount(); ++row) {
        mirror->ListIndex(row);
        // A row without a site shows no link to follow, so row c is skipped and three sites are
        // opened.
        if (!mirror->webSiteShown())
            continue;
        HWND url = FindWindowExW(mirror->hwnd(), nullptr, L"STATIC", mirror->text(Label::Url).c_str());
        SendMessageW(mirror->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(url), STN_CLICKED),
                     reinterpret_cast<LPARAM>(url));
    }
    EXPECT_EQ(host.opened, (std::vector<std::wstring>{L"http://site-a.example/", L"http://site-b.example/",
                                                       L"http://site-d.example/"}));
}

// Cancel, pause, the close box and leaving the program in the middle of things, against a
// slow mirror, each under a watchdog.
class MirrorInterrupted : public MirrorWindow {};

TEST_F(MirrorInterrupted, CancelCloseAndQuitEndWithoutHangOrCrash)
{
    const std::string map = MapBytes(300000), zip = Archive("ctf1.map", map, 0);
    MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip rate=30000\n",
                  {{L"index.html", IndexOf({"ctf1.zip"})}, {L"ctf1.zip", zip}});
    // True once the bytes label has left its reset text while the window is loaded, that is, bytes
    // of the archive have arrived.
    const auto transferring = [&] { return mirror->loaded() && mirror->text(Label::Bytes) != text::kNoBytes; };
    struct Case {
        const char* name;
        std::function<bool()> when;
        std::vector<std::function<void()>> steps;
        // toast: the case must end with exactly one cancellation toast and a partial archive.
        // quits: the case leaves the window's waits closing and must come last.
        bool toast;
        bool quits;
    } cases[] = {
        {"cancel in mid-transfer", transferring, {[&] { mirror->cmdCancel_Click(); }}, true, false},
        {"cancel while paused",
         transferring,
         {[&] { mirror->cmdPause_Click(); }, [&] { mirror->cmdCancel_Click(); }},
         true,
         false},
        {"close box in mid-transfer", transferring, {[&] { SendMessageW(mirror->hwnd(), WM_CLOSE, 0, 0); }}, true, false},
        {"close box during the search",
         [&] { return host.lastInfo.rfind(text::kQuerying, 0) == 0; },
         {[&] { SendMessageW(mirror->hwnd(), WM_CLOSE, 0, 0); }},
         false,
         false},
        // Last: the program is closing from here on for this window's waits.
        {"leaving the program in mid-transfer",
         transferring,
         {[&] {
             core::UnloadAllForms2();
             // Every later wait of this fixture now returns false, which the window's waits treat
             // as the program closing.
             waits.closing = true;
         }},
         true,
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(90);
        // Starts each case without the previous case's partial archive, so the size checks see
        // only this case's bytes.
        DeleteFileW(tempArchive(L"ctf1").c_str());
        waits.onWait = nullptr;
        // Later checks search only the part of the log written by this case.
        const size_t logBefore = lab.log().size();
        OpenFor(lab.url(L"/maps/"), L"ctf1");
        size_t step = 0;
        bool paused = false;
        std::function<void()> tick = [&] {
            // The first step waits for the case's condition; each following step runs on the next
            // wait after it.
            if (step < c.steps.size() && (step > 0 || c.when())) {
                auto run = c.steps[step++];
                run();
                // Latches true if the download reported itself paused after any step.
                paused = paused || (mirror->dl1() && mirror->dl1()->CPause());
            }
        };
        // The steps run inside the window's waits, as a click would.
        waits.onWait = tick;
        mirror->ListIndex(0);
        waits.onWait = nullptr;
        tick = nullptr;
        DrainMessages();

        EXPECT_EQ(step, c.steps.size());
        EXPECT_FALSE(mirror->loaded());
        EXPECT_EQ(mirror->hwnd(), nullptr);
        EXPECT_EQ(mirror->runningCalls(), 0);
        EXPECT_EQ(host.count(std::wstring(L"toast ") + text::kCancelledToast), c.toast ? 1u : 0u);
        EXPECT_EQ(host.count(std::wstring(L"balloon |") + text::kInstalled), 0u);
        EXPECT_FALSE(std::filesystem::exists(mapFile(L"ctf1")));
        if (c.toast) {
            const std::string partial = ReadFileBytes(tempArchive(L"ctf1"));
            EXPECT_GT(partial.size(), 0u);
            EXPECT_LT(partial.size(), zip.size());
            // The archive file was closed even though its transfer was cut short.
            EXPECT_TRUE(FileIsClosed(tempArchive(L"ctf1")));
        } else {
            // Closed during the search, so the archive was never requested.
            EXPECT_EQ(lab.log().find("ctf1.zip", logBefore), std::string::npos);
        }
        if (c.steps.size() == 2) {
            EXPECT_TRUE(paused);
        }
        // After the quit case the waits stay closing, so the window is not reopened.
        if (c.quits)
            break;
        // The window opens again as new.
        mirror->Show();
        EXPECT_TRUE(mirror->loaded());
        EXPECT_EQ(mirror->ListCount(), 0);
        mirror->Unload();
        DrainMessages();
    }
}

TEST_F(MirrorWindow, ReopeningWhileTheClosedWindowUnwinds)
{
    // The window is opened again from inside the search of the one just closed: the old
    // search stops and the new window is untouched by it.
    MirrorLab lab("/maps/ file=index.html\n", {{L"index.html", IndexOf({"ctf1.zip"})}});
    OpenFor(lab.url(L"/maps/"), L"ctf1");
    bool done = false;
    waits.onWait = [&] {
        // Acts once, when the info line starts with the querying text. The closed window's search
        // is still on the stack while the new window is shown and given a row.
        if (!done && host.lastInfo.rfind(text::kQuerying, 0) == 0) {
            done = true;
            SendMessageW(mirror->hwnd(), WM_CLOSE, 0, 0);
            mirror->Show();
            mirror->AddItem(L"http://127.0.0.1:1/new/");
        }
    };
    mirror->ListIndex(0);
    waits.onWait = nullptr;
    DrainMessages();
    EXPECT_TRUE(done);
    EXPECT_TRUE(mirror->loaded());
    // The new window holds only its own row; nothing of the old search reached it.
    EXPECT_EQ(mirror->rows(), (std::vector<maps::MirrorRow>{{L"http://127.0.0.1:1/new/", L""}}));
    EXPECT_EQ(mirror->text(Label::Info), L"");
    // The old search stopped before its page request was sent.
    EXPECT_EQ(lab.log().find("GET"), std::string::npos) << "the closed window's search never fetched";
}

// The picker: Map List fills it and shows it modally; the test acts from a timer while it is up.
class MapPicker : public MirrorWindow {
protected:
    // Static because the timer callback is a plain static function; it is set and cleared around
    // each Map List run.
    static inline std::function<void()> tick;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (tick)
            tick();
    }
    // Runs Map List; `whenShown` runs once the picker is up, `later` on each tick after that.
    void RunMapList(std::function<void(maps::frmMaps&)> whenShown, std::function<void()> later = {})
    {
        Watchdog watchdog(90);
        bool shown = false;
        // The timer fires inside the picker's modal loop. whenShown runs once, the first time the
        // picker reports itself shown modally.
        tick = [&] {
            if (!shown && mirror->picker().shownModal()) {
                shown = true;
                whenShown(mirror->picker());
            }
        };
        // The picker is answered from a timer while its modal loop waits; what follows runs
        // inside the waits of the download it starts.
        waits.onWait = [&] {
            if (shown && later)
                later();
        };
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, OnTimer);
        // Returns once the modal picker and anything it started have finished.
        mirror->cmdURL_Click();
        KillTimer(nullptr, timer);
        tick = nullptr;
        waits.onWait = nullptr;
        DrainMessages();
        EXPECT_TRUE(shown);
    }
};

TEST_F(MapPicker, ListsTheIndexInPageOrder)
{
    const std::string page = "<html><body><pre>first.zip ctf1.zip slayer2.zip ..\\..\\evil.zip con.zip ctf1.zip "
                             "ratrace.zip.old</pre></body></html>";
    MirrorLab lab("/maps/ file=index.html\n", {{L"index.html", page}});
    mirror->Show();
    mirror->AddItem(lab.url(L"/maps/"));
    mirror->lblMap(L"beavercreek");
    mirror->ListIndex(0);
    std::vector<std::wstring> listed;
    std::wstring count, shownMirror;
    RunMapList([&](maps::frmMaps& picker) {
        EXPECT_FALSE(IsWindowEnabled(mirror->hwnd())) << "modal over the mirror window";
        listed = picker.maps();
        count = picker.lblCount();
        shownMirror = picker.lblMirror();
        EXPECT_EQ(picker.cmbText(), L"ctf1");
        SendMessageW(picker.hwnd(), WM_CLOSE, 0, 0);
    });
    // The expected list keeps page order and the duplicate ctf1, and turns "ratrace.zip.old" into
    // "ratrace.old". first.zip, the traversal name and the device name are not listed.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"ctf1", L"slayer2", L"ctf1", L"ratrace.old"}));
    EXPECT_EQ(count, L"4 Maps Listed in Index:");
    EXPECT_EQ(shownMirror, lab.url(L"/maps/"));
    EXPECT_TRUE(IsWindowEnabled(mirror->hwnd()));
    EXPECT_TRUE(mirror->enabled(Button::MapList));
    // Filling the picker read only the index page and requested no archive.
    EXPECT_EQ(lab.log().find(".zip"), std::string::npos);
}

TEST_F(MapPicker, ClosedWhileThePageIsAwaitedLeavesTheButtonsEnabled)
{
    const struct {
        const char* name;
        std::string rule;
    } cases[] = {
        {"while the page is requested", "/maps/ file=index.html delay=300\n"},
        {"in the waits after an empty answer", "/maps/ status=404\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(90);
        MirrorLab lab(c.rule, {{L"index.html", IndexOf({"ctf1.zip"})}});
        mirror->Show();
        mirror->AddItem(lab.url(L"/maps/"));
        mirror->lblMap(L"other");
        mirror->ListIndex(0);
        bool closed = false;
        waits.onWait = [&] {
            // Closes the picker once, while Map List is disabled and the picker is loaded, that
            // is, while the page is still being awaited.
            if (!closed && !mirror->enabled(Button::MapList) && mirror->picker().loaded()) {
                SendMessageW(mirror->picker().hwnd(), WM_CLOSE, 0, 0);
                closed = true;
            }
        };
        mirror->cmdURL_Click();
        waits.onWait = nullptr;
        DrainMessages();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(mirror->picker().loaded());
        for (Button b : {Button::Add, Button::Remove, Button::Download, Button::MapList})
            EXPECT_TRUE(mirror->enabled(b)) << static_cast<int>(b);
        mirror->Unload();
        DrainMessages();
    }
}

TEST_F(MapPicker, InstalledChoiceGivesTheBalloonAndNoDownload)
{
    MirrorLab lab("/maps/ file=index.html\n", {{L"index.html", IndexOf({"ctf1.zip"})}});
    // A map file already present makes ctf1 count as installed.
    std::ofstream(std::filesystem::path(mapFile(L"ctf1"))) << "installed";
    mirror->Show();
    mirror->AddItem(lab.url(L"/maps/"));
    mirror->lblMap(L"other");
    mirror->ListIndex(0);
    host.said.clear();
    RunMapList([&](maps::frmMaps& picker) { picker.cmdDL_Click(); });
    // The balloon's title is the installed file's name, and the archive is never requested.
    EXPECT_EQ(host.said, (std::vector<std::wstring>{std::wstring(L"balloon ctf1.map|") + text::kAlreadyInstalled}));
    EXPECT_EQ(lab.log().find("ctf1.zip"), std::string::npos);
    EXPECT_TRUE(mirror->loaded());
}

TEST_F(MapPicker, CapitalisedChoiceDownloadsTheLowerCaseArchiveWithPauseAndCancel)
{
    const std::string zip = Archive("ctf1.map", MapBytes(300000), 0);
    // The index lists the archive in capitals; the request that follows must use the lower-case
    // name.
    MirrorLab lab("/maps/ file=index.html\n/maps/ctf1.zip file=ctf1.zip rate=30000\n",
                  {{L"index.html", IndexOf({"CTF1.zip"})}, {L"ctf1.zip", zip}});
    mirror->Show();
    mirror->AddItem(lab.url(L"/maps/"));
    mirror->lblMap(L"other");
    mirror->ListIndex(0);
    host.said.clear();
    int step = 0;
    bool enabledDuringDownload = false, pausedSeen = false;
    RunMapList([&](maps::frmMaps& picker) { picker.cmdDL_Click(); },
               [&] {
                   // Acts only once the transfer has brought bytes: it pauses on the first such
                   // wait and cancels on the next.
                   if (!mirror->loaded() || mirror->text(Label::Bytes) == text::kNoBytes)
                       return;
                   if (step == 0) {
                       // The mirror window is enabled again during the download, so the modal
                       // picker had already closed.
                       enabledDuringDownload = IsWindowEnabled(mirror->hwnd()) != FALSE;
                       mirror->cmdPause_Click();
                       pausedSeen = mirror->dl1()->CPause();
                       ++step;
                   } else if (step == 1) {
                       mirror->cmdCancel_Click();
                       ++step;
                   }
               });
    EXPECT_TRUE(lab.logShows("GET /maps/ctf1.zip"));
    EXPECT_TRUE(enabledDuringDownload) << "the picker closed before the download";
    EXPECT_TRUE(pausedSeen);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(host.count(std::wstring(L"toast ") + text::kCancelledToast), 1u);
    EXPECT_FALSE(mirror->loaded());
    // The cancelled archive was left closed.
    EXPECT_TRUE(FileIsClosed(tempArchive(L"ctf1")));
}

} // namespace
