#ifndef TESTS_SUPPORT_READCHAIN_H
#define TESTS_SUPPORT_READCHAIN_H

#include "Base/Files/FileSpec.h"
#include "Store/Kestrelle/Loading/ChainReaderListener.h"
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

// Reads the chain that begins with the file as a chain reader of the store does, on a pool thread,
// waits for its end and hands out its result set; throws when the reader does not start or finish.
inline std::unique_ptr<Store::ExpResult> readResultChain(const std::string& firstFile)
{
    class Finished : public Store::ChainReaderListener {
    public:
        void chainReaderStateChanged(const Store::ChainReaderStateEvent& event) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = finished || event.getState() == Store::ChainReaderStateEvent::crs_Finished;
            condition.notify_all();
        }
        std::mutex mutex;
        std::condition_variable condition;
        bool finished = false;
    };
    auto result = std::make_unique<Store::ExpResult>(Base::String(firstFile, false));
    const Base::FileSpec spec{Base::String(firstFile, false)};
    Finished finished;
    Store::DSPFResultChainReader reader(spec.getPathName(), spec.getFileNameWithoutPath(), {}, result.get(), false);
    reader.addListener(finished);
    if (!reader.startLoading(0)) {
        throw std::runtime_error("the chain reader did not start");
    }
    std::unique_lock<std::mutex> lock(finished.mutex);
    if (!finished.condition.wait_for(lock, std::chrono::minutes(2), [&] { return finished.finished; })) {
        throw std::runtime_error("the chain reader did not finish");
    }
    lock.unlock();
    reader.waitForEnd();
    return result;
}

#endif
