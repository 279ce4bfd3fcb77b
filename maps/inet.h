// The Internet transfer component: HTTP requests over WinINet that never freeze the window.
// A request runs on a worker thread; the caller polls and reads on the window thread, and
// every wait dispatches window messages (see maps/waits.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace maps {

struct TransferLimits {
    int connectMs = 15000;      // to connect
    int receiveMs = 30000;      // between two arrivals (headers or body)
    size_t pageCap = 8u << 20;  // a whole-page fetch larger than this fails
};

struct Chunk {
    enum class Kind {
        Data,        // `bytes` holds the next part of the body
        End,         // the body is complete
        Failed,      // the request failed, the connection dropped or went quiet too long
        Interrupted, // the request was cancelled or replaced; not the end of the body
        Closing,     // the program is closing
    };
    Kind kind = Kind::End;
    std::string bytes;
};

class InternetTransfer {
public:
    explicit InternetTransfer(TransferLimits limits = {});
    ~InternetTransfer();
    InternetTransfer(const InternetTransfer&) = delete;
    InternetTransfer& operator=(const InternetTransfer&) = delete;

    void URL(std::wstring url) { url_ = std::move(url); }
    const std::wstring& URL() const { return url_; }

    // Starts a request for URL() and returns at once. Only "GET" is supported.
    // `extraHeaders` are CR LF terminated request headers ("Range: bytes=10-\r\n").
    void Execute(std::wstring_view operation = L"GET", std::wstring_view extraHeaders = {});
    // True until the response's headers are in or the request failed. Also ends the request
    // when it has waited longer than the time-outs allow.
    bool StillExecuting();
    // Set whenever the request has news (headers, data, the end); for waits that end early.
    void* ReadyEvent() const;

    // The response's header block (status line first, CR LF lines); empty when the request failed.
    std::wstring GetHeader() const;
    std::wstring GetHeader(std::wstring_view name) const;

    // Up to `maxBytes` of the body. Takes what has arrived; when nothing has yet, waits while
    // dispatching messages.
    Chunk GetChunk(size_t maxBytes);

    // Abandons the request; a read waiting for it returns Interrupted.
    void Cancel();

    // Fetches a whole page and returns it as text (Windows-1252); empty when the request
    // fails, the status is not 2xx, the page is larger than the cap or the program closes.
    std::wstring OpenURL(std::wstring_view url);

    struct Shared;

private:
    Chunk handOut(size_t maxBytes); // the next chunk of `taken_`

    TransferLimits limits_;
    std::wstring url_;
    std::shared_ptr<Shared> request_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // false once destroyed
    double started_ = 0;       // clock reading when the request started
    double lastArrival_ = 0;   // clock reading when data last arrived
    int64_t seenBytes_ = 0;
    bool reading_ = false;
    // Body bytes moved out of the worker's buffer, handed out from `takenAt_` on.
    std::string taken_;
    size_t takenAt_ = 0;
};

// The one whole-page fetcher the map search and the map picker share.
InternetTransfer& SharedPageFetcher();

} // namespace maps
