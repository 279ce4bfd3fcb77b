#include "core/sendschedule.h"

#include <algorithm>

namespace core {

int SendSchedule::WaitAfterSend(std::uint64_t sentAt, std::uint64_t now)
{
    if (!started_) {
        started_ = true;
        due_ = sentAt;
    }
    // More than a period late: this send is the catch-up, the next one may follow at once.
    due_ = std::max(due_ + period_, sentAt);
    if (due_ <= now)
        return 0;
    return static_cast<int>((due_ - now + 999) / 1000);
}

} // namespace core
