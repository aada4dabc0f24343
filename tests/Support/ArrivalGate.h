#ifndef TESTS_SUPPORT_ARRIVALGATE_H
#define TESTS_SUPPORT_ARRIVALGATE_H

// Where one thread stops until the test lets it go: the thread arrives and waits, the test waits for
// the arrival, does what must happen meanwhile (a cancel, say) and opens the gate.

#include <condition_variable>
#include <mutex>

class ArrivalGate {
public:
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitForArrival()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
    }
    void open()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

#endif
