/*
 * Turns each send's time into the wait before the next, measured from the run's first send rather
 * than from the last one.
 */
#include "core/sendschedule.h"

namespace core {

int SendSchedule::WaitAfterSend(std::uint64_t sentAt, std::uint64_t now)
{
    if (!started_) {
        started_ = true;
        start_ = sentAt;
        sent_ = 0;
        burst_ = 0;
    }
    ++sent_;
    ++burst_;
    const std::uint64_t next = start_ + sent_ * period_;
    if (next <= now) {
        if (burst_ < maxBurst_)
            return 0;
        burst_ = 0;
        return 1;
    }
    burst_ = 0;
    // Rounds up, so 49,500 microseconds left gives 50.
    return static_cast<int>((next - now + 999) / 1000);
}

} // namespace core
