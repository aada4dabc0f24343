#ifndef TESTS_STORE_KESTRELLE_LOADING_LOADRECORDING_H
#define TESTS_STORE_KESTRELLE_LOADING_LOADRECORDING_H

// Listeners for the load-manager tests: one that writes down the load states and the progress, and one
// that holds the store's threads at chosen result-set events until the test lets them go.

#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace LoadRecording {

// "4", "0/0/2" (progress: current/minimum/maximum), "6", "2" ...
class StateRecorder : public Store::LoadStateListener {
public:
    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::to_string(event.getState()));
        m_condition.notify_all();
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent& event) override
    {
        const auto& progress = dynamic_cast<const Store::ProgressEvent&>(event);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::to_string(progress.getCurVal()) + "/" + std::to_string(progress.getMinVal()) + "/" +
                           std::to_string(progress.getMaxVal()));
        m_condition.notify_all();
    }

    // Waits until the count-th "2" has come since the recorder was made or cleared.
    void waitForReady(int count = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] {
            int ready = 0;
            for (const std::string& event : m_events) {
                ready += event == "2" ? 1 : 0;
            }
            return ready >= count;
        });
    }
    void waitFor(const std::string& wanted)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] {
            for (const std::string& event : m_events) {
                if (event == wanted) {
                    return true;
                }
            }
            return false;
        });
    }
    std::vector<std::string> getEvents()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<std::string> m_events;
};

// Holds every thread but the test's at events of one hint; each held event goes on when the test hands
// out a pass, or once the gate is open. Passes go to the held events in the order they came: a thread
// that has just gone on and comes back at once would otherwise win most passes from one that sleeps
// longer, and could run to the end of its chain while the other never moves.
class Gate : public Store::ExpResultsListener {
public:
    explicit Gate(int hint, int freePasses = 0)
        : m_hint(hint), m_passes(freePasses), m_owner(std::this_thread::get_id())
    {
    }

    void expResultsChanged(const Store::ExpResultsEvent& event) override
    {
        if (event.getHint() != m_hint || std::this_thread::get_id() == m_owner) {
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        const int64_t turn = m_arrivals++;
        ++m_waiting;
        m_condition.notify_all();
        m_condition.wait(lock, [&] { return m_open || turn < m_passes; });
        --m_waiting;
    }

    void waitForHeld(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] { return m_waiting >= count; });
    }
    void pass()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_passes;
        m_condition.notify_all();
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }

private:
    const int m_hint;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    // Passes handed out so far, and held events so far: the event of each turn goes on once there are
    // more passes than its turn.
    int64_t m_passes;
    int64_t m_arrivals = 0;
    int m_waiting = 0;
    bool m_open = false;
    const std::thread::id m_owner;
};

}  // namespace LoadRecording

#endif
