#include "maps/inet.h"

#include "lab/mirror.h"
#include "maps/tests/mirror_lab.h"
#include "maps/waits.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using maps::Chunk;
using maps::InternetTransfer;
using mapstest::MirrorLab;

class TransferTest : public testing::Test {
protected:
    // Runs once for the whole suite, before any mirror starts.
    static void SetUpTestSuite() { mapstest::UseDeadProxy(); }

    // Starts the request and waits, as the download control does, for its headers.
    static void Start(InternetTransfer& transfer, const std::wstring& url, const std::wstring& headers = {})
    {
        transfer.URL(url);
        transfer.Execute(L"GET", headers);
        // When a wait fails, ASSERT returns only from Start, and the calling test keeps running.
        while (transfer.StillExecuting())
            ASSERT_TRUE(maps::CurrentWaits().wait(10, transfer.ReadyEvent()));
    }

    // Reads the body to its end; the last chunk's kind tells how it ended.
    static Chunk::Kind ReadAll(InternetTransfer& transfer, std::string& body, size_t chunkSize = 1024)
    {
        // Data chunks are appended; any other kind (End, Failed, Interrupted or Closing) ends the
        // loop and is returned.
        for (;;) {
            Chunk chunk = transfer.GetChunk(chunkSize);
            if (chunk.kind != Chunk::Kind::Data)
                return chunk.kind;
            EXPECT_FALSE(chunk.bytes.empty()) << "data chunks are never empty";
            EXPECT_LE(chunk.bytes.size(), chunkSize);
            body += chunk.bytes;
        }
    }
};

TEST_F(TransferTest, StatusLineLengthAndBodyWhole)
{
    MirrorLab mirror("/a.zip size=5000\n/old.zip size=10 version=1.0\n");
    ASSERT_NE(mirror.port(), 0);
    InternetTransfer transfer;
    Start(transfer, mirror.url(L"/a.zip"));
    EXPECT_EQ(transfer.GetHeader().substr(0, 15), L"HTTP/1.1 200 OK");
    EXPECT_EQ(transfer.GetHeader(L"Content-Length"), L"5000");
    EXPECT_EQ(transfer.GetHeader(L"content-length"), L"5000");
    EXPECT_EQ(transfer.GetHeader(L"X-Missing"), L"");
    std::string body;
    // 5000 bytes read in chunks of 700 arrive as seven full chunks and one of 100, then End.
    EXPECT_EQ(ReadAll(transfer, body, 700), Chunk::Kind::End);
    EXPECT_EQ(body, lab::GeneratedBytes(0, 5000));

    Start(transfer, mirror.url(L"/old.zip"));
    // The same transfer serves a second request; the version=1.0 rule makes the mirror answer with
    // an HTTP/1.0 status line.
    EXPECT_EQ(transfer.GetHeader().substr(0, 12), L"HTTP/1.0 200");
}

TEST_F(TransferTest, BodyWholeAcrossOneByteWritesAndAShortStall)
{
    MirrorLab mirror("/trickle.zip size=300 trickle\n/stall.zip size=3000 stall-after=1000 stall-ms=400\n");
    InternetTransfer transfer;
    for (const wchar_t* path : {L"/trickle.zip", L"/stall.zip"}) {
        Start(transfer, mirror.url(path));
        std::string body;
        EXPECT_EQ(ReadAll(transfer, body), Chunk::Kind::End);
        // The second character of the path tells the two cases apart: 't' for trickle, 's' for
        // stall.
        EXPECT_EQ(body, lab::GeneratedBytes(0, path[1] == L't' ? 300 : 3000));
    }
}

TEST_F(TransferTest, RangeHeaderReachesTheMirror)
{
    MirrorLab mirror("/a.zip size=5000\n");
    InternetTransfer transfer;
    // The caller's extra header is sent as given, so the mirror answers 206 with the range
    // starting at 100.
    Start(transfer, mirror.url(L"/a.zip"), L"Range: bytes=100-\r\n");
    EXPECT_EQ(transfer.GetHeader().substr(0, 12), L"HTTP/1.1 206");
    EXPECT_EQ(transfer.GetHeader(L"Content-Range"), L"bytes 100-4999/5000");
    std::string body;
    EXPECT_EQ(ReadAll(transfer, body), Chunk::Kind::End);
    EXPECT_EQ(body, lab::GeneratedBytes(100, 4900));
    EXPECT_TRUE(mirror.logShows("header Range: bytes=100-"));
}

