// One running copy of the program per user session: the first copy holds a named lock for
// its whole run; a second copy finds it taken, says so and ends before it touches anything.
#pragma once

#include "platform/window/handles.h"

namespace app {

// The lock's name in the session's own namespace.
inline constexpr wchar_t kInstanceLockName[] = L"Local\\TorvaneX.Running";
inline constexpr wchar_t kAlreadyRunning[] = L"Torvane X is already running";

class InstanceLock {
public:
    InstanceLock();
    // True when another copy held the lock when this one asked for it.
    bool otherCopyRunning() const { return otherCopy_; }

private:
    winhandle::KernelHandle lock_;
    bool otherCopy_ = false;
};

} // namespace app
