// Posting a line to mIRC: a short DDE conversation with its command service, and the two
// announcements built on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace launch {

struct DdeService {
    std::wstring service = L"mirc";
    std::wstring topic = L"command";
};

// Long enough for a busy mIRC, short enough that a hung one does not hold up the join.
inline constexpr unsigned kMircTimeoutMs = 3000;

enum class PokeOutcome { Delivered, NoServer, Refused, TimedOut, Failed };

// Connects to the service and topic, pokes `data` as text (CF_TEXT) under the item name,
// and disconnects. Waits at most `timeoutMs` for the poke's answer (and the system may wait
// again for a hung server to close the conversation); window messages of this thread run
// meanwhile.
PokeOutcome DdePoke(const DdeService& target, const std::wstring& item, std::string_view data, unsigned timeoutMs);

// The join and return announcements. They go out only while the mIRC switch is on and the
// channel box holds one word; the line is poked as text in the system's code page. The
// conversation runs on a thread of its own, one line after the other, so neither a missing
// nor a hung mIRC holds up the window; its outcome is not reported.
class MircAnnouncer {
public:
    MircAnnouncer();
    ~MircAnnouncer();
    MircAnnouncer(const MircAnnouncer&) = delete;
    MircAnnouncer& operator=(const MircAnnouncer&) = delete;

    DdeService target;
    unsigned timeoutMs = kMircTimeoutMs;
    std::wstring version;     // "major.minor"
    std::wstring webAddress;  // the program's

    // True when a line was handed over for sending.
    bool MircAnnounceJoin(bool switchOn, std::wstring_view channelBox, std::wstring_view serverName,
                          std::wstring_view host);
    bool MircAnnounceBack(bool switchOn, std::wstring_view channelBox);

    // Waits up to `milliseconds` until every line handed over has been dealt with.
    bool WaitIdle(unsigned milliseconds) const;

private:
    struct Sender;
    bool post(const std::wstring& line);
    std::shared_ptr<Sender> sender_;
};

} // namespace launch