TEST_F(TransferTest, WholePageAsWindows1252Text)
{
    MirrorLab mirror("/page.html file=page.html\n/big.html size=9000000\n/gone.html status=404\n",
                     {{L"page.html", "<b>caf\xE9 \x95</b>"}});
    InternetTransfer transfer;
    // The page's bytes come back as wide text decoded from Windows-1252. A body of 9000000 bytes
    // and a 404 page both give empty text, and the transfer fetches normally afterwards.
    EXPECT_EQ(transfer.OpenURL(mirror.url(L"/page.html")), L"<b>caf\u00E9 \u2022</b>");
    EXPECT_EQ(transfer.OpenURL(mirror.url(L"/big.html")), L"") << "above the cap";
    EXPECT_EQ(transfer.OpenURL(mirror.url(L"/gone.html")), L"") << "an error page is not the page";
    EXPECT_EQ(transfer.OpenURL(mirror.url(L"/page.html")), L"<b>caf\u00E9 \u2022</b>") << "free for the next";
    // SharedPageFetcher returns the same object on every call.
    EXPECT_EQ(&maps::SharedPageFetcher(), &maps::SharedPageFetcher());
}

TEST_F(TransferTest, OnlyHttpAddressesAreFetched)
{
    InternetTransfer transfer;
    // Each of these addresses fails before any connection: OpenURL returns nothing, Execute starts
    // nothing, there is no header, and reading reports Failed.
    for (const wchar_t* url : {L"ftp://127.0.0.1/a.zip", L"file:///C:/windows/win.ini", L"127.0.0.1/a.zip",
                               L"javascript:alert(1)", L"http://", L"http://user@127.0.0.1/"}) {
        EXPECT_EQ(transfer.OpenURL(url), L"") << std::string(url, url + wcslen(url));
        transfer.URL(url);
        transfer.Execute();
        EXPECT_FALSE(transfer.StillExecuting());
        EXPECT_EQ(transfer.GetHeader(), L"");
        EXPECT_EQ(transfer.GetChunk(100).kind, Chunk::Kind::Failed);
    }
}

TEST_F(TransferTest, RedirectsFollowedOnlyToHttp)
{
    MirrorLab mirror("/a.zip size=50\n/moved status=302 location=/a.zip\n/away status=302 location=ftp://127.0.0.1/a.zip\n"
                     "/nowhere status=302\n");
    InternetTransfer transfer;
    // A 302 to a path on the same server is followed, so the caller sees the 200 of /a.zip. A
    // location with another scheme, or no location at all, leaves the 302 itself as the answer.
    Start(transfer, mirror.url(L"/moved"));
    EXPECT_EQ(transfer.GetHeader().substr(0, 12), L"HTTP/1.1 200");
    for (const wchar_t* path : {L"/away", L"/nowhere"}) {
        Start(transfer, mirror.url(path));
        EXPECT_EQ(transfer.GetHeader().substr(0, 12), L"HTTP/1.1 302");
    }
}

TEST_F(TransferTest, DeadPortAndSilentServerGiveNothingWithinTheTimeouts)
{
    MirrorLab mirror("/never.html size=10 delay=600000\n");
    // The fake clock is installed for this scope, so the 45-second time-outs pass in simulated
    // time.
    maps::FakeClockWaits clock(0);
    maps::ScopedWaits use(clock);
    InternetTransfer transfer;
    const int deadPort = testsupport::FreePort(false);
    EXPECT_EQ(transfer.OpenURL(L"http://127.0.0.1:" + std::to_wstring(deadPort) + L"/x.html"), L"");

    const double start = clock.seconds();
    EXPECT_EQ(transfer.OpenURL(mirror.url(L"/never.html")), L"");
    const double waited = clock.seconds() - start;
    EXPECT_GE(waited, 45.0) << "connect and receive time-outs";
    EXPECT_LT(waited, 46.0);
}

