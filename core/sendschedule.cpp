#include "core/sendschedule.h"

#include <algorithm>

namespace core {

int SendSchedule::WaitAfterSend(std::uint64_t sentAt, std::uint64_t now)
{
    if (!started_) {
        started_ = true;
        slot_ = sentAt;
        previous_ = sentAt - std::min(sentAt, period_);
    }
    slot_ += period_;
    const std::uint64_t maxLag = kMaxLagPeriods * period_;
    if (sentAt > slot_ + maxLag)
        slot_ = sentAt - maxLag;
    const std::uint64_t next = std::max(slot_, previous_ + period_);
    previous_ = sentAt;
    if (next <= now)
        return 0;
    return static_cast<int>((next - now + 999) / 1000);
}

} // namespace core
