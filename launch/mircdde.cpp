/*
 * Sends text lines to a DDE server by poke. DdePoke opens a client-only DDEML instance through
 * DdeClient, makes string handles for service, topic and item, connects, pokes the data as CF_TEXT
 * with a terminating zero, disconnects and maps the answer to a PokeOutcome. MircAnnouncer builds
 * a join or return line and post queues it on a shared Sender. The first post starts one detached
 * thread running Sender::Run, which pokes queued lines one after another outside the lock.
 * Sender's mutex guards the queue and its busy, closing and started flags, and its condition
 * variable wakes both that thread and WaitIdle.
 */
#include "launch/mircdde.h"

#include "core/codepage.h"
#include "launch/mircline.h"

#include <windows.h>
#include <ddeml.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace launch {

namespace {

// Returns no data for any transaction; DdePoke makes only synchronous transactions, whose results
// come back from DdeClientTransaction and not through this callback.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// One DDE client instance with its string handles, freed in reverse order.
class DdeClient {
public:
    // instance_ is still 0 here, as DdeInitializeW needs for a new instance; ok_ records success
    // so the destructor uninitializes only an instance that exists.
    DdeClient() { ok_ = DdeInitializeW(&instance_, ClientCallback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR; }
    ~DdeClient()
    {
        // String handles belong to the instance, so they are freed before DdeUninitialize;
        // strings_ holds only handles that were really created.
        for (HSZ handle : strings_)
            DdeFreeStringHandle(instance_, handle);
        if (ok_)
            DdeUninitialize(instance_);
    }
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    bool ok() const { return ok_; }
    DWORD instance() const { return instance_; }
    // Makes a UTF-16 string handle and keeps it for release in the destructor; returns null on
    // failure, which the caller must check.
    HSZ string(const std::wstring& text)
    {
        HSZ handle = DdeCreateStringHandleW(instance_, text.c_str(), CP_WINUNICODE);
        if (handle)
            strings_.push_back(handle);
        return handle;
    }

private:
    DWORD instance_ = 0;
    bool ok_ = false;
    std::vector<HSZ> strings_;
};

} // namespace

// Each call owns a fresh DdeClient, so the instance, its strings and the conversation all live and
// end within the call on the calling thread.
PokeOutcome DdePoke(const DdeService& target, const std::wstring& item, std::string_view data, unsigned timeoutMs)
{
    DdeClient client;
    if (!client.ok())
        return PokeOutcome::Failed;
    // A null handle from any of the three means no conversation can be tried; handles already made
    // are still freed by the client's destructor.
    HSZ service = client.string(target.service), topic = client.string(target.topic), itemName = client.string(item);
    if (!service || !topic || !itemName)
        return PokeOutcome::Failed;
    // With valid handles, a null conversation is read as no server answering this service and
    // topic.
    HCONV conversation = DdeConnect(client.instance(), service, topic, nullptr);
    if (!conversation)
        return PokeOutcome::NoServer;
    // CF_TEXT data ends in a zero byte, so a copy gets one and the size passed includes it: a
    // 5-byte line sends 6 bytes.
    std::string text(data);
    text.push_back('\0');
    DWORD result = 0;
    const HDDEDATA answer =
        DdeClientTransaction(reinterpret_cast<BYTE*>(text.data()), static_cast<DWORD>(text.size()), conversation,
                             itemName, CF_TEXT, XTYP_POKE, timeoutMs, &result);
    // The last error is read before DdeDisconnect, which could replace it.
    const UINT error = answer ? DMLERR_NO_ERROR : DdeGetLastError(client.instance());
    DdeDisconnect(conversation);
    // Some systems hand back a true result for every answer; the acknowledgement flag tells.
    if (answer && (LOWORD(result) & DDE_FACK))
        return PokeOutcome::Delivered;
    // A failed transaction whose wait for the poke's acknowledgement ran out is TimedOut; an
    // answer without DDE_FACK, or any other failure, counts as Refused.
    return error == DMLERR_POKEACKTIMEOUT ? PokeOutcome::TimedOut : PokeOutcome::Refused;
}

// The lines waiting for their conversation, and the thread that holds it. The thread keeps
// this alive by itself, so an announcer that goes away never waits for a hung mIRC.
struct MircAnnouncer::Sender {
    // A queued line carries its own target and timeout, copied when post ran, so later changes to
    // the announcer's fields leave queued lines as they were.
    struct Line {
        DdeService target;
        std::wstring item;
        std::string data;
        unsigned timeoutMs;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Line> lines;
    // True while a line is poked outside the lock, so WaitIdle does not report idle between
    // popping a line and finishing it.
    bool busy = false;
    // Set by the announcer's destructor; Run still drains every queued line before it returns.
    bool closing = false;
    // Keeps post from starting a second thread; with a single Run the lines go out strictly in
    // queue order.
    bool started = false;

