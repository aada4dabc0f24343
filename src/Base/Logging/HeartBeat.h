#ifndef BASE_HEARTBEAT_H
#define BASE_HEARTBEAT_H

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/WaitCondition.h"

#include <cstdint>
#include <memory>

namespace Base {

class ThreadPoolThreadWrapper;

// Writes an alive message into the error log at the configured period, so the log shows that
// the process was running and when it stopped. Runs on the pool thread "Heartbeat".
class HeartBeat : public Runnable {
public:
    HeartBeat();
    ~HeartBeat() override;

    HeartBeat(const HeartBeat&) = delete;
    HeartBeat& operator=(const HeartBeat&) = delete;

    void run() override;
    // Returns once the thread has written its last message.
    void stop();

private:
    int32_t m_period;
    WaitCondition m_wakeCondition;
    WaitCondition m_stopCondition;
    Mutex m_mutex;
    bool m_running = true;
    bool m_stopped = false;
    std::unique_ptr<ThreadPoolThreadWrapper> m_thread;
};

}  // namespace Base

#endif
