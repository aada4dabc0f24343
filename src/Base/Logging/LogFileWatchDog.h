#ifndef BASE_LOGFILEWATCHDOG_H
#define BASE_LOGFILEWATCHDOG_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/WaitCondition.h"

#include <cstdint>
#include <memory>

namespace Base {

class DefaultLogHandler;
class ThreadPoolThreadWrapper;

// Rotates one log file whenever it has grown past the configured size. Runs on the pool
// thread "LogFile_Watchdog"; owned by the handler it watches.
class LogFileWatchDog : public Runnable {
public:
    explicit LogFileWatchDog(DefaultLogHandler& handler);
    ~LogFileWatchDog() override;

    LogFileWatchDog(const LogFileWatchDog&) = delete;
    LogFileWatchDog& operator=(const LogFileWatchDog&) = delete;

    void run() override;
    // Returns once the thread has left its loop and no longer touches the handler.
    void exit();

private:
    int32_t m_period;
    int32_t m_sizeLimit;
    DefaultLogHandler& m_handler;
    WaitCondition m_wakeCondition;
    Mutex m_mutex;
    bool m_running = true;
    std::unique_ptr<ThreadPoolThreadWrapper> m_thread;
    WaitCondition m_exitCondition;
    bool m_active = true;
};

}  // namespace Base

#endif