    // The shared_ptr copy keeps Sender alive after the announcer is gone, until this loop returns.
    static void Run(std::shared_ptr<Sender> self)
    {
        std::unique_lock lock(self->mutex);
        for (;;) {
            // The predicate covers spurious wakes and a notify that came before the wait began.
            self->changed.wait(lock, [&] { return self->closing || !self->lines.empty(); });
            // Reached empty only when closing is set, since otherwise the wait passes only with
            // lines present.
            if (self->lines.empty())
                return;
            Line line = std::move(self->lines.front());
            self->lines.pop_front();
            self->busy = true;
            // The lock is dropped for the poke, which can block for timeoutMs or more, so post and
            // WaitIdle never wait on it.
            lock.unlock();
            DdePoke(line.target, line.item, line.data, line.timeoutMs);
            lock.lock();
            self->busy = false;
            // Wakes WaitIdle callers, which wait on the same condition variable as this thread.
            self->changed.notify_all();
        }
    }
};

MircAnnouncer::MircAnnouncer() : sender_(std::make_shared<Sender>()) {}

// Only asks the thread to stop and does not join, so it returns at once even while a poke hangs;
// with no line ever posted there is no thread, and Sender ends with the last reference.
MircAnnouncer::~MircAnnouncer()
{
    std::lock_guard lock(sender_->mutex);
    sender_->closing = true;
    sender_->changed.notify_all();
}

// Returns false without queuing when the switch is off or the channel box is not one word.
bool MircAnnouncer::MircAnnounceJoin(bool switchOn, std::wstring_view channelBox, std::wstring_view serverName,
                                     std::wstring_view host)
{
    const auto channel = MircChannel(channelBox);
    if (!switchOn || !channel)
        return false;
    return post(MircJoinLine(*channel, serverName, host, version, webAddress));
}

bool MircAnnouncer::MircAnnounceBack(bool switchOn, std::wstring_view channelBox)
{
    const auto channel = MircChannel(channelBox);
    if (!switchOn || !channel)
        return false;
    return post(MircBackLine(*channel, version, webAddress));
}

// Queues under the lock: the item is the line when it fits, else the fallback name, and the data
// is the line in the code page from core::ToCodePage. Always returns true, since delivery is not
// waited for.
bool MircAnnouncer::post(const std::wstring& line)
{
    std::lock_guard lock(sender_->mutex);
    sender_->lines.push_back({target, MircItemName(line), core::ToCodePage(line), timeoutMs});
    if (!sender_->started) {
        // The thread gets its own shared_ptr copy; detaching lets the announcer be destroyed
        // without waiting for it.
        std::thread(Sender::Run, sender_).detach();
        sender_->started = true;
    }
    sender_->changed.notify_all();
    return true;
}

// Returns false when the time runs out first; true at once if nothing was posted, since the queue
// is empty and busy is false.
bool MircAnnouncer::WaitIdle(unsigned milliseconds) const
{
    std::unique_lock lock(sender_->mutex);
    return sender_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [&] { return sender_->lines.empty() && !sender_->busy; });
}

} // namespace launch
