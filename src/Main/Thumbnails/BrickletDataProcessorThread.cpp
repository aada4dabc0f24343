/*
 * Takes one request from load to emission. startProcessing stores the request and gets a pool
 * thread; run() then loads the bricklet, sleeps until brickletReadFinished or withdraw() wakes it,
 * lets a processor work on the data, frees the data and emits the request. The flags pass between
 * the threads under the object's mutex. Each path through run() ends in finish(), since the owner
 * may release the object as soon as finished is set.
 */
#include "Main/Thumbnails/BrickletDataProcessorThread.h"

#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"

#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <memory>

namespace Main {

namespace {

const Base::String processorThreadPackage(L"Main");

std::atomic<int> runsUnderWay{0};
std::atomic<int> peakRuns{0};

Base::String processorThreadFileName(const Store::BrickletDescriptor* descriptor)
{
    return descriptor != nullptr && descriptor->getChunkBricklet() != nullptr ? descriptor->getFileName()
                                                                              : Base::String(L"<unknown>");
}

// Counts the run for the peak while it lives.
class RunCount {
public:
    RunCount()
    {
        const int now = ++runsUnderWay;
        int peak = peakRuns.load();
        // A failed exchange reloads peak, so the loop ends once this count is stored or a higher
        // one is there: with a peak of 2 and two runs reaching 3 and 4, the 3 gives up if the 4
        // was stored first.
        while (now > peak && !peakRuns.compare_exchange_weak(peak, now)) {
        }
    }
    ~RunCount() { --runsUnderWay; }
    RunCount(const RunCount&) = delete;
    RunCount& operator=(const RunCount&) = delete;
};

}  // namespace

void ProcessingEndSignal::ring()
{
    {
        Base::MutexWrapper lock(mutex);
        rung = true;
    }
    condition.wakeAll();
}

bool ProcessingEndSignal::wait(int ms)
{
    Base::MutexLocker lock(mutex);
    const bool wasRung = condition.waitUntil(lock, ms, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return rung; });
    // The flag keeps a ring that came before the wait, and several rings between two waits count
    // as one. The caller therefore has to look at the actual state again after each wait.
    rung = false;
    return wasRung;
}

BrickletDataProcessorThread::BrickletDataProcessorThread(std::shared_ptr<ProcessingEndSignal> signal)
    : endSignal(std::move(signal))
{
    setObjectName(QStringLiteral("Main::BrickletDataProcessorThread"));
}

BrickletDataProcessorThread::~BrickletDataProcessorThread()
{
    if (threadWrapper != nullptr) {
        // The run has set its end already or never began; this waits for its last statements only.
        bool began = false;
        {
            Base::MutexWrapper lock(mutex);
            began = started;
        }
        if (began) {
            threadWrapper->wait();
        }
        delete threadWrapper;
    }
}

int BrickletDataProcessorThread::getPeakRunCount()
{
    return peakRuns.load();
}

void BrickletDataProcessorThread::resetPeakRunCount()
{
    // Restarts from the runs still under way, not from zero: with two of them running, the new
    // peak begins at 2.
    peakRuns.store(runsUnderWay.load());
}

bool BrickletDataProcessorThread::startProcessing(ProcessedBrickletData* data, int lane)
{
    if (threadWrapper != nullptr || processedData != nullptr) {
        return threadWrapper != nullptr;
    }
    // Both fields are set before the pool is asked, because run() reads them without the lock and
    // may begin before getThread returns.
    processedData = data;
    descriptor = data != nullptr ? data->getBrickletDescriptor() : nullptr;
    threadWrapper = Base::ThreadPool::getInstance().getThread(lane, this, true);
    if (threadWrapper == nullptr) {
        {
            Base::MutexWrapper lock(mutex);
            // No run will ever set this flag, so a waitFinished without it would not be answered.
            finished = true;
        }
        finishedCondition.wakeAll();
        return false;
    }
    return true;
}

bool BrickletDataProcessorThread::isRunning() const
{
    Base::MutexWrapper lock(mutex);
    return started && !finished;
}

bool BrickletDataProcessorThread::isFinished() const
{
    Base::MutexWrapper lock(mutex);
    return finished;
}

