#ifndef MAIN_THUMBNAILS_BRICKLETDATAPROCESSORTHREAD_H
#define MAIN_THUMBNAILS_BRICKLETDATAPROCESSORTHREAD_H

#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/DataReader/BrickletReadEvent.h"

#include <QMetaType>
#include <QObject>

#include <atomic>
#include <memory>

namespace Base {
class ThreadPoolThreadWrapper;
}

Q_DECLARE_METATYPE(ProcessedBrickletData*)

namespace Main {

// Wakes whoever waits for any processor thread of a provider to end; shared, so that a thread may
// still ring it after its object has been released.
class ProcessingEndSignal {
public:
    void ring();
    // False when the time ran out without a ring since the last wait.
    bool wait(int ms);

private:
    Base::Mutex mutex;
    Base::WaitCondition condition;
    bool rung KESTRELLE_GUARDED_BY(mutex) = false;
};

// Loads one requested bricklet's data on a pool thread of the processor lane, runs its processor
// and emits the request. Used by the bricklet data provider only.
class BrickletDataProcessorThread : public QObject, public Base::Runnable, public Store::BrickletReaderListener {
    Q_OBJECT

public:
    explicit BrickletDataProcessorThread(std::shared_ptr<ProcessingEndSignal> endSignal = nullptr);
    // Waits for the end of a run that has started.
    ~BrickletDataProcessorThread() override;

    // Asks the pool for a thread of the lane that runs this object; false (and finished) when the pool
    // gives none. A second call does nothing.
    bool startProcessing(ProcessedBrickletData* data, int lane);
    // Whether a run was started and has not ended.
    bool isRunning() const;
    // Whether the run has ended or will never begin.
    bool isFinished() const;
    // Ends the wait for the read and keeps the run from emitting; answers whether the run is under
    // way (it has begun and not ended), so that the caller waits for it.
    bool withdraw();
    // Whether the run emitted its request.
    bool wasEmitted() const;
    // Waits up to ms milliseconds for the end of the run; true when it has ended.
    bool waitFinished(int ms);

    void run() override;
    void brickletReadFinished(const Store::BrickletReadEvent& event) override;

    // The most runs under way at one time since the last reset, over all processor threads.
    static int getPeakRunCount();
    static void resetPeakRunCount();

signals:
    void sig_brickletDataProcessed(ProcessedBrickletData* pProcData);

private:
    void finish();

    Base::ThreadPoolThreadWrapper* threadWrapper = nullptr;
    Base::WaitCondition condition;
    ProcessedBrickletData* processedData = nullptr;
    Store::BrickletDescriptor* descriptor = nullptr;
    mutable Base::Mutex mutex;
    bool started KESTRELLE_GUARDED_BY(mutex) = false;
    bool readEnded KESTRELLE_GUARDED_BY(mutex) = false;
    bool withdrawn KESTRELLE_GUARDED_BY(mutex) = false;
    bool emitted KESTRELLE_GUARDED_BY(mutex) = false;
    bool finished KESTRELLE_GUARDED_BY(mutex) = false;
    Base::WaitCondition finishedCondition;
    std::shared_ptr<ProcessingEndSignal> endSignal;
};

}  // namespace Main

#endif
