/*
 * Runs maps::DownLoadControl against a local MirrorLab server. The server's script gives each path
 * a size and options such as status, version, length, delay, rate, drop and stall. A Recorder
 * turns every event into one text line, so tests compare whole sequences or their tails. A
 * message-only Host window posts actions that run inside the control's own message waits, which is
 * how cancel and pause arrive mid-transfer. Static file-writer and connection-probe hooks are
 * swapped in to simulate a full disk or no network, and reset to nullptr after use.
 */
#include "maps/download.h"

#include "lab/mirror.h"
#include "maps/dltext.h"
#include "maps/tests/mirror_lab.h"
#include "maps/waits.h"
#include "platform/controls/msgbox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using maps::DownLoadControl;
using mapstest::MirrorLab;

// Every event as one line, in the order raised.
struct Recorder {
    std::vector<std::wstring> lines;
    void attach(DownLoadControl& dl)
    {
        auto& e = dl.events();
        e.DLComplete = [this] { lines.push_back(L"DLComplete"); };
        e.DLError = [this](const std::wstring& t) { lines.push_back(L"DLError " + t); };
        e.DLECode = [this](int32_t c) { lines.push_back(L"DLECode " + std::to_wstring(c)); };
        e.RecievedBytes = [this](int32_t n) { lines.push_back(L"RecievedBytes " + std::to_wstring(n)); };
        e.Percent = [this](int32_t p) { lines.push_back(L"Percent " + std::to_wstring(p)); };
        e.StatusChange = [this](const std::wstring& t) { lines.push_back(L"StatusChange " + t); };
        e.Rate = [this](const std::wstring& t) { lines.push_back(L"Rate " + t); };
        e.TimeLeft = [this](const std::wstring& t) { lines.push_back(L"TimeLeft " + t); };
        e.ConnectionState = [this](const std::wstring& t) { lines.push_back(L"ConnectionState " + t); };
    }
    // Used both to require an event and to require that it never happened.
    bool has(const std::wstring& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Lines that start with `prefix`, in order.
    std::vector<std::wstring> starting(const std::wstring& prefix) const
    {
        std::vector<std::wstring> found;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0)
                found.push_back(l);
        return found;
    }
    std::vector<std::wstring> tail(size_t n) const
    {
        // Takes at most n lines from the end, so a short record gives all its lines.
        return std::vector<std::wstring>(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
    }
};

// A message-only window whose handler runs inside the control's waits, as the host's
// buttons do.
struct Host {
    HWND window = nullptr;
    // Static because the window procedure cannot reach an instance; it holds one pending action at
    // a time.
    static inline std::function<void()> onMessage;
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        if (m == WM_APP && onMessage) {
            // The action is copied before running, so an action that replaces or clears onMessage
            // does not destroy itself while running.
            auto run = onMessage;
            run();
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    Host()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DownLoadTestHost";
        RegisterClassW(&wc);
        // HWND_MESSAGE makes a hidden window that only receives messages; its handler runs only
        // when a message loop pumps, as the control's waits do.
        window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~Host()
    {
        DestroyWindow(window);
        // Cleared so the next test does not start with a leftover action.
        onMessage = nullptr;
    }
    void later(std::function<void()> action)
    {
        onMessage = std::move(action);
        PostMessageW(window, WM_APP, 0, 0);
    }
};

bool FileIsClosed(const std::wstring& path)
{
    // Opening with share mode 0 fails while any other handle is open, so success shows the control
    // has closed the file.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

const std::vector<std::wstring> kFailedTransfer(const std::wstring& url)
{
    // The last three events of every failed body transfer, in the order they are raised; code 1 is
    // the failure code the later tests expect.
    return {L"DLError Error Downloading File from : " + url, L"StatusChange Download Aborted Due To Error In Download!",
            L"DLECode 1"};
}

class DownLoadTest : public testing::Test {
protected:
    // Runs once, before any test of the suite.
    static void SetUpTestSuite() { mapstest::UseDeadProxy(); }
    void SetUp() override { recorder.attach(dl); }

    // The host's order: url and save path, header request, then the body.
    void fetch(const std::wstring& url, const std::wstring& save)
    {
        dl.url(url);
        dl.SaveLocation(save);
        dl.GetFileInformation();
        // The body is requested only when the header step found a size of at least one byte, as a
        // host would do.
        if (dl.FileSize() >= 1)
            dl.DownLoad();
    }

    testsupport::ScratchFolder scratch;
    DownLoadControl dl;
    Recorder recorder;
};

TEST_F(DownLoadTest, EventsPerChunkInOrderAndTheFileWhole)
{
    MirrorLab mirror("/a.zip size=5000\n");
    bool inDownloadDuringTransfer = false;
    dl.events().Percent = [&](int32_t p) {
        recorder.lines.push_back(L"Percent " + std::to_wstring(p));
        // Sampled from inside a Percent event, so it shows the control reports InDL during the
        // transfer.
        inDownloadDuringTransfer = dl.InDL();
    };
    const std::wstring save = scratch.file(L"a.zip");
    dl.url(mirror.url(L"/a.zip"));
    dl.SaveLocation(save);
    dl.GetFileInformation();
    EXPECT_EQ(recorder.lines, (std::vector<std::wstring>{L"StatusChange Initiating Connection.",
                                                          L"StatusChange Connection Accepted, Retrieving File Information.",
                                                          L"StatusChange Retrieving File Information Complete!"}));
    EXPECT_EQ(dl.FileSize(), 5000);
    EXPECT_TRUE(dl.FileExists());
    EXPECT_TRUE(dl.ResumeSupported());
    EXPECT_TRUE(dl.AResume());
    recorder.lines.clear();

    dl.DownLoad();
    // At least the opening line, one chunk group of five and the two closing lines.
    ASSERT_GE(recorder.lines.size(), 8u);
    EXPECT_EQ(recorder.lines.front(), L"StatusChange Opening " + save + L" For DATA Input.");
    EXPECT_EQ(recorder.tail(2), (std::vector<std::wstring>{L"DLComplete", L"StatusChange Download Successful!"}));
    // Between them, groups of five for every chunk (the empty last one included).
    const std::vector<std::wstring> passes(recorder.lines.begin() + 1, recorder.lines.end() - 2);
    ASSERT_EQ(passes.size() % 5, 0u);
    int32_t previous = 0;
    for (size_t i = 0; i < passes.size(); i += 5) {
        EXPECT_EQ(passes[i].rfind(L"Rate ", 0), 0u) << i;
        EXPECT_EQ(passes[i + 1].rfind(L"TimeLeft ", 0), 0u) << i;
        ASSERT_EQ(passes[i + 2].rfind(L"RecievedBytes ", 0), 0u) << i;
        // 14 is the length of "RecievedBytes ", so the rest is the running byte count.
        const int32_t bytes = std::stoi(passes[i + 2].substr(14));
        EXPECT_GE(bytes, previous);
        // No group may advance by more than the default chunk of 1024 bytes; counts never go back.
        EXPECT_LE(bytes - previous, 1024) << "at most one chunk";
        previous = bytes;
        EXPECT_EQ(passes[i + 3], L"Percent " + std::to_wstring(maps::dltext::PercentDone(bytes, 5000)));
        EXPECT_EQ(passes[i + 4], L"StatusChange Recieving File, Inputting DATA to File.");
    }
    EXPECT_EQ(previous, 5000);
    // Percent is the fourth line of the last group; the empty final chunk still reports 100.
    EXPECT_EQ(passes[passes.size() - 2], L"Percent 100");
    EXPECT_TRUE(inDownloadDuringTransfer);
    EXPECT_FALSE(dl.InDL());
    EXPECT_EQ(testsupport::ReadFileBytes(save), lab::GeneratedBytes(0, 5000));
    EXPECT_TRUE(FileIsClosed(save));
}

TEST_F(DownLoadTest, VersionOneZeroLeavesResumeAsItWas)
{
    MirrorLab mirror("/old.zip size=10 version=1.0\n/new.zip size=10\n");
    // The version 1.0 path turns resume support off. A later normal path turns it on, and fetching
    // the 1.0 path again must leave it on.
    fetch(mirror.url(L"/old.zip"), scratch.file(L"old.zip"));
    EXPECT_TRUE(recorder.has(L"DLComplete"));
    EXPECT_FALSE(dl.ResumeSupported());
    fetch(mirror.url(L"/new.zip"), scratch.file(L"new.zip"));
    EXPECT_TRUE(dl.ResumeSupported());
    fetch(mirror.url(L"/old.zip"), scratch.file(L"old.zip"));
    EXPECT_TRUE(dl.ResumeSupported()) << "1.0 leaves it";
}

TEST_F(DownLoadTest, RefusedAnswersGiveTheirCodesAndNoSize)
{
    MirrorLab mirror("/a.zip size=5000\n/401 status=401\n/403 status=403\n/404 status=404\n/500 status=500\n"
                     "/302 status=302 location=ftp://127.0.0.1/a.zip\n/bare size=100 version=none\n"
                     "/nolength size=100 length=omit\n/huge size=10 length=3000000000\n");
    const struct {
        const wchar_t* path;
        std::vector<std::wstring> events;
        bool exists;
    } cases[] = {
        {L"/401", {L"StatusChange Unauthorized Access, Download Terminated!", L"DLECode 401", L"DLError Unauthorized Access!"}, true},
        {L"/403", {L"StatusChange Access Denied, Download Terminated!", L"DLECode 403", L"DLError Access Denied!"}, true},
        {L"/404", {L"DLError File Not Found!", L"StatusChange File Not Found!", L"DLECode 2"}, false},
        {L"/500", {L"StatusChange Server Answered 500, Download Terminated!", L"DLECode 500", L"DLError Server Answered 500!"}, false},
        {L"/302", {L"StatusChange Server Answered 302, Download Terminated!", L"DLECode 302", L"DLError Server Answered 302!"}, false},
        {L"/bare", {L"DLError Error Reading File Headers.", L"StatusChange Error Reading File Headers!", L"DLECode 3"}, true},
        {L"/nolength", {L"DLError Error Reading File Headers.", L"StatusChange Error Reading File Headers!", L"DLECode 3"}, true},
        {L"/huge", {L"DLError Error Reading File Headers.", L"StatusChange Error Reading File Headers!", L"DLECode 3"}, true},
    };
    for (const auto& c : cases) {
        const std::string name(c.path, c.path + wcslen(c.path));
        dl.url(mirror.url(L"/a.zip"));
        // A good header pass first sets a size of 5000, so each refused answer must visibly clear
        // it to 0.
        dl.GetFileInformation();
        ASSERT_EQ(dl.FileSize(), 5000);
        recorder.lines.clear();
        dl.url(mirror.url(c.path));
        dl.SaveLocation(scratch.file(L"refused.zip"));
        dl.GetFileInformation();
        // The order of DLError, StatusChange and DLECode differs by case; 404 and header errors
        // use their own codes 2 and 3, while other statuses are passed as the code.
        EXPECT_EQ(recorder.tail(3), c.events) << name;
        EXPECT_EQ(dl.FileSize(), 0) << name << ": no stale size";
        if (name != "/bare") { // a body without a status line: what the system's HTTP layer makes of it varies
            EXPECT_EQ(dl.FileExists(), c.exists) << name;
        }
        // DownLoad is called anyway, to show that no completion follows a refused header.
        dl.DownLoad(); // a host that went on anyway gets no file
        EXPECT_FALSE(recorder.has(L"DLComplete")) << name;
    }
}

TEST_F(DownLoadTest, ShortDroppedOrStalledBodiesFailWithCodeOne)
{
    MirrorLab mirror("/short.zip size=100 length=5000\n/drop.zip size=100000 drop-after=5000\n"
                     "/stall.zip size=100000 stall-after=3000\n/trickle.zip size=300 trickle\n");
    maps::FakeClockWaits clock(1);
    // These waits stay in place for the whole test, including the trickle case after the loop.
    maps::ScopedWaits use(clock);
    for (const wchar_t* path : {L"/short.zip", L"/drop.zip", L"/stall.zip"}) {
        const std::string name(path, path + wcslen(path));
        recorder.lines.clear();
        const std::wstring save = scratch.file(L"partial.zip");
        fetch(mirror.url(path), save);
        EXPECT_EQ(recorder.tail(3), kFailedTransfer(mirror.url(path))) << name;
        EXPECT_FALSE(recorder.has(L"DLComplete")) << name;
        EXPECT_FALSE(dl.InDL());
        EXPECT_TRUE(FileIsClosed(save)) << name;
        // Whatever arrived before the failure is kept on disk.
        EXPECT_FALSE(testsupport::ReadFileBytes(save).empty()) << name << ": the partial file stays";
    }
    recorder.lines.clear();
    const std::wstring save = scratch.file(L"trickle.zip");
    fetch(mirror.url(L"/trickle.zip"), save);
    // A body sent a byte at a time must still complete, not count as stalled.
    EXPECT_TRUE(recorder.has(L"DLComplete")) << "one-byte chunks do not end the body";
    EXPECT_EQ(testsupport::ReadFileBytes(save), lab::GeneratedBytes(0, 300));
}

TEST_F(DownLoadTest, AFailedLastWriteIsAFailedTransfer)
{
    // The last gathered bytes are written as the file closes: for a small file that is the
    // only write.
    MirrorLab mirror("/small.zip size=3000\n/large.zip size=200000\n");
    struct Case {
        const wchar_t* path;
        size_t size;
    } cases[] = {{L"/small.zip", 3000}, {L"/large.zip", 200000}};
    for (const auto& c : cases) {
        const std::string name(c.path, c.path + wcslen(c.path));
        size_t written = 0;
        DownLoadControl::SetFileWriter([&](void* handle, const char* bytes, size_t count) {
            // Fails exactly the piece that would reach the full size. At 3000 bytes that is the
            // only write, made at close; at 200000 it is the last of several.
            if (written + count >= c.size)
                return false; // the disk is full at the last piece
            DWORD done = 0;
            WriteFile(static_cast<HANDLE>(handle), bytes, static_cast<DWORD>(count), &done, nullptr);
            written += done;
            return done == count;
        });
        recorder.lines.clear();
        const std::wstring save = scratch.file(L"full.zip");
        fetch(mirror.url(c.path), save);
        // Reset before the checks, so a failed expectation does not leave the hook in place for
        // other tests.
        DownLoadControl::SetFileWriter(nullptr);
        EXPECT_EQ(recorder.tail(3), kFailedTransfer(mirror.url(c.path))) << name;
        EXPECT_FALSE(recorder.has(L"DLComplete")) << name;
        EXPECT_FALSE(recorder.has(L"StatusChange Download Successful!")) << name;
        EXPECT_FALSE(dl.InDL()) << name;
        EXPECT_TRUE(FileIsClosed(save)) << name;
    }
}

TEST_F(DownLoadTest, CancelInTheHeaderWait)
{
    MirrorLab mirror("/a.zip size=5000\n/slow.zip size=1000 delay=400\n");
    Host host;
    dl.url(mirror.url(L"/a.zip"));
    dl.GetFileInformation();
    ASSERT_EQ(dl.FileSize(), 5000);
    recorder.lines.clear();
    dl.events().StatusChange = [&](const std::wstring& t) {
        recorder.lines.push_back(L"StatusChange " + t);
        // The cancel is posted when the connection starts, so it runs while the control waits for
        // the slow header.
        if (t == maps::dltext::kInitiating)
            host.later([&] { dl.Cancel(); });
    };
    dl.url(mirror.url(L"/slow.zip"));
    dl.GetFileInformation();
    // The header-stage cancel ends with lowercase "cancelled.", unlike the body-stage
    // "Cancelled."; code 4 marks a cancel, and the size stays 0.
    EXPECT_EQ(recorder.tail(2), (std::vector<std::wstring>{L"DLECode 4", L"StatusChange cancelled."}));
    EXPECT_TRUE(recorder.has(L"StatusChange Cancelling.."));
    EXPECT_EQ(dl.FileSize(), 0);
    // CCancel reports false again after the cancel has been handled.
    EXPECT_FALSE(dl.CCancel()) << "cleared";
}

TEST_F(DownLoadTest, CancelMidBodyAndWhilePaused)
{
    MirrorLab mirror("/slow.zip size=400000 rate=40000\n");
    Host host;
    const std::wstring save = scratch.file(L"slow.zip");
    dl.events().Percent = [&](int32_t) {
        // The check for a pending action keeps exactly one cancel posted, however many Percent
        // events follow.
        if (dl.InDL() && !Host::onMessage)
            host.later([&] { dl.Cancel(); });
    };
    fetch(mirror.url(L"/slow.zip"), save);
    EXPECT_EQ(recorder.tail(2), (std::vector<std::wstring>{L"DLECode 4", L"StatusChange Cancelled."}));
    EXPECT_FALSE(recorder.has(L"DLComplete"));
    EXPECT_FALSE(dl.InDL());
    EXPECT_TRUE(FileIsClosed(save));
    // The rate limit keeps the body slow enough that the cancel lands before all 400000 bytes
    // arrive.
    EXPECT_LT(testsupport::ReadFileBytes(save).size(), 400000u);

    // Paused after its first chunk, then cancelled: the pause wait ends too.
    recorder.lines.clear();
    // The first part left its action in place; it must be cleared, or the checks for a pending
    // action below would never pass.
    Host::onMessage = nullptr;
    int pausedSeen = 0;
    dl.events().Percent = [&](int32_t) {
        if (!dl.CPause() && !Host::onMessage)
            dl.Pause(true);
    };
    dl.events().StatusChange = [&](const std::wstring& t) {
        recorder.lines.push_back(L"StatusChange " + t);
        // The cancel is posted only on the third "paused" status, so the control has been waiting
        // in its pause loop and must still react.
        if (t == maps::dltext::kPaused && ++pausedSeen == 3)
            host.later([&] { dl.Cancel(); });
    };
    fetch(mirror.url(L"/slow.zip"), save);
    EXPECT_EQ(recorder.tail(2), (std::vector<std::wstring>{L"DLECode 4", L"StatusChange Cancelled."}));
    EXPECT_GE(pausedSeen, 3);
    EXPECT_FALSE(dl.InDL());
    EXPECT_TRUE(FileIsClosed(save));
}

TEST_F(DownLoadTest, ResumeAppendsAfter206RewritesAfter200FailsOtherwise)
{
    MirrorLab mirror("/a.zip size=5000\n/ignore.zip size=5000 range=ignore\n/old.zip size=5000 version=1.0\n");
    const std::wstring save = scratch.file(L"resume.zip");
    auto resume = [&](const std::wstring& path, const std::string& partial) {
        WriteBytes(save, partial);
        dl.url(mirror.url(path));
        dl.SaveLocation(save);
        dl.GetFileInformation();
        recorder.lines.clear();
        // The recorder is cleared after the header pass, so only the resume's events are compared.
        dl.DLResume();
    };

    resume(L"/a.zip", lab::GeneratedBytes(0, 1000));
    EXPECT_TRUE(recorder.has(L"DLComplete"));
    EXPECT_EQ(testsupport::ReadFileBytes(save), lab::GeneratedBytes(0, 5000));
    // The request must ask for the bytes after the 1000 already on disk, and the byte counts must
    // include them.
    EXPECT_TRUE(mirror.logShows("header Range: bytes=1000-"));
    const auto received = recorder.starting(L"RecievedBytes ");
    ASSERT_FALSE(received.empty());
    EXPECT_GT(std::stoi(received.front().substr(14)), 1000) << "counts the partial part";
    EXPECT_EQ(recorder.starting(L"Percent ").back(), L"Percent 100");

    resume(L"/ignore.zip", lab::GeneratedBytes(0, 1000));
    EXPECT_TRUE(recorder.has(L"DLComplete"));
    // This server ignores the range and sends the whole file, which must overwrite the file rather
    // than extend it.
    EXPECT_EQ(testsupport::ReadFileBytes(save), lab::GeneratedBytes(0, 5000)) << "rewritten from its first byte";

    // A partial file already at full size asks for a range past the end, which fails as a
    // transfer; the file must stay as it was.
    resume(L"/a.zip", lab::GeneratedBytes(0, 5000)); // past the end: 416
    EXPECT_EQ(recorder.tail(3), kFailedTransfer(mirror.url(L"/a.zip")));
    EXPECT_EQ(testsupport::ReadFileBytes(save), lab::GeneratedBytes(0, 5000)) << "left as it was";

    DeleteFileW(save.c_str());
    recorder.lines.clear();
    dl.DLResume();
    EXPECT_EQ(recorder.lines, (std::vector<std::wstring>{L"DLError Resume File Not Found!", L"DLECode 6",
                                                          L"StatusChange Resume File Not Found, Aborting Download!"}));

    // A fresh control is needed because, as the version test shows, a 1.0 answer leaves an earlier
    // resume flag unchanged; on a new control it stays off, giving code 7.
    DownLoadControl fresh;
    Recorder freshEvents;
    freshEvents.attach(fresh);
    WriteBytes(save, "x");
    fresh.url(mirror.url(L"/old.zip"));
    fresh.SaveLocation(save);
    fresh.GetFileInformation();
    freshEvents.lines.clear();
    fresh.DLResume();
    EXPECT_EQ(freshEvents.lines, (std::vector<std::wstring>{L"DLError Resume Not Supported!", L"DLECode 7",
                                                             L"StatusChange Resume NotSupported, Aborting Download!"}));
}

TEST_F(DownLoadTest, HostClosingInItsPercentHandler)
{
    MirrorLab mirror("/a.zip size=100000\n");
    const std::wstring save = scratch.file(L"closed.zip");
    auto owned = std::make_unique<DownLoadControl>();
    Recorder events;
    events.attach(*owned);
    owned->events().Percent = [&](int32_t) {
        events.lines.push_back(L"Percent");
        // The control is destroyed inside its own event; the test expects no later event and a
        // closed file.
        owned.reset(); // the mirror window unloads itself here
    };
    owned->url(mirror.url(L"/a.zip"));
    owned->SaveLocation(save);
    owned->GetFileInformation();
    owned->DownLoad();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(events.lines.back(), L"Percent") << "nothing raised after the host went";
    EXPECT_TRUE(FileIsClosed(save));
    EXPECT_TRUE(DeleteFileW(save.c_str()));
}

TEST_F(DownLoadTest, MessagesFlowWhileDataComesFast)
{
    MirrorLab mirror("/a.zip size=3000000\n");
    Host host;
    // Posted before the transfer begins; it must be handled before completion even though data
    // arrives without pause.
    host.later([&] { recorder.lines.push_back(L"message"); });
    fetch(mirror.url(L"/a.zip"), scratch.file(L"fast.zip"));
    const auto message = std::find(recorder.lines.begin(), recorder.lines.end(), L"message");
    const auto complete = std::find(recorder.lines.begin(), recorder.lines.end(), L"DLComplete");
    ASSERT_NE(complete, recorder.lines.end());
    EXPECT_LT(message, complete);
}

TEST_F(DownLoadTest, ConnectionCheckThroughTheProbe)
{
    MirrorLab mirror("/a.zip size=10\n");
    controls::RecordedMessageBoxes boxes;
    dl.OnlineCheck(true);
    dl.url(mirror.url(L"/a.zip"));
    dl.SaveLocation(scratch.file(L"online.zip"));

    // The probe reports no connection: header and body requests each end with code 5, and only one
    // message box appears.
    DownLoadControl::SetConnectionProbe([](uint32_t& flags) { flags = 0; return false; });
    dl.GetFileInformation();
    EXPECT_EQ(recorder.lines, (std::vector<std::wstring>{L"DLECode 5", L"DLError No Connection Found!",
                                                          L"StatusChange Download aborted, no connection present!"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, L"You are not currently connected to the internet!\r\nThe download will be aborted!");
    EXPECT_EQ(boxes.shown[0].title, L"Torvane X");
    EXPECT_FALSE(dl.Connected());
    recorder.lines.clear();
    dl.DownLoad();
    EXPECT_EQ(recorder.lines, (std::vector<std::wstring>{L"DLECode 5", L"DLError No Connection Found!",
                                                          L"StatusChange Download aborted, no connection present!"}));

    // With these flags, the expected first two lines are the LAN and proxy connection states, in
    // that order.
    DownLoadControl::SetConnectionProbe([](uint32_t& flags) { flags = 2 | 4; return true; });
    recorder.lines.clear();
    fetch(mirror.url(L"/a.zip"), scratch.file(L"online.zip"));
    DownLoadControl::SetConnectionProbe(nullptr);
    EXPECT_EQ(recorder.lines[0], L"ConnectionState Connected Via LAN.");
    EXPECT_EQ(recorder.lines[1], L"ConnectionState Connected Through A Proxy.");
    EXPECT_TRUE(dl.Connected());
    EXPECT_TRUE(recorder.has(L"DLComplete"));
}

struct ChangeLog : controls::PropertyChangeSink {
    std::vector<std::wstring> keys;
    void propertyChanged(const std::wstring& key) override { keys.push_back(key); }
};

TEST(DownLoadControlProperties, StoredWithDefaultsAndChangeNotices)
{
    ChangeLog changes;
    DownLoadControl dl(&changes);
    controls::PropertyBag bag;
    dl.WriteProperties(bag);
    // A control with only default values writes nothing to the bag.
    EXPECT_TRUE(bag.items().empty()) << "defaults are not stored";
    EXPECT_EQ(dl.CHUNK(), 1024);
    EXPECT_EQ(dl.SaveLocation(), L"C:\\brim.tmp");

    dl.ROLLBACK(5);
    dl.PromptOverwrite(true);
    dl.OnlineCheck(true);
    dl.KeepType(true);
    dl.SaveLocation(L"D:\\x.tmp");
    dl.CHUNK(4096);
    dl.url(L"http://127.0.0.1/b.zip");
    // Each setter sends one change notice under its own key, in call order; the URL's notice key
    // is "Url" while its bag key is "URL".
    EXPECT_EQ(changes.keys, (std::vector<std::wstring>{L"ROLLBACK", L"PromptOverwrite", L"OnlineCheck", L"KeepType",
                                                       L"SaveLocation", L"CHUNK", L"Url"}));
    dl.WriteProperties(bag);
    EXPECT_EQ(bag.readText(L"URL", L""), L"http://127.0.0.1/b.zip");
    EXPECT_EQ(bag.readLong(L"CHUNK", 0), 4096);
    // ROLLBACK was set to 5 yet is not written to the bag.
    EXPECT_FALSE(bag.has(L"ROLLBACK"));
    DownLoadControl loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.url(), L"http://127.0.0.1/b.zip");
    EXPECT_EQ(loaded.SaveLocation(), L"D:\\x.tmp");
    EXPECT_TRUE(loaded.KeepType());
    EXPECT_TRUE(loaded.OnlineCheck());
    EXPECT_TRUE(loaded.PromptOverwrite());
}

TEST(DownLoadControlProperties, KeepTypeSavePath)
{
    // The expected results: the URL's extension replaces the save path's own; a save path without
    // one gives just "zip"; a URL ending in "\x" after its last dot leaves only the dot.
    EXPECT_EQ(maps::KeepTypePath(L"C:\\brim.tmp", L"http://m/maps/b.zip"), L"C:\\brim.zip");
    EXPECT_EQ(maps::KeepTypePath(L"C:\\temp\\download", L"http://m/maps/b.zip"), L"zip");
    EXPECT_EQ(maps::KeepTypePath(L"C:\\brim.tmp", L"http://m/a.\\..\\x"), L"C:\\brim.");
}

TEST(DownLoadControlWindow, StaysFourHundredEightyTwipsSquare)
{
    HWND parent = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    DownLoadControl dl;
    dl.CreateWindowOn(parent, 10, 10);
    ASSERT_NE(dl.hWnd(), nullptr);
    // Whatever size is asked for, the control's window must stay 32 by 32 pixels.
    SetWindowPos(static_cast<HWND>(dl.hWnd()), nullptr, 20, 20, 200, 90, SWP_NOZORDER);
    RECT r;
    GetWindowRect(static_cast<HWND>(dl.hWnd()), &r);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    DestroyWindow(parent);
}

} // namespace
