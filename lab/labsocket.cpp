/*
 * Two blocking helpers for TCP sockets: a select wait for readability and a send loop that keeps
 * sending until every byte has gone.
 */
#include "lab/labsocket.h"

namespace lab {

bool Readable(SOCKET s, unsigned milliseconds)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The wait is split into seconds and microseconds, so 1500 ms becomes 1 s and 500000 µs.
    timeval timeout{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

bool SendAll(SOCKET s, std::string_view bytes)
{
    while (!bytes.empty()) {
        const int sent = send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace lab
