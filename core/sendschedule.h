// Paces a run of sends: the n-th send of a run is due at start + n x period, and the run
// keeps that average whatever the waits between sends do. Time spent between sends
// (handlers run inside the waits, a wait that ends late) comes off the next wait; when a
// wake finds several sends due, they go out together, at most kMaxBurst in a row before
// the next wait lets messages run. Lag is never forgiven, so how late the system's waits
// end does not add up over a run.
#pragma once

#include <cstdint>

namespace core {

class SendSchedule {
public:
    static constexpr int kMaxBurst = 4;

    explicit SendSchedule(std::uint64_t periodMicroseconds, int maxBurst = kMaxBurst)
        : period_(periodMicroseconds), maxBurst_(maxBurst < 1 ? 1 : maxBurst)
    {
    }

    // Forgets the run: the next send starts a new one.
    void Restart() { started_ = false; }

    // A send went out at `sentAt`. Returns 0 when the next send is due already and may go
    // at once; otherwise the wait, in whole milliseconds rounded up, from `now` until the
    // next send is due (at least 1 after a full burst, so queued messages get to run).
    int WaitAfterSend(std::uint64_t sentAt, std::uint64_t now);

private:
    std::uint64_t period_;
    int maxBurst_;
    std::uint64_t start_ = 0; // when the run's first send went out
    std::uint64_t sent_ = 0;  // sends of the run so far
    int burst_ = 0;           // sends since the last wait
    bool started_ = false;
};

} // namespace core
