/*
 * Makes SQLite's default VFS a copy of the one already in place, differing only in its sleep: each
 * requested delay is added to a running microsecond total, the pending action fires once that
 * total reaches the runAt point, and then the original VFS sleeps as asked. The hook's state lives
 * in file-scope variables rather than in the object, so every instance shares it.
 */
#include "tests/support/busywaithook.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace rescalo::testing
{

namespace
{

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs hooked;
std::function<void()> pendingAction;
int actionAtUs = 0;
int waitedUs = 0;

int sleepThroughHook(sqlite3_vfs*, int microseconds)
{
    waitedUs += microseconds;
    if (pendingAction && waitedUs >= actionAtUs)
        std::exchange(pendingAction, nullptr)();
    return underlying->xSleep(underlying, microseconds);
}

} // namespace

BusyWaitHook::BusyWaitHook()
{
    underlying = sqlite3_vfs_find(nullptr);
    if (underlying == nullptr)
        throw std::runtime_error("SQLite has no default VFS");
    hooked = *underlying;
    hooked.zName = "busy-wait-hook";
    hooked.pNext = nullptr;
    hooked.xSleep = sleepThroughHook;
    if (sqlite3_vfs_register(&hooked, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the busy-wait hook");
    waitedUs = 0;
}

BusyWaitHook::~BusyWaitHook()
{
    sqlite3_vfs_unregister(&hooked);
    pendingAction = nullptr;
}

void BusyWaitHook::runAt(int atMs, std::function<void()> action)
{
    pendingAction = std::move(action);
    actionAtUs = atMs * 1000;
    waitedUs = 0;
}

int BusyWaitHook::waitedMs() const
{
    // Truncates: 2500 microseconds reads as 2.
    return waitedUs / 1000;
}

} // namespace rescalo::testing
