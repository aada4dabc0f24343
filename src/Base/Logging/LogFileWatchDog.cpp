/*
 * Checks the size of one log file at a fixed period on a pool thread and has the handler rotate it
 * when it exceeds the limit. The mutex guards m_running, which exit() clears, and m_active, which
 * run() clears as its last step. The handler calls exit() before it closes its file, so the
 * reference held here stays valid as long as the thread uses it.
 */
#include "Base/Logging/LogFileWatchDog.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/DefaultLogHandler.h"
#include "Base/Logging/LogManager.h"
#include "Base/Logging/LogPeriod.h"
#include "Base/Threads/ThreadPool.h"

namespace Base {

LogFileWatchDog::LogFileWatchDog(DefaultLogHandler& handler)
    : m_period(Configuration::getInstance().getLongValue(ConfigurationKeys::fileRotateInterval.key,
                                                         ConfigurationKeys::fileRotateInterval.defaultValue)),
      m_sizeLimit(Configuration::getInstance().getLongValue(ConfigurationKeys::fileRotateSize.key,
                                                            ConfigurationKeys::fileRotateSize.defaultValue)),
      m_handler(handler)
{
    m_thread.reset(ThreadPool::getInstance().getThread(0, L"LogFile_Watchdog", this, true));
    // No thread means no run() to clear m_active, so exit() would never return.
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
    MutexLocker lock(m_mutex);
    m_wakeCondition.waitUntil(lock, 5000, [this] { return !m_running; });
    lock.unlock();
    BASE_ERRLOG(getPackageName(), Success, L"Log file Watchdog facility starting, file " << m_handler.getFileName());
    lock.lock();
    m_active = true;
    while (m_running) {
        const bool stopped =
            m_wakeCondition.waitUntil(lock, getPeriodMilliseconds(m_period), [this] { return !m_running; });
        if (!stopped) {
            // Rotation takes the handler's own lock and writes log lines, so none of it happens
            // with this mutex held.
            lock.unlock();
            try {
                // Without an open file size() is -1, which does not exceed a limit of 0 or more.
                if (m_handler.size() > m_sizeLimit) {
                    BASE_ERRLOG(getPackageName(), Info, L"Rotating logfile >" << m_handler.getFileName() << L"<");
                    m_handler.rotate();
                    BASE_ERRLOG(getPackageName(), Info, L"Rotated logfile >" << m_handler.getFileName() << L"<");
                }
            } catch (const Exception& exception) {
                BASE_ERRLOG(getPackageName(), Error, L"Cannot rotate log file: " << exception.getMessage());
            }
            lock.lock();
        }
    }
    m_active = false;
    m_exitCondition.wakeAll();
}

void LogFileWatchDog::exit()
{
    {
        MutexLocker lock(m_mutex);
        m_running = false;
        m_wakeCondition.wakeAll();
        // m_active is true from construction, so this also waits for a thread still in its first
        // delay. A second call, as from the destructor, finds it false and goes straight on.
        m_exitCondition.waitUntil(lock, [this] { return !m_active; });
    }
    m_thread.reset();
}

}  // namespace Base
