#include "Base/Threads/CallbackTimer.h"

#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"

#include <algorithm>

namespace Base {

CallbackTimer::CallbackTimer() = default;

CallbackTimer::CallbackTimer(TimerCallback& callback)
{
    setup(callback);
}

CallbackTimer::~CallbackTimer()
{
    if (!m_wrapper) {
        return;
    }
    {
        MutexWrapper lock(m_lifeLock);
        m_keepRunning.store(false);
    }
    {
        MutexWrapper lock(m_intervalLock);
        m_intervalCondition.wakeAll();
    }
    MutexLocker lock(m_lifeLock);
    m_lifeCondition.waitUntil(lock, [this] { return !m_threadRunning.load(); });
}

void CallbackTimer::setup(TimerCallback& callback)
{
    m_callback.store(&callback);
    if (m_wrapper) {
        return;  // the timer thread runs already; it calls the new callback from now on
    }
    MutexLocker lock(m_lifeLock);
    m_threadRunning.store(false);
    ThreadPoolThreadWrapper* wrapper = ThreadPool::getInstance().getThread(0, this, true);
    if (!wrapper) {
        throw Exception(L"Severe error during thread creation.");
    }
    m_wrapper.reset(wrapper);
    m_lifeCondition.waitUntil(lock, [this] { return m_threadRunning.load(); });
}

void CallbackTimer::start(int ms, bool singleShot, bool immediate)
{
    MutexWrapper lock(m_intervalLock);
    m_stopped.store(false);
    m_interval = ms;
    m_singleShot = singleShot;
    m_immediate = immediate;
    if (immediate) {
        m_immediateDone = false;
    }
    ++m_startCount;
    m_started = true;
    m_intervalCondition.wakeAll();
}

void CallbackTimer::stop()
{
    MutexWrapper lock(m_intervalLock);
    m_interval = 0;
    m_started = false;
    m_stopped.store(true);
}

void CallbackTimer::changeInterval(int ms)
{
    MutexWrapper lock(m_intervalLock);
    m_interval = ms;
}

void CallbackTimer::run()
{
    {
        MutexWrapper lock(m_lifeLock);
        m_threadRunning.store(true);
        m_lifeCondition.wakeOne();
        m_keepRunning.store(true);
    }
    while (m_keepRunning.load()) {
        int32_t period = 0;
        bool immediateCall = false;
        uint64_t startCount = 0;
        {
            MutexLocker lock(m_intervalLock);
            m_intervalCondition.waitUntil(lock,
                                          [this] { return !m_keepRunning.load() || (m_interval != 0 && m_started); });
            period = m_interval;
            startCount = m_startCount;
            if (m_immediate && !m_immediateDone) {
                m_immediateDone = true;
                immediateCall = true;
            }
        }

        if (immediateCall && !m_stopped.load() && m_keepRunning.load()) {
            m_callback.load()->timerExpired(*this);
        }
        for (int32_t remaining = period; m_keepRunning.load() && remaining > 0; remaining -= SliceMs) {
            m_active.store(true);
            Thread::usleep(static_cast<unsigned long>(std::min(remaining, static_cast<int32_t>(SliceMs))));
        }
        m_active.store(false);
        {
            MutexWrapper lock(m_intervalLock);
            // A start that came during the period is not undone: it begins the next period.
            if (m_singleShot && m_startCount == startCount) {
                m_interval = 0;
                m_started = false;
            }
        }
        if (m_keepRunning.load() && !m_stopped.load()) {
            m_callback.load()->timerExpired(*this);
        }
    }
    MutexWrapper lock(m_lifeLock);
    m_threadRunning.store(false);
    m_lifeCondition.wakeOne();
}

}  // namespace Base
