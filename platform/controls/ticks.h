// Timers behind a seam, so tests drive them by hand instead of waiting.
//
// A control asks the current TickSource for a Ticker with its tick handler, then starts
// and stops it. In the program the source is the window system's timer (SetTimer; ticks
// arrive through the thread's message loop). A test installs a ManualTickSource with
// ScopedTickSource and calls advance(ms) or tick() to fire the running tickers.
// No window-system header here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

class Ticker {
public:
    virtual ~Ticker() = default; // stops the ticker
    // Starts (or restarts with the new period) a repeating tick every intervalMs.
    virtual void start(unsigned intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    virtual unsigned interval() const = 0;
};

// Where the ticks of a window timer go: `window` (an HWND) and `id` give the timer the
// identity the window system sees (SetTimer(window, id, ...)); with window null the
// source picks its own.
struct TickerIdentity {
    void* window = nullptr;
    uintptr_t id = 0;
};

class TickSource {
public:
    virtual ~TickSource() = default;
    // The handler may stop or destroy its own ticker.
    virtual std::unique_ptr<Ticker> create(std::function<void()> onTick, TickerIdentity identity = {}) = 0;
};

// The source controls use now: the window system's timers unless a test installed one
// (ticks_win.cpp).
TickSource& Ticks();
// The window system's timer source (ticks_win.cpp).
TickSource& WindowTimerTicks();
// The source a ScopedTickSource installed, or null.
TickSource* InstalledTicks();

// Installs a source for its lifetime (tests); the previous one comes back afterwards.
class ScopedTickSource {
public:
    explicit ScopedTickSource(TickSource& source);
    ~ScopedTickSource();
    ScopedTickSource(const ScopedTickSource&) = delete;
    ScopedTickSource& operator=(const ScopedTickSource&) = delete;

private:
    TickSource* previous_;
};

// Tickers fired by hand. Time only moves in advance().
class ManualTickSource : public TickSource {
public:
    ManualTickSource();
    ~ManualTickSource() override;
    std::unique_ptr<Ticker> create(std::function<void()> onTick, TickerIdentity identity = {}) override;

    // Moves time on; every running ticker fires once per whole interval passed (in time
    // order, a ticker started during the advance counting from that moment).
    void advance(unsigned milliseconds);
    // Fires every running ticker once, whatever its interval.
    void tick();
    // Number of running tickers.
    int runningCount() const;
    uint64_t now() const { return now_; }

    struct Entry;

private:
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t now_ = 0;
    friend class ManualTicker;
};

} // namespace controls
