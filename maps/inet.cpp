#include "maps/inet.h"

#include "maps/cp1252.h"
#include "maps/http.h"
#include "maps/waits.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace maps {

namespace {

constexpr int kMaxRedirects = 5;
constexpr size_t kReadPiece = 64 * 1024;
constexpr size_t kBufferedLimit = 1u << 20; // the worker pauses while this much is unread
constexpr int kPollMs = 10;
constexpr size_t kWakeReaderAt = 64 * 1024; // unread bytes that end the reader's wait early

constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                                INTERNET_FLAG_NO_AUTH;

bool IsRedirect(DWORD status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

std::wstring QueryText(HINTERNET request, DWORD what)
{
    DWORD size = 0;
    HttpQueryInfoW(request, what, nullptr, &size, nullptr);
    if (size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (!HttpQueryInfoW(request, what, text.data(), &size, nullptr))
        return {};
    text.resize(size / sizeof(wchar_t));
    return text;
}

} // namespace

// What the worker and the window thread share; the worker holds its own reference, so a
// transfer dropped mid-request leaves the worker to finish alone.
struct InternetTransfer::Shared {
    std::mutex mutex;
    std::condition_variable roomToRead;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool headersDone = false;
    bool finished = false;
    bool failed = false;
    bool cancelled = false;
    std::wstring headerBlock;
    std::string buffer;        // body bytes the reader has not taken yet
    int64_t arrived = 0;       // body bytes received in all
    bool readerWaiting = false; // the window thread waits for `ready`

    ~Shared() { CloseHandle(ready); }

    void finish(bool failure)
    {
        std::lock_guard<std::mutex> lock(mutex);
        headersDone = true;
        finished = true;
        failed = failed || failure;
        SetEvent(ready);
    }
};

namespace {

void RunRequest(std::shared_ptr<InternetTransfer::Shared> shared, std::wstring url, std::wstring headers,
                TransferLimits limits)
{
    for (int hop = 0;; ++hop) {
        const auto parts = ParseHttpUrl(url);
        if (!parts)
            return shared->finish(true);
        // Loopback peers are reached directly: the environment's proxy must not see them.
        const DWORD access = IsLoopbackHost(parts->host) ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG;
        HINTERNET session = InternetOpenW(L"TorvaneX", access, nullptr, nullptr, 0);
        if (!session)
            return shared->finish(true);
        DWORD connect = static_cast<DWORD>(limits.connectMs), receive = static_cast<DWORD>(limits.receiveMs);
        InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
        InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
        InternetSetOptionW(session, INTERNET_OPTION_SEND_TIMEOUT, &receive, sizeof receive);

        const DWORD flags = kRequestFlags | (parts->secure ? INTERNET_FLAG_SECURE : 0);
        HINTERNET request = InternetOpenUrlW(session, url.c_str(), headers.empty() ? nullptr : headers.c_str(),
                                             static_cast<DWORD>(headers.size()), flags, 0);
        if (!request) {
            InternetCloseHandle(session);
            return shared->finish(true);
        }

        DWORD status = 0, size = sizeof status;
        HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
        if (IsRedirect(status) && hop < kMaxRedirects) {
            if (const auto target = RedirectTarget(url, QueryText(request, HTTP_QUERY_LOCATION))) {
                InternetCloseHandle(request);
                InternetCloseHandle(session);
                url = *target;
                continue;
            }
        }

        const std::wstring block = QueryText(request, HTTP_QUERY_RAW_HEADERS_CRLF);
        const auto announced = ParseContentLength(HeaderValue(block, L"Content-Length"));
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->headerBlock = block;
            shared->headersDone = true;
            SetEvent(shared->ready);
        }

        bool failure = false;
        int64_t received = 0;
        std::string piece(kReadPiece, '\0');
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                // Once full, wait until the reader has taken what is there (it takes it whole).
                if (shared->buffer.size() >= kBufferedLimit)
                    shared->roomToRead.wait(lock, [&] { return shared->cancelled || shared->buffer.size() < kBufferedLimit; });
                if (shared->cancelled)
                    break;
            }
            // A plain read waits until its whole buffer is full; asking what is there first
            // hands on each arrival as it comes (a trickle, a stall after some bytes).
            DWORD available = 0;
            if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
                failure = true;
                break;
            }
            const DWORD want = available == 0 ? 1 : (available < piece.size() ? available : static_cast<DWORD>(piece.size()));
            DWORD got = 0;
            if (!InternetReadFile(request, piece.data(), want, &got)) {
                failure = true;
                break;
            }
            if (got == 0) {
                // A connection that closes before the announced length is a failure, not the end.
                failure = announced && received < *announced;
                break;
            }
            received += got;
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->buffer.append(piece.data(), got);
            shared->arrived += got;
            // A waiting reader is woken once a block has gathered: waking it for every small
            // arrival cost a round of thread switches each, which bounded the transfer's pace.
            // Its wait ends after kPollMs all the same, so a trickle still flows.
            if (shared->readerWaiting && shared->buffer.size() >= kWakeReaderAt) {
                shared->readerWaiting = false; // setting the event costs a trip to the kernel
                SetEvent(shared->ready);
            }
        }
        InternetCloseHandle(request);
        InternetCloseHandle(session);
        return shared->finish(failure);
    }
}

} // namespace

InternetTransfer::InternetTransfer(TransferLimits limits) : limits_(limits) {}