TEST_F(TransferTest, DroppedConnectionAndLongStallAreReadFailures)
{
    // short.zip announces 5000 bytes but sends 100, so its early end must read as a failure, like
    // the dropped connection.
    MirrorLab mirror("/drop.zip size=100000 drop-after=5000\n/stall.zip size=100000 stall-after=1000\n"
                     "/short.zip size=100 length=5000\n");
    InternetTransfer transfer;
    for (const wchar_t* path : {L"/drop.zip", L"/short.zip"}) {
        Start(transfer, mirror.url(path));
        std::string body;
        EXPECT_EQ(ReadAll(transfer, body), Chunk::Kind::Failed) << "never taken for the end";
    }

    maps::FakeClockWaits clock(1);
    maps::ScopedWaits use(clock);
    Start(transfer, mirror.url(L"/stall.zip"));
    const double start = clock.seconds();
    std::string body;
    EXPECT_EQ(ReadAll(transfer, body), Chunk::Kind::Failed);
    // The 1000 bytes before the stall arrive; the read then gives up after 30 fake seconds.
    EXPECT_EQ(body, lab::GeneratedBytes(0, 1000));
    EXPECT_GE(clock.seconds() - start, 30.0);
    EXPECT_LT(clock.seconds() - start, 31.0);
}

// A message-only window whose handler runs inside the transfer's waits.
struct HandlerWindow {
    HWND window = nullptr;
    // Static so the plain window procedure can reach the test's lambda.
    static inline std::function<void()> onMessage;
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        if (m == WM_APP && onMessage)
            onMessage();
        return DefWindowProcW(w, m, wp, lp);
    }
    HandlerWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TransferTestHandler";
        RegisterClassW(&wc);
        // HWND_MESSAGE makes a message-only window that is never shown; its posted messages reach
        // Proc only when this thread dispatches messages.
        window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~HandlerWindow()
    {
        DestroyWindow(window);
        // Cleared so a later use cannot run a lambda whose captured locals are gone.
        onMessage = nullptr;
    }
    void post() { PostMessageW(window, WM_APP, 0, 0); }
};

TEST_F(TransferTest, CancelOrClosingInterruptsAWaitingRead)
{
    MirrorLab mirror("/stall.zip size=100000 stall-after=1000\n");
    HandlerWindow handler;
    auto transfer = std::make_unique<InternetTransfer>();
    Start(*transfer, mirror.url(L"/stall.zip"));
    std::string body;
    handler.onMessage = [&] { transfer->Cancel(); };
    handler.post();
    EXPECT_EQ(ReadAll(*transfer, body), Chunk::Kind::Interrupted);

    // The transfer dropped by a handler inside the wait.
    Start(*transfer, mirror.url(L"/stall.zip"));
    body.clear();
    // Takes exactly the 1000 bytes before the stall, so the next GetChunk has to wait and the
    // posted handler runs inside it.
    while (body.size() < 1000) {
        Chunk chunk = transfer->GetChunk(1000);
        ASSERT_EQ(chunk.kind, Chunk::Kind::Data);
        body += chunk.bytes;
    }
    handler.onMessage = [&] { transfer.reset(); };
    // The handler destroys the transfer during its own GetChunk; the call still returns
    // Interrupted, and the pointer is left empty.
    handler.post();
    EXPECT_EQ(transfer->GetChunk(1000).kind, Chunk::Kind::Interrupted);
    EXPECT_EQ(transfer, nullptr);

    transfer = std::make_unique<InternetTransfer>();
    Start(*transfer, mirror.url(L"/stall.zip"));
    maps::FakeClockWaits closing(1);
    // After three waits the fake waits report closing, which ReadAll receives as the Closing kind
    // rather than data or a failure.
    closing.closeAfterWaits(3);
    maps::ScopedWaits use(closing);
    body.clear();
    EXPECT_EQ(ReadAll(*transfer, body), Chunk::Kind::Closing);
}

} // namespace
