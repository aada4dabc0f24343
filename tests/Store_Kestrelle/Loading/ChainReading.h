#ifndef TESTS_STORE_KESTRELLE_LOADING_CHAINREADING_H
#define TESTS_STORE_KESTRELLE_LOADING_CHAINREADING_H

// Runs a chain reader on a result set of the test's own, as the collector would, and waits for its
// end.

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Base/Files/FileSpec.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ChainReading {

// The states a reader reports, with a wait for its end.
class StateRecorder : public Store::ChainReaderListener {
public:
    void chainReaderStateChanged(const Store::ChainReaderStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(event.getState());
        m_condition.notify_all();
    }

    void waitFinished()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] {
            return !m_states.empty() && m_states.back() == Store::ChainReaderStateEvent::crs_Finished;
        });
    }

    std::vector<int> getStates()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_states;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<int> m_states;
};

// What a read left in its result set.
struct Outcome {
    int status = 0;
    std::string statusText;
    std::vector<std::string> messages;
    int bricklets = 0;
    std::vector<int> states;

    bool hasMessage(const std::string& text) const
    {
        for (const std::string& message : messages) {
            if (message == text) {
                return true;
            }
        }
        return false;
    }
};

inline Outcome outcomeOf(const Store::ExpResult& result)
{
    Outcome outcome;
    outcome.status = result.getReadStatus();
    outcome.statusText = result.getStatus().getString(false);
    for (const Base::String& message : result.getStatusMessages()) {
        outcome.messages.push_back(message.getString(false));
    }
    outcome.bricklets = result.getBrickletCount(nullptr);
    return outcome;
}

// The data files (file specs) of the set's bricklets, in list order.
inline std::vector<std::string> brickletFiles(const Store::ExpResult& result)
{
    std::vector<std::string> files;
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    for (bool found = result.findFirstBricklet(&context, nullptr, &bricklet); found;
         found = result.findNextBricklet(context, &bricklet)) {
        files.push_back(bricklet->getFileSpec().getString(false));
    }
    result.findCloseBricklet(&context);
    return files;
}

// Reads the chain of the first file (a full path) into the result set on a thread of lane 0.
inline Outcome readChain(Store::ExpResult& result, const std::string& firstFile,
                         const std::set<Base::String>& filter = {}, bool readProcessors = false)
{
    const Base::FileSpec spec{Base::String(firstFile, false)};
    Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), filter, &result,
                                        readProcessors);
    StateRecorder states;
    reader.addListener(states);
    EXPECT_TRUE(reader.startLoading(0));
    states.waitFinished();
    reader.waitForEnd();
    Outcome outcome = outcomeOf(result);
    outcome.states = states.getStates();
    return outcome;
}

// The status text that ends a chain read.
inline std::string ending(const std::string& firstFileName, const std::string& end)
{
    return "Result file chain >" + firstFileName + "<" + end;
}

}  // namespace ChainReading

#endif
