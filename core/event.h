// An event that several listeners can follow. Adding a listener returns a Subscription;
// the listener stays until the subscription is reset or destroyed. A listener removed while
// the event runs (by itself or by another listener) is not called again, not even later in
// that same run; a listener added while the event runs is first called by the next raise.
// The event may die before its subscriptions: they then remove nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace core {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Removes the listener now.
    void reset()
    {
        if (auto remove = std::exchange(remove_, nullptr))
            remove();
    }
    bool active() const { return remove_ != nullptr; }

private:
    std::function<void()> remove_;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription listen(Listener listener)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), false});
        state_->entries.push_back(entry);
        std::weak_ptr<State> state = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([state, weakEntry] {
            auto alive = state.lock();
            auto removed = weakEntry.lock();
            if (!alive || !removed)
                return;
            removed->removed = true;
            std::erase(alive->entries, removed);
        });
    }

    // Calls every listener in the order they were added.
    void raise(Args... args) const
    {
        // A copy: listeners may add or remove listeners while they run.
        const std::vector<std::shared_ptr<Entry>> entries = state_->entries;
        for (const auto& entry : entries)
            if (!entry->removed)
                entry->listener(args...);
    }
    void operator()(Args... args) const { raise(args...); }

    std::size_t listenerCount() const { return state_->entries.size(); }
    bool empty() const { return state_->entries.empty(); }

private:
    struct Entry {
        Listener listener;
        bool removed;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace core
