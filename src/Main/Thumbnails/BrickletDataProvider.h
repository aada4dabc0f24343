#ifndef MAIN_THUMBNAILS_BRICKLETDATAPROVIDER_H
#define MAIN_THUMBNAILS_BRICKLETDATAPROVIDER_H

#include "Main/Thumbnails/BrickletDataProcessorThread.h"

#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"

#include <QObject>

#include <deque>
#include <memory>
#include <vector>

namespace Base {
class ThreadPoolThreadWrapper;
}

namespace Store {
class BrickletDescriptor;
}

namespace Main {

// Makes the processed data of requested bricklets away from the GUI thread: a queue served by one
// pool thread, which starts one processor thread per request on a lane of its own, and every result
// handed back to the GUI thread through sig_brickletDataProcessed. Lives on the GUI thread; enqueue,
// withdrawal and stopping are called there.
//
// Ownership: a request handed to the receiver belongs to it. A withdrawn request (dequeueRequest,
// stop) stays the provider's, which deletes it once no thread uses it; a withdrawn result already on
// its way to the GUI thread is dropped and deleted when it arrives, so the receiver never sees it.
class BrickletDataProvider : public QObject, public Base::Runnable {
    Q_OBJECT

public:
    BrickletDataProvider();
    ~BrickletDataProvider() override;

    void enqueueRequest(ProcessedBrickletData* data);
    // Withdraws the queued requests and the processing of the bricklet; returns once processing under
    // way for it has ended. Nothing of it reaches the receiver afterwards.
    void dequeueRequest(const Store::BrickletDescriptor* descriptor);
    // The same for one request, matched by address; traces the withdrawal even when it was not queued.
    void dequeueRequest(ProcessedBrickletData* data);
    // Ends the provider's thread once the processing under way has ended; queued requests stay.
    void stopReading();
    // Starts the provider's thread again when it does not run, so that the queued requests are
    // served as after the next enqueueRequest.
    void resumeReading();
    // stopReading, then the queue is emptied.
    void stop();
    bool isRunning() const;
    int getQueueLength() const;

    void run() override;

    // The configured lane dimension and priority, read once.
    static int getLaneDimension();
    static int getLanePriority();

signals:
    void sig_brickletDataProcessed(ProcessedBrickletData* pProcData);

public slots:
    void slot_brickletDataProcessed(ProcessedBrickletData* pProcData);

private:
    struct Running {
        ProcessedBrickletData* request;
        // Copied at launch: a delivered request belongs to the receiver and may be gone.
        const Store::BrickletDescriptor* descriptor;
        std::unique_ptr<BrickletDataProcessorThread> thread;
        bool withdrawn = false;
        bool delivered = false;
        // Returned unprocessed by the provider, for want of a thread.
        bool returnedHere = false;
        // While the provider's thread hands it to the pool the entry stays, even when its run ends.
        bool launching = true;
    };

    void launch(Running* entry);
    // Takes out the entries whose threads have ended and whose requests no thread, slot or receiver
    // still needs; a request not handed on is deleted. The caller lets the entries go once it has
    // given up the lock: each waits for its pool thread to leave the run, which must not hold up
    // the GUI thread waiting for the lock.
    std::vector<std::unique_ptr<Running>> takeFinishedThreads() KESTRELLE_REQUIRES(queueMutex);
    static int getProcessorLane();
    static void releaseProcessorLane();
    // Waits for the reading thread, which has set its end, to leave its run, and lets it go.
    void releaseEndedThread();

    Base::ThreadPoolThreadWrapper* threadWrapper = nullptr;
    // Guards the queue, the processor threads and the flags: one lock, so that a request is always
    // either queued or listed with its thread when a withdrawal looks for it.
    mutable Base::Mutex queueMutex;
    std::deque<ProcessedBrickletData*> requests KESTRELLE_GUARDED_BY(queueMutex);
    std::vector<std::unique_ptr<Running>> runningThreads KESTRELLE_GUARDED_BY(queueMutex);
    Base::WaitCondition queueCondition;
    Base::WaitCondition finishedCondition;
    bool stopRequested KESTRELLE_GUARDED_BY(queueMutex) = false;
    bool finished KESTRELLE_GUARDED_BY(queueMutex) = false;
    std::shared_ptr<ProcessingEndSignal> processingEnd = std::make_shared<ProcessingEndSignal>();
};

}  // namespace Main

#endif
