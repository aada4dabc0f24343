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
    m_mutex.lock();
    while (m_running) {
        // The wait gives the mutex back: it is taken again before the flag is tested.
        m_wakeCondition.wait(m_mutex, getPeriodMilliseconds(m_period));
        BASE_ERRLOG(getPackageName(), Info, L"Heartbeat timestamp -- alive, up and running");
        m_mutex.lock();
    }
    BASE_ERRLOG(getPackageName(), Success, L"Heartbeat clock stopped");
    m_stopped = true;
    m_stopCondition.wakeOne();
    m_mutex.unlock();
}

void HeartBeat::stop()
{
    m_mutex.lock();
    m_wakeCondition.wakeOne();
    m_running = false;
    while (!m_stopped) {
        m_stopCondition.wait(m_mutex);
        m_mutex.lock();
    }
    m_mutex.unlock();
    m_thread.reset();
}

}  // namespace Base
