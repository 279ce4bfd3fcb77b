// One ICMP echo to a server, waited for while window messages run.
#pragma once

#include "core/ping.h"

#include <string>

namespace core {

// Sends the data "." to the dotted address and returns the round-trip time. Nothing when
// inet_addr refuses the address, the ICMP handle cannot be opened, the echo fails or no
// reply comes within 250 ms, or the program is closing. Each call has its own fresh reply
// record, so one row's answer never shows in another's.
EchoTime Ping(const std::wstring& address);

} // namespace core
