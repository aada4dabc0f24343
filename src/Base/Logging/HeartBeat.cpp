/*
 * Logs an alive message each time the configured period runs out, from a pool thread that starts
 * with the object. run() and stop() share two flags under m_mutex: stop() clears m_running and
 * then waits until run() has set m_stopped.
 */
#include "Base/Logging/HeartBeat.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Logging/LogPeriod.h"
#include "Base/Threads/ThreadPool.h"

namespace Base {

HeartBeat::HeartBeat()
    : m_period(Configuration::getInstance().getLongValue(ConfigurationKeys::heartBeatInterval.key,
                                                         ConfigurationKeys::heartBeatInterval.defaultValue))
{
    m_thread.reset(ThreadPool::getInstance().getThread(0, L"Heartbeat", this, true));
    // Without a thread nothing would ever set m_stopped, and stop() would wait forever.
    if (!m_thread) {
        MutexWrapper lock(m_mutex);
        m_stopped = true;
    }
}

HeartBeat::~HeartBeat()
{
    stop();
}

void HeartBeat::run()
{
    BASE_ERRLOG(getPackageName(), Info, L"Heartbeat clock starting up");
    MutexLocker lock(m_mutex);
    while (m_running) {
        m_wakeCondition.waitUntil(lock, getPeriodMilliseconds(m_period), [this] { return !m_running; });
        // Released while logging, so that a stop() call can take the mutex without waiting for the
        // log write.
        lock.unlock();
        BASE_ERRLOG(getPackageName(), Info, L"Heartbeat timestamp -- alive, up and running");
        lock.lock();
    }
    BASE_ERRLOG(getPackageName(), Success, L"Heartbeat clock stopped");
    m_stopped = true;
    m_stopCondition.wakeOne();
}

void HeartBeat::stop()
{
    {
        MutexLocker lock(m_mutex);
        m_wakeCondition.wakeOne();
        m_running = false;
        m_stopCondition.waitUntil(lock, [this] { return m_stopped; });
    }
    m_thread.reset();
}

}  // namespace Base
