#include "Base/Logging/LogFileWatchDog.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/DefaultLogHandler.h"
#include "Base/Logging/LogManager.h"
#include "Base/Logging/LogPeriod.h"
#include "Base/Threads/ThreadPool.h"

#include <chrono>

namespace Base {

LogFileWatchDog::LogFileWatchDog(DefaultLogHandler& handler)
    : m_period(Configuration::getInstance().getLongValue(ConfigurationKeys::fileRotateInterval.key,
                                                         ConfigurationKeys::fileRotateInterval.defaultValue)),
      m_sizeLimit(Configuration::getInstance().getLongValue(ConfigurationKeys::fileRotateSize.key,
                                                            ConfigurationKeys::fileRotateSize.defaultValue)),
      m_handler(handler)
{
    m_thread.reset(ThreadPool::getInstance().getThread(0, L"LogFile_Watchdog", this, true));
    if (!m_thread) {
        MutexWrapper lock(m_mutex);
        m_active = false;
    }
}

LogFileWatchDog::~LogFileWatchDog()
{
    exit();
}

void LogFileWatchDog::run()
{
    // The first check comes 5 seconds after the start. The delay is a wait on the wake
    // condition rather than a plain sleep, so that exit() need not sit it out.
    const auto startDelayEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
    m_mutex.lock();
    while (m_running) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(startDelayEnd - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        m_wakeCondition.wait(m_mutex, static_cast<int>(left.count()) + 1);
        m_mutex.lock();
    }
    m_mutex.unlock();
    BASE_ERRLOG(getPackageName(), Success, L"Log file Watchdog facility starting, file " << m_handler.getFileName());
    m_mutex.lock();
    m_active = true;
    while (m_running) {
        // The wait gives the mutex back: it is taken again before the flag is tested.
        const bool woken = m_wakeCondition.wait(m_mutex, getPeriodMilliseconds(m_period));
        if (!woken) {
            try {
                if (m_handler.size() > m_sizeLimit) {
                    BASE_ERRLOG(getPackageName(), Info, L"Rotating logfile >" << m_handler.getFileName() << L"<");
                    m_handler.rotate();
                    BASE_ERRLOG(getPackageName(), Info, L"Rotated logfile >" << m_handler.getFileName() << L"<");
                }
            } catch (const Exception& exception) {
                BASE_ERRLOG(getPackageName(), Error, L"Cannot rotate log file: " << exception.getMessage());
            }
        }
        m_mutex.lock();
    }
    m_active = false;
    m_exitCondition.wakeAll();
    m_mutex.unlock();
}

void LogFileWatchDog::exit()
{
    m_mutex.lock();
    m_running = false;
    m_wakeCondition.wakeAll();
    while (m_active) {
        m_exitCondition.wait(m_mutex);
        m_mutex.lock();
    }
    m_mutex.unlock();
    m_thread.reset();
}

}  // namespace Base