InternetTransfer::~InternetTransfer()
{
    *alive_ = false;
    Cancel();
}

void InternetTransfer::Execute(std::wstring_view operation, std::wstring_view extraHeaders)
{
    Cancel();
    request_ = std::make_shared<Shared>();
    started_ = lastArrival_ = CurrentWaits().seconds();
    seenBytes_ = 0;
    reading_ = false;
    if (operation != L"GET" || !ParseHttpUrl(url_)) {
        request_->finish(true);
        return;
    }
    std::thread(RunRequest, request_, url_, std::wstring(extraHeaders), limits_).detach();
}

void* InternetTransfer::ReadyEvent() const { return request_ ? request_->ready : nullptr; }

bool InternetTransfer::StillExecuting()
{
    if (!request_)
        return false;
    {
        std::lock_guard<std::mutex> lock(request_->mutex);
        if (request_->headersDone)
            return false;
    }
    if (CurrentWaits().seconds() - started_ > (limits_.connectMs + limits_.receiveMs) / 1000.0) {
        Cancel();
        return false;
    }
    return true;
}

std::wstring InternetTransfer::GetHeader() const
{
    if (!request_)
        return {};
    std::lock_guard<std::mutex> lock(request_->mutex);
    return request_->headerBlock;
}

std::wstring InternetTransfer::GetHeader(std::wstring_view name) const { return HeaderValue(GetHeader(), name); }

Chunk InternetTransfer::GetChunk(size_t maxBytes)
{
    Chunk chunk;
    if (!request_) {
        chunk.kind = Chunk::Kind::Failed;
        return chunk;
    }
    // A handler run inside the wait may cancel the request, start another or destroy us.
    const std::shared_ptr<Shared> shared = request_;
    const std::shared_ptr<bool> alive = alive_;
    Waits& waits = CurrentWaits();
    if (!reading_) {
        reading_ = true; // the receive time-out counts from the first read
        lastArrival_ = waits.seconds();
    }
    if (takenAt_ < taken_.size() && maxBytes > 0)
        return handOut(maxBytes);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->cancelled) {
                chunk.kind = Chunk::Kind::Interrupted;
                return chunk;
            }
            if (shared->arrived != seenBytes_) {
                seenBytes_ = shared->arrived;
                lastArrival_ = waits.seconds();
            }
            const size_t unread = shared->buffer.size();
            if (unread > 0 && maxBytes > 0) {
                // Everything that has arrived moves out in one go, and the chunks are handed
                // out from it without the lock: a lock a chunk kept the worker waiting.
                taken_.swap(shared->buffer);
                takenAt_ = 0;
                shared->buffer.clear();
                if (unread >= kBufferedLimit) // the worker waits for room
                    shared->roomToRead.notify_one();
                return handOut(maxBytes);
            }
            if (shared->finished) {
                chunk.kind = shared->failed ? Chunk::Kind::Failed : Chunk::Kind::End;
                return chunk;
            }
            ResetEvent(shared->ready);
            shared->readerWaiting = true;
        }
        if (waits.seconds() - lastArrival_ > limits_.receiveMs / 1000.0) {
            // Quiet too long: the request goes, and the read fails.
            Cancel();
            chunk.kind = Chunk::Kind::Failed;
            return chunk;
        }
        if (!waits.wait(kPollMs, shared->ready)) {
            chunk.kind = Chunk::Kind::Closing;
            return chunk;
        }
        if (!*alive || request_ != shared) {
            chunk.kind = Chunk::Kind::Interrupted;
            return chunk;
        }
    }
}

Chunk InternetTransfer::handOut(size_t maxBytes)
{
    Chunk chunk;
    const size_t count = std::min(taken_.size() - takenAt_, maxBytes);
    chunk.kind = Chunk::Kind::Data;
    chunk.bytes.assign(taken_, takenAt_, count);
    takenAt_ += count;
    return chunk;
}

void InternetTransfer::Cancel()
{
    taken_.clear();
    takenAt_ = 0;
    if (!request_)
        return;
    {
        std::lock_guard<std::mutex> lock(request_->mutex);
        // The worker sees the flag when its current call returns. Closing its handle from here
        // could block this thread until a stalled read times out (Wine serialises them).
        request_->cancelled = true;
        request_->headersDone = true;
        SetEvent(request_->ready);
    }
    request_->roomToRead.notify_all();
}

std::wstring InternetTransfer::OpenURL(std::wstring_view url)
{
    URL(std::wstring(url));
    Execute();
    const std::shared_ptr<Shared> shared = request_;
    const std::shared_ptr<bool> alive = alive_;
    Waits& waits = CurrentWaits();
    while (StillExecuting()) {
        if (!waits.wait(kPollMs, shared->ready) || !*alive || request_ != shared)
            return {};
    }
    const auto status = ParseStatusLine(GetHeader());
    if (!status || status->code < 200 || status->code > 299) {
        Cancel();
        return {};
    }
    std::string page;
    for (;;) {
        Chunk chunk = GetChunk(kReadPiece);
        if (chunk.kind == Chunk::Kind::End)
            break;
        if (chunk.kind != Chunk::Kind::Data || !*alive || request_ != shared)
            return {};
        page += chunk.bytes;
        if (page.size() > limits_.pageCap) {
            Cancel();
            return {};
        }
    }
    return DecodeCp1252(page);
}

InternetTransfer& SharedPageFetcher()
{
    static InternetTransfer fetcher;
    return fetcher;
}

} // namespace maps
