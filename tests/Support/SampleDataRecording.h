#ifndef TESTS_SUPPORT_SAMPLEDATARECORDING_H
#define TESTS_SUPPORT_SAMPLEDATARECORDING_H

// A recording of the sample-data tool in the result store, for the tests over the real session: the
// tool writes it (SAMPLEDATA_PROGRAM, set by the test program's build) and the load manager loads it.

#include "Base/Core/String.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Loading/LoadStateEvent.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"
#include "Support/RunProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Waits for the load manager to come back to ready after the load a test starts.
class LoadReadyWait : public Store::LoadStateListener {
public:
    LoadReadyWait() { Store::LoadManager::getInstance().addListener(*this); }
    ~LoadReadyWait() override { Store::LoadManager::getInstance().removeListener(*this); }

    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(event.getState());
        m_condition.notify_all();
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent&) override { }

    bool waitForReady()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_condition.wait_for(lock, std::chrono::minutes(2),
                                    [&] { return !m_states.empty() && m_states.back() == Store::LoadState::ls_Ready; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<int> m_states;
};

// Writes a recording into the folder with the tool's arguments and loads it; a failure of either is
// fatal (wrap the call in ASSERT_NO_FATAL_FAILURE).
inline void recordAndLoad(std::vector<std::string> arguments, const std::string& recording)
{
    arguments.push_back(recording);
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    LoadReadyWait wait;
    Store::LoadManager::getInstance().startLoadDirectory(Base::String(recording, false), false);
    ASSERT_TRUE(wait.waitForReady());
}

#endif
