/*
 * Takes the named lock; finding that it already existed marks another running copy.
 */
#include "app/instance.h"

namespace app {

InstanceLock::InstanceLock() : lock_(CreateMutexW(nullptr, FALSE, kInstanceLockName))
{
    otherCopy_ = lock_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace app
