/*
 * Keeps one handler per thread and waits on a condition in slices of at most 10 ms when the
 * calling thread has one, in a single piece otherwise.
 */
#include "Store/Kestrelle/Loading/CancelWait.h"

#include <algorithm>
#include <chrono>

namespace Store {

namespace {

CancelWait::Handler& currentHandler()
{
    thread_local CancelWait::Handler handler;
    return handler;
}

}  // namespace

CancelWait::Handler CancelWait::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

bool CancelWait::hasHandler()
{
    return static_cast<bool>(currentHandler());
}

void CancelWait::wait(Base::WaitCondition& condition, Base::Mutex& mutex, int ms, const std::function<bool()>& done)
{
    const Handler& handler = currentHandler();
    if (!handler) {
        condition.wait(mutex, ms);
        // The condition's wait ends with the mutex released, woken or not, so the caller's hold is
        // restored here.
        mutex.lock();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Rounded up, so a remainder below one millisecond waits 1 ms instead of spinning on 0.
        // With ms = 25 the slices are about 10, 10 and 5; with ms = 0 the handler still runs once.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        const bool woken = condition.wait(mutex, static_cast<int>(std::clamp<int64_t>(left, 0, sliceMilliseconds)));
        // A copy: the handler may install another one for this thread.
        const Handler serve = handler;
        try {
            serve();
        } catch (...) {
            mutex.lock();
            throw;
        }
        mutex.lock();
        if (woken || done() || std::chrono::steady_clock::now() >= deadline) {
            return;
        }
    }
}

}  // namespace Store
