#ifndef TESTS_SUPPORT_STOREREADRECORDER_H
#define TESTS_SUPPORT_STOREREADRECORDER_H

#include "Store/Kestrelle/DataReader/BrickletReadEvent.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// Records the read events it is told of; a test can wait for a number of them, and act inside the
// notification (on the reading thread).
class ReadRecorder : public Store::BrickletReaderListener {
public:
    using Event = std::pair<int, const Store::ChunkBricklet*>;

    void brickletReadFinished(const Store::BrickletReadEvent& event) override
    {
        std::function<void(const Store::BrickletReadEvent&)> action;
        {
            // Notified under the lock: a waiter that returns may destroy the recorder at once, so
            // nothing of it is touched once the lock is given up.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.emplace_back(event.getHint(), event.getBricklet());
            action = onEvent;
            m_changed.notify_all();
        }
        if (action) {
            action(event);
        }
    }

    std::vector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    // Blocks until at least `count` events were recorded.
    void waitFor(size_t count) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_events.size() >= count; });
    }

    std::function<void(const Store::BrickletReadEvent&)> onEvent;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// A one-way gate: wait blocks until open.
class Gate {
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

#endif
