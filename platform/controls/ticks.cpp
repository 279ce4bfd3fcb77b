/*
 * Keeps the process-wide installed tick source and implements the hand-driven source. Each
 * ManualTicker shares one Entry with the source's entries_ list: start() and stop() change the
 * Entry, and advance() and tick() scan the list to fire handlers. Time moves only inside
 * advance(), so the start() and advance() calls alone decide when a ticker fires. Destroying a
 * ticker removes its Entry from the list.
 */
#include "platform/controls/ticks.h"

#include <algorithm>

namespace controls {

namespace {
// A reference to the function-local pointer is returned so that ScopedTickSource can assign
// through it.
TickSource*& Current()
{
    static TickSource* current = nullptr;
    return current;
}
} // namespace

TickSource* InstalledTicks() { return Current(); }

// Each scope saves the pointer it replaces and puts it back on destruction, so nested scopes
// unwind in reverse order.
ScopedTickSource::ScopedTickSource(TickSource& source) : previous_(Current()) { Current() = &source; }
ScopedTickSource::~ScopedTickSource() { Current() = previous_; }

struct ManualTickSource::Entry {
    std::function<void()> onTick;
    unsigned interval = 0;
    bool running = false;
    bool alive = true;
    uint64_t next = 0; // time of the next tick
};

class ManualTicker : public Ticker {
public:
    ManualTicker(ManualTickSource& source, std::shared_ptr<ManualTickSource::Entry> entry)
        : source_(source), entry_(std::move(entry)) {}
    // Erasing removes the Entry from the list. The flags matter to a caller still holding a copy
    // of the shared pointer, such as tick()'s snapshot.
    ~ManualTicker() override
    {
        entry_->alive = false;
        entry_->running = false;
        std::erase(source_.entries_, entry_);
    }
    void start(unsigned intervalMs) override
    {
        // An interval of 0 becomes 1, so each fire in advance() moves next forward and the loop
        // ends.
        entry_->interval = std::max(1u, intervalMs);
        entry_->running = true;
        entry_->next = source_.now_ + entry_->interval;
    }
    void stop() override { entry_->running = false; }
    bool running() const override { return entry_->running; }
    unsigned interval() const override { return entry_->interval; }

private:
    ManualTickSource& source_;
    std::shared_ptr<ManualTickSource::Entry> entry_;
};

ManualTickSource::ManualTickSource() = default;
ManualTickSource::~ManualTickSource() = default;

std::unique_ptr<Ticker> ManualTickSource::create(std::function<void()> onTick, TickerIdentity)
{
    auto entry = std::make_shared<Entry>();
    entry->onTick = std::move(onTick);
    entries_.push_back(entry);
    return std::make_unique<ManualTicker>(*this, entry);
}

void ManualTickSource::advance(unsigned milliseconds)
{
    // Each pass fires the running ticker with the smallest due time not after end. On equal times
    // the earlier entry in the list wins, because the comparison is strict.
    const uint64_t end = now_ + milliseconds;
    for (;;) {
        // The earliest due tick fires first; handlers may start, stop or destroy tickers.
        std::shared_ptr<Entry> due;
        for (const auto& e : entries_) {
            if (e->running && e->next <= end && (!due || e->next < due->next))
                due = e;
        }
        if (!due)
            break;
        // now_ moves to the due time before the handler runs, so a ticker started by the handler
        // counts from that moment.
        now_ = due->next;
        due->next += due->interval;
        auto handler = due->onTick; // the handler may destroy the ticker
        handler();
    }
    now_ = end;
}

void ManualTickSource::tick()
{
    // Iteration runs over a copy because handlers may create or destroy tickers. The alive check
    // skips a ticker destroyed earlier in the same pass. tick() leaves now_ and every next
    // unchanged.
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
        if (e->alive && e->running) {
            auto handler = e->onTick;
            handler();
        }
    }
}

int ManualTickSource::runningCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->running; }));
}

} // namespace controls
