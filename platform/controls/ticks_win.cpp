// The window system's timers behind the Ticker seam.
#include <windows.h>

#include <map>
#include <utility>

#include "platform/controls/ticks.h"

namespace controls {

namespace {

// The callback finds the live timer through the (window, id) map below.
class WindowTimer;

// The static SetTimer callback looks up its object here by the pair it receives. Only started,
// unstopped timers are entries.
std::map<std::pair<HWND, UINT_PTR>, WindowTimer*>& Running()
{
    static std::map<std::pair<HWND, UINT_PTR>, WindowTimer*> running;
    return running;
}

class WindowTimer : public Ticker {
public:
    WindowTimer(std::function<void()> onTick, TickerIdentity identity)
        : onTick_(std::move(onTick)), window_(static_cast<HWND>(identity.window)), id_(identity.id) {}
    ~WindowTimer() override { stop(); }

    void start(unsigned intervalMs) override
    {
        // Stopping first kills any earlier timer and unregisters it, so a restart never leaves two
        // system timers.
        stop();
        interval_ = intervalMs;
        // With a window, the given id is used. Without one, 0 is passed and the id SetTimer
        // returns is kept. If SetTimer fails and returns 0, the timer stays stopped.
        UINT_PTR id = SetTimer(window_, window_ ? id_ : 0, intervalMs, &WindowTimer::Proc);
        if (id == 0)
            return;
        if (!window_)
            id_ = id;
        running_ = true;
        Running()[{window_, id_}] = this;
    }

    void stop() override
    {
        if (!running_)
            return;
        // The timer is killed before it is unregistered, while window_ and id_ still name it.
        KillTimer(window_, id_);
        Running().erase({window_, id_});
        running_ = false;
    }

    bool running() const override { return running_; }
    unsigned interval() const override { return interval_; }

private:
    static void CALLBACK Proc(HWND window, UINT, UINT_PTR id, DWORD)
    {
        // A tick for a pair no longer registered, such as a stopped timer, is ignored.
        auto it = Running().find({window, id});
        if (it == Running().end())
            return;
        auto handler = it->second->onTick_; // the handler may destroy its ticker
        handler();
    }

    std::function<void()> onTick_;
    HWND window_;
    UINT_PTR id_;
    unsigned interval_ = 0;
    bool running_ = false;
};

class WindowTimerSource : public TickSource {
public:
    std::unique_ptr<Ticker> create(std::function<void()> onTick, TickerIdentity identity) override
    {
        return std::make_unique<WindowTimer>(std::move(onTick), identity);
    }
};

} // namespace

TickSource& WindowTimerTicks()
{
    static WindowTimerSource source;
    return source;
}

// The source a test installed takes precedence; otherwise controls get the window system's timers.
TickSource& Ticks() { return InstalledTicks() ? *InstalledTicks() : WindowTimerTicks(); }

} // namespace controls
