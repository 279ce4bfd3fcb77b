// The master server's side of a list refresh, over bytes: the challenge, the list request,
// and the compressed list of 6-byte server entries ended by "\final\".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/serveraddress.h"

namespace core {

inline constexpr std::string_view kChallengeMarker = "\\basic";
inline constexpr std::string_view kListTerminator = "\\final\\";
inline constexpr std::string_view kStatusRequest = "\\status";
inline constexpr std::string_view kListRequestHead = "\\basic\\gamename\\halom\\location\\0\\validate\\";
inline constexpr std::string_view kListRequestTail = "\\final\\queryid\\1.1\\\\list\\cmp\\gamename\\halom\\final\\";
inline constexpr size_t kServerEntrySize = 6;

// One server of the list.
using ServerEntry = Endpoint;

// Six entry bytes: four address bytes, then the port high byte first.
ServerEntry DecodeServerEntry(std::string_view six);

// False for entries that can name no game server: port 0, 0.x.x.x, multicast
// (224-239.x.x.x) and the broadcast address. Loopback and private addresses pass.
bool IsProbableGameServer(const ServerEntry& entry);

// The challenge of a "\basic..." greeting: the field after its last "\".
std::string ChallengeOf(std::string_view arrival);

// The list request answering `challenge`; the validate answer is empty when the challenge
// is too short to have one.
std::string MasterListRequest(std::string_view challenge);

// Decodes one connection's bytes as they arrive. TCP delivers a stream, so the greeting,
// entries and the terminator can be split anywhere between arrivals. The greeting is
// answered once its challenge is whole; after the request the connection carries list data
// only: whole entries are taken, a trailing partial entry is carried to the next arrival,
// and the first "\final\" where an entry would start ends the list. Whatever comes after
// that is ignored: a master ends its list with it, and bytes behind it are no servers.
// A server listed again on the same connection is probed once, where it was first listed.
class MasterListDecoder {
public:
    struct Result {
        bool challenge = false;           // the greeting is complete: send `request`
        std::string request;              // what to send back for it
        std::vector<ServerEntry> servers; // entries to probe, in list order
        int skipped = 0;                  // entries that can be no game server
        bool finished = false;            // the list is complete
    };

    Result Feed(std::string_view arrival);
    // A new connection: forgets carried bytes and state.
    void Reset();

    size_t carried() const { return pending_.size(); }

private:
    enum class Phase { Greeting, List, Finished };
    void DecodeEntries(Result& result);

    Phase phase_ = Phase::Greeting;
    std::string pending_; // greeting so far, or the bytes of a partial entry
    std::unordered_set<std::uint64_t> listed_; // address and port of every server taken
};

} // namespace core
