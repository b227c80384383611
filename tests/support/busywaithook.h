#pragma once

// Another program's lock let go at a chosen point of a connection's wait for it, without a
// race: SQLite waits for a lock by sleeping through its VFS, a sleep at a time, and counts
// the sleeps against the busy timeout; this hook runs the test's action once those sleeps add
// up to the point it was given, then sleeps as asked.
//
// While a hook lives, connections opened from then on sleep through it (it is the default
// VFS); open the connection under test after making it. One hook at a time.
#include <functional>

namespace rescalo::testing
{

class BusyWaitHook
{
  public:
    BusyWaitHook();
    ~BusyWaitHook();
    BusyWaitHook(const BusyWaitHook&) = delete;
    BusyWaitHook& operator=(const BusyWaitHook&) = delete;

    // Runs action once, on the waiting thread, before the sleep that makes the waits since
    // this call reach atMs milliseconds; 1 runs it at the first sleep.
    void runAt(int atMs, std::function<void()> action);
    // Milliseconds of sleep asked for since the hook was made or runAt last called.
    int waitedMs() const;
};

} // namespace rescalo::testing
