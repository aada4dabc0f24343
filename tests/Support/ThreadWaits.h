#ifndef TESTS_SUPPORT_THREADWAITS_H
#define TESTS_SUPPORT_THREADWAITS_H

// Waits of tests on what other threads do, each with a generous bound that only a hang reaches
// (a watchdog, not a timing): a test asks for the state it needs instead of sleeping for it.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace ThreadWaits {

// How long a wait may take before it counts as a hang.
const std::chrono::seconds bound(10);

// The calling thread's id, as /proc/self/task names it.
inline pid_t currentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Whether the thread sleeps in a futex wait: it waits for a lock or a condition.
inline bool waitsInFutex(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return file >> number && number == SYS_futex;
}

// How often the thread has given up the processor of its own accord (to sleep in a wait, say);
// -1 when it is gone.
inline long voluntarySwitches(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, key.size(), key) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

// Polls until done() holds; false when it did not within the bound.
template <typename Done> bool waitUntil(Done done)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until the thread (its id set by the thread itself, 0 before) sleeps in a futex wait.
template <typename Id> bool waitUntilWaitingInFutex(const Id& thread)
{
    return waitUntil([&] {
        const pid_t id = thread;
        return id != 0 && waitsInFutex(id);
    });
}

}  // namespace ThreadWaits

#endif
