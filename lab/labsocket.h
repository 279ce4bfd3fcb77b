// Socket helpers of the lab's TCP peers (the master and the HTTP mirror).
#pragma once

#include <winsock2.h>

#include <string_view>

namespace lab {

// True when `s` has data (or its peer closed) within `milliseconds`.
bool Readable(SOCKET s, unsigned milliseconds);

// Sends every byte; false when the connection fails first.
bool SendAll(SOCKET s, std::string_view bytes);

} // namespace lab
