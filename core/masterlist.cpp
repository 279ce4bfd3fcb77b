#include "core/masterlist.h"

#include "core/gssec.h"

namespace core {

std::string ServerEntry::AddressText() const
{
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

ServerEntry DecodeServerEntry(std::string_view six)
{
    ServerEntry entry{};
    for (int i = 0; i < 4; ++i)
        entry.address[i] = static_cast<uint8_t>(six[static_cast<size_t>(i)]);
    entry.port = static_cast<uint16_t>(static_cast<uint8_t>(six[4]) * 256 + static_cast<uint8_t>(six[5]));
    return entry;
}

bool IsProbableGameServer(const ServerEntry& entry)
{
    if (entry.port == 0 || entry.address[0] == 0)
        return false;
    if (entry.address[0] >= 224 && entry.address[0] <= 239)
        return false;
    const bool broadcast = entry.address[0] == 255 && entry.address[1] == 255 && entry.address[2] == 255 &&
                           entry.address[3] == 255;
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

MasterListDecoder::Result MasterListDecoder::Feed(std::string_view arrival)
{
    Result result;
    // The challenge opens a connection; once list bytes have come, "\basic" is entry data.
    if (!listStarted_ && arrival.substr(0, kChallengeMarker.size()) == kChallengeMarker) {
        result.challenge = true;
        result.request = MasterListRequest(ChallengeOf(arrival));
        return result;
    }
    if (!arrival.empty())
        listStarted_ = true;

    std::string data = std::move(pending_);
    data.append(arrival);
    size_t at = 0;
    for (;;) {
        const std::string_view rest = std::string_view(data).substr(at);
        // Hold back what may be (the start of) the terminator: more bytes decide.
        if (rest.size() <= kListTerminator.size() && kListTerminator.substr(0, rest.size()) == rest)
            break;
        if (rest.size() < kServerEntrySize)
            break;
        const ServerEntry entry = DecodeServerEntry(rest.substr(0, kServerEntrySize));
        if (IsProbableGameServer(entry))
            result.servers.push_back(entry);
        else
            ++result.skipped;
        at += kServerEntrySize;
    }
    pending_ = data.substr(at);
    result.finished = pending_ == kListTerminator;
    return result;
}

void MasterListDecoder::Reset()
{
    pending_.clear();
    listStarted_ = false;
}

} // namespace core
