// What a fake game server sends back to a status query.
#pragma once

#include "lab/scenario.h"

#include <string>
#include <string_view>

namespace lab {

// Size of an oversized reply: close to the largest IPv4 UDP payload (65507 bytes).
inline constexpr std::size_t kOversizedReplyBytes = 65000;

// True for the queries a server answers: "\status", "\status\", "\query" and a lone "\".
bool IsStatusQuery(std::string_view datagram);

// The well-formed reply: "\hostname\...\gamever\...\hostport\...\maxplayers\..." and so on,
// players grouped by key (all player_i, then score_i, ping_i, team_i), team names and
// scores, then "\final\\queryid\1.1". Texts go out byte for byte as the scenario holds them.
std::string BuildStatusReply(const LabServer& server);

// The datagram a server in its mode sends (empty for a silent server): the well-formed
// reply, a truncated and garbled one, or one padded to kOversizedReplyBytes.
std::string ReplyFor(const LabServer& server);

} // namespace lab
