#ifndef BASE_CALLBACKTIMER_H
#define BASE_CALLBACKTIMER_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/WaitCondition.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Base {

class CallbackTimer;
class ThreadPoolThreadWrapper;

class TimerCallback {
public:
    virtual ~TimerCallback() = default;
    // Called on the timer's thread; must not destroy the timer.
    virtual void timerExpired(CallbackTimer& timer) = 0;
};

// Calls back after an interval, once or repeatedly, on a pool thread of its own. The period
// is counted in slices of 250 ms, so the timer can be ended within about a quarter second.
class CallbackTimer : public Runnable {
public:
    CallbackTimer();
    explicit CallbackTimer(TimerCallback& callback);
    ~CallbackTimer() override;

    CallbackTimer(const CallbackTimer&) = delete;
    CallbackTimer& operator=(const CallbackTimer&) = delete;

    void setup(TimerCallback& callback);
    // A start during the period of a single-shot timer is kept: it runs once that period ends.
    void start(int ms, bool singleShot, bool immediate);
    void stop();
    void changeInterval(int ms);
    bool isActive() const { return m_active.load(); }

    void run() override;

    static const int SliceMs = 250;

private:
    std::unique_ptr<ThreadPoolThreadWrapper> m_wrapper;
    std::atomic<TimerCallback*> m_callback{nullptr};

    Mutex m_intervalLock;  // guards the fields up to m_started
    WaitCondition m_intervalCondition;
    int32_t m_interval = 0;
    bool m_singleShot = true;
    bool m_immediate = false;
    bool m_immediateDone = false;
    uint64_t m_startCount = 0;
    // Between a start and the end of its run (stop, or the end of a single shot). The interval
    // alone cannot tell: a changeInterval before the timer thread first looks would start it.
    bool m_started = false;

    std::atomic<bool> m_threadRunning{false};
    std::atomic<bool> m_keepRunning{false};
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_stopped{false};

    Mutex m_lifeLock;
    WaitCondition m_lifeCondition;
};

}  // namespace Base

#endif
