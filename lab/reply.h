// What a fake game server sends back to a status query.
#pragma once

#include "lab/scenario.h"

#include <string>
#include <string_view>

namespace lab {

// Size of an oversized reply: close to the largest IPv4 UDP payload (65507 bytes).
inline constexpr std::size_t kOversizedReplyBytes = 65000;

// What a query asks for. A game server of this protocol answers the full status to
// "\status", "\status\", "\status\xserverquery", "\query" and a lone "\", and each part
// alone to "\basic\", "\info\", "\rules\" and "\players\"; anything else goes unanswered.
enum class QueryKind { None, Status, Basic, Info, Rules, Players };
QueryKind ClassifyQuery(std::string_view datagram);

// True for the queries answered with the full status.
bool IsStatusQuery(std::string_view datagram);

// The reply to one part: its own keys, then "\final\\queryid\1.1".
std::string BuildPartReply(const LabServer& server, QueryKind part);

// The well-formed reply: "\hostname\...\gamever\...\hostport\...\maxplayers\..." and so on,
// players grouped by key (all player_i, then score_i, ping_i, team_i), team names and
// scores, then "\final\\queryid\1.1". Texts go out byte for byte as the scenario holds them.
std::string BuildStatusReply(const LabServer& server);

// The datagram a server in its mode sends (empty for a silent server): the well-formed
// reply, a truncated and garbled one, one padded to kOversizedReplyBytes, or the scenario's
// raw bytes.
std::string ReplyFor(const LabServer& server);
// The datagram for a query of that kind: the status as above; a part well-formed, or
// nothing from a silent server.
std::string ReplyFor(const LabServer& server, QueryKind kind);

} // namespace lab
