// Paces a run of sends: the n-th send of a run is due at start + n x period. Time spent
// between sends (handlers run inside the waits, a wait that ends late) is taken from the
// next waits instead of being added to them. A run never gets ahead of its schedule; when
// it has fallen behind it catches up with at most one extra send a period (any three sends
// span a period at least), and lag beyond kMaxLagPeriods is forgiven rather than caught up.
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

    static constexpr std::uint64_t kMaxLagPeriods = 10;

private:
    std::uint64_t period_;
    std::uint64_t slot_ = 0;     // when the next send is due by the schedule
    std::uint64_t previous_ = 0; // the send before the last one
    bool started_ = false;
};

} // namespace core
