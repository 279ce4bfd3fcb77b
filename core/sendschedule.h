// Paces a run of sends: the n-th send of a run is due at start + n x period. Time spent
// between sends (handlers run inside the waits, a wait that ends late) is taken from the
// next wait instead of being added to it. A run never gets ahead of its schedule, and when
// it has fallen far behind it catches up by one extra send at most, then keeps the period.
#pragma once

#include <cstdint>

namespace core {

class SendSchedule {
public:
    explicit SendSchedule(std::uint64_t periodMicroseconds) : period_(periodMicroseconds) {}

    // Forgets the run: the next send starts a new one.
    void Restart() { started_ = false; }

    // A send went out at `sentAt`; returns the wait, in whole milliseconds rounded up,
    // from `now` until the next send is due (0 when it is due already).
    int WaitAfterSend(std::uint64_t sentAt, std::uint64_t now);

private:
    std::uint64_t period_;
    std::uint64_t due_ = 0; // the slot of the send just made
    bool started_ = false;
};

} // namespace core
