// The waits and the clock of the map downloads, behind one seam so tests can run them on a
// fake clock. The real ones are the program's quit-aware waits (core/msgwait.h).
#pragma once

namespace maps {

class Waits {
public:
    virtual ~Waits() = default;
    // Waits up to `milliseconds` (less when `event`, if given, is set) while dispatching
    // window messages. False when the program is closing.
    virtual bool wait(int milliseconds, void* event = nullptr) = 0;
    // Dispatches what is queued now, without waiting. False when the program is closing.
    virtual bool pump() = 0;
    // A monotonic clock in seconds.
    virtual double seconds() = 0;
};

// The waits in use: the real ones unless a test installed others.
Waits& CurrentWaits();

// Lets window messages run when at least `seconds` have passed since it last did, for work
// that calls it far more often than that. False once the program is closing.
class PumpEvery {
public:
    explicit PumpEvery(double seconds);
    bool operator()();

private:
    double every_;
    double last_;
};

class ScopedWaits {
public:
    explicit ScopedWaits(Waits& waits);
    ~ScopedWaits();
    ScopedWaits(const ScopedWaits&) = delete;
    ScopedWaits& operator=(const ScopedWaits&) = delete;

private:
    Waits* previous_;
};

// For tests: time moves only as the code under test waits. Each wait adds the time asked
// to the clock and really waits at most `realMilliseconds` (still dispatching messages and
// ending early on the event), so time-outs of many seconds pass in a moment.
class FakeClockWaits : public Waits {
public:
    explicit FakeClockWaits(int realMilliseconds = 1) : real_(realMilliseconds) {}
    bool wait(int milliseconds, void* event = nullptr) override;
    bool pump() override;
    double seconds() override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    int waitsTaken() const { return waits_; }
    // From the n-th wait on, the waits report that the program is closing.
    void closeAfterWaits(int n) { closeAfter_ = n; }

private:
    int real_;
    double now_ = 1000.0;
    int waits_ = 0;
    int closeAfter_ = -1;
};

} // namespace maps