bool BrickletDataProcessorThread::wasEmitted() const
{
    Base::MutexWrapper lock(mutex);
    return emitted;
}

bool BrickletDataProcessorThread::withdraw()
{
    bool underWay = false;
    {
        Base::MutexWrapper lock(mutex);
        withdrawn = true;
        // False also covers a run that has not begun: it finds withdrawn set at its start and ends
        // without loading anything.
        underWay = started && !finished;
    }
    condition.wakeAll();
    return underWay;
}

bool BrickletDataProcessorThread::waitFinished(int ms)
{
    Base::MutexLocker lock(mutex);
    return finishedCondition.waitUntil(lock, ms, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return finished; });
}

void BrickletDataProcessorThread::finish()
{
    // Nothing of this object is touched after the flag: its owner may release it from then on.
    std::shared_ptr<ProcessingEndSignal> signal = endSignal;
    {
        Base::MutexWrapper lock(mutex);
        finished = true;
        // Woken while the lock is held: a waiter cannot return and release the object before the
        // condition has been used for the last time.
        finishedCondition.wakeAll();
    }
    if (signal) {
        signal->ring();
    }
}

void BrickletDataProcessorThread::run()
{
    bool skip = false;
    {
        Base::MutexWrapper lock(mutex);
        started = true;
        skip = withdrawn;
    }
    if (skip || descriptor == nullptr) {
        finish();
        return;
    }
    const RunCount counted;
    const Base::String fileName = processorThreadFileName(descriptor);
    BASE_TRACE(processorThreadPackage, Base::Info,
               L"BrickletDataProcessorThread for bricklet data >" << fileName << L"< started");
    int count = 0;
    descriptor->loadData(count, false, this);
    {
        Base::MutexLocker lock(mutex);
        int waits = 0;
        // The flag is set by the read notification (finished or failed, also before the first wait)
        // and by a withdrawal; data loaded by another user are noticed at the end of a wait.
        while (!descriptor->hasBrickletData() && !readEnded && !withdrawn && waits < 11) {
            ++waits;
            BASE_TRACE(processorThreadPackage, Base::Info,
                       L"BrickletDataProcessorThread for bricklet data >" << fileName << L"<: waitCnt = " << waits);
            // With eleven waits of 10000 ms at most, a read that never reports holds the pool
            // thread for about 110 seconds.
            condition.waitUntil(lock, 10000,
                                [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return readEnded || withdrawn; });
        }
    }
    bool isWithdrawn = false;
    {
        Base::MutexWrapper lock(mutex);
        isWithdrawn = withdrawn;
    }
    const bool hasData = descriptor->hasBrickletData();
    if (hasData && !isWithdrawn) {
        BrickletDataProcessorCreator creator(processedData);
        std::unique_ptr<BrickletDataProcessor> processor(creator.getProcessor());
        if (processor) {
            // The provider's slot finds its entry by comparing the emitted pointer with the
            // request. Without data or a processor the request is emitted as it came.
            processedData = processor->processBrickletData();
        }
    }
    if (!hasData) {
        // A read still queued is taken back.
        descriptor->cancelLoadData(this);
    }
    descriptor->freeData(this);
    bool emitNow = false;
    {
        Base::MutexWrapper lock(mutex);
        emitNow = !withdrawn;
        // Decided in one step with the look at withdrawn: an earlier withdrawal stops the
        // emission, a later one leaves the drop to the provider's slot. The flag is set before the
        // signal, because the slot accepts a result only when wasEmitted() is true.
        emitted = emitNow;
    }
    if (emitNow) {
        emit sig_brickletDataProcessed(processedData);
    }
    BASE_TRACE(processorThreadPackage, Base::Info,
               L"BrickletDataProcessorThread for bricklet data >" << fileName << L"< finished");
    finish();
}

void BrickletDataProcessorThread::brickletReadFinished(const Store::BrickletReadEvent& event)
{
    const Store::ChunkBricklet* own = descriptor != nullptr ? descriptor->getChunkBricklet() : nullptr;
    // Reads of other bricklets may be reported here too; they must not end the wait.
    if (own == nullptr || event.getBricklet() != own) {
        return;
    }
    {
        Base::MutexWrapper lock(mutex);
        readEnded = true;
    }
    condition.wakeAll();
}

}  // namespace Main
