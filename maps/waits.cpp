/*
 * Provides the real waits, built on core's message-dispatching waits and a performance-counter
 * clock, and a fake clock for tests. CurrentWaits reads one process-wide pointer that ScopedWaits
 * swaps in and restores, so nested scopes must end in reverse order. PumpEvery throttles pumping
 * against whichever clock is current.
 */
#include "maps/waits.h"

#include "core/msgwait.h"

#include <windows.h>

namespace maps {

namespace {

// An event nobody sets: a zero-length wait on it dispatches what is queued and returns.
HANDLE NeverSet()
{
    // Created once on first use and never closed. Because it is manual-reset and never set, every
    // wait on it runs to its time-out.
    static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

class RealWaits : public Waits {
public:
    bool wait(int milliseconds, void* event) override
    {
        if (!event)
            return core::MsgWait(milliseconds);
        // Any outcome other than Closing, whether the event was set or the wait timed out, means
        // the caller goes on.
        return core::MsgWaitForEvent(event, milliseconds) != core::EventWait::Closing;
    }
    bool pump() override { return core::MsgWaitForEvent(NeverSet(), 0) != core::EventWait::Closing; }
    double seconds() override
    {
        static const double frequency = [] {
            LARGE_INTEGER f;
            QueryPerformanceFrequency(&f);
            return static_cast<double>(f.QuadPart);
        }();
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart) / frequency;
    }
};

RealWaits g_real;
Waits* g_current = &g_real;

} // namespace

Waits& CurrentWaits() { return *g_current; }

// last_ starts at construction, so the first pump happens only after `seconds` have passed.
PumpEvery::PumpEvery(double seconds) : every_(seconds), last_(CurrentWaits().seconds()) {}

bool PumpEvery::operator()()
{
    Waits& waits = CurrentWaits();
    const double now = waits.seconds();
    if (now - last_ < every_)
        return true;
    const bool goOn = waits.pump();
    // Reread after the pump so that time spent dispatching does not count toward the next
    // interval.
    last_ = waits.seconds();
    return goOn;
}

ScopedWaits::ScopedWaits(Waits& waits) : previous_(g_current) { g_current = &waits; }
ScopedWaits::~ScopedWaits() { g_current = previous_; }

bool FakeClockWaits::wait(int milliseconds, void* event)
{
    ++waits_;
    // -1 never closes. From the n-th wait on, each call returns false without waiting or moving
    // the clock.
    if (closeAfter_ >= 0 && waits_ >= closeAfter_)
        return false;
    // Waits for real at most real_, clamped at 0, while the clock moves by the full time asked:
    // wait(5000) with real_ 1 sleeps 1 ms and adds 5 seconds.
    const int real = milliseconds < real_ ? milliseconds : real_;
    const bool goOn = core::MsgWaitForEvent(event ? event : NeverSet(), real < 0 ? 0 : real) != core::EventWait::Closing;
    if (milliseconds > 0)
        now_ += milliseconds / 1000.0;
    return goOn;
}

bool FakeClockWaits::pump() { return core::MsgWaitForEvent(NeverSet(), 0) != core::EventWait::Closing; }

} // namespace maps
