#include "core/masterlist.h"

#include "core/gssec.h"

namespace core {

ServerEntry DecodeServerEntry(std::string_view six)
{
    const auto byte = [six](size_t i) { return static_cast<std::uint32_t>(static_cast<uint8_t>(six[i])); };
    ServerEntry entry;
    entry.address = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    entry.port = static_cast<uint16_t>(byte(4) << 8 | byte(5));
    return entry;
}

bool IsProbableGameServer(const ServerEntry& entry)
{
    const std::uint32_t first = entry.address >> 24;
    if (entry.port == 0 || first == 0)
        return false;
    if (first >= 224 && first <= 239)
        return false;
    const bool broadcast = entry.address == 0xFFFFFFFFu;
    return !broadcast;
}

std::string ChallengeOf(std::string_view arrival)
{
    const size_t slash = arrival.rfind('\\');
    return std::string(slash == std::string_view::npos ? arrival : arrival.substr(slash + 1));
}

std::string MasterListRequest(std::string_view challenge)
{
    std::string request(kListRequestHead);
    request += GsSecKey(challenge, kGameKey);
    request += kListRequestTail;
    return request;
}

namespace {
// The challenge has six characters; a greeting may also end with the terminator, which
// then closes a shorter challenge.
constexpr size_t kChallengeSize = 6;
constexpr std::string_view kSecureKey = "\\secure";

bool IsPrefixOf(std::string_view head, std::string_view whole) { return whole.substr(0, head.size()) == head; }
} // namespace

MasterListDecoder::Result MasterListDecoder::Feed(std::string_view arrival)
{
    Result result;
    switch (phase_) {
    case Phase::Finished:
        break;
    case Phase::Greeting: {
        pending_.append(arrival);
        // Too short to tell the greeting from list data: more bytes decide.
        if (pending_.size() < kChallengeMarker.size() && IsPrefixOf(pending_, kChallengeMarker))
            break;
        if (!IsPrefixOf(kChallengeMarker, pending_)) {
            phase_ = Phase::List; // no greeting on this connection: it is all list data
            DecodeEntries(result);
            break;
        }
        const size_t end = pending_.find(kListTerminator, kChallengeMarker.size());
        const std::string_view greeting = std::string_view(pending_).substr(0, end);
        const std::string challenge = ChallengeOf(greeting);
        // The challenge is the value of the key "secure": until it has come whole, the
        // last field may still be that key's name or a part of the value.
        const bool whole = challenge.size() >= kChallengeSize && !greeting.ends_with(kSecureKey);
        if (end == std::string::npos && !whole)
            break;
        result.challenge = true;
        result.request = MasterListRequest(challenge);
        pending_.clear();
        phase_ = Phase::List;
        break;
    }
    case Phase::List:
        pending_.append(arrival);
        DecodeEntries(result);
        break;
    }
    result.finished = phase_ == Phase::Finished;
    return result;
}

void MasterListDecoder::DecodeEntries(Result& result)
{
    size_t at = 0;
    for (;;) {
        const std::string_view rest = std::string_view(pending_).substr(at);
        if (IsPrefixOf(kListTerminator, rest)) {
            phase_ = Phase::Finished;
            pending_.clear();
            return;
        }
        // Hold back what may be the start of the terminator: more bytes decide.
        if (rest.size() < kListTerminator.size() && IsPrefixOf(rest, kListTerminator))
            break;
        if (rest.size() < kServerEntrySize)
            break;
        const ServerEntry entry = DecodeServerEntry(rest.substr(0, kServerEntrySize));
        if (!IsProbableGameServer(entry))
            ++result.skipped;
        else if (listed_.insert(std::uint64_t{entry.address} << 16 | entry.port).second)
            result.servers.push_back(entry); // a server listed before was probed then
        at += kServerEntrySize;
    }
    pending_.erase(0, at);
}

void MasterListDecoder::Reset()
{
    pending_.clear();
    listed_.clear();
    phase_ = Phase::Greeting;
}

} // namespace core
