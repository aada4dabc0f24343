#ifndef STORE_KESTRELLE_DSPFBRICKLETREADER_H
#define STORE_KESTRELLE_DSPFBRICKLETREADER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Kestrelle/DataReader/BrickletReadEvent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>

namespace Base {
class ThreadPoolThreadWrapper;
}  // namespace Base

namespace Store {

class DSPFInChunkBricklet;

// Reads the data arrays of bricklets that the chain reader left on disk: at once in the caller's
// thread, or one after the other on a pool thread of its own behind a queue. Every read is reported
// to the listeners (hint 2 read, 3 failed).
//
// A read goes into a bricklet object of its own; the chunk receives only the data array, and only
// when the description read again equals the chunk's, so a file changed since the chain was read
// gives hint 3, never a wrong or short array. A chunk that holds data is not read again (hint 2). A
// chunk is queued once.
class DSPFBrickletReader : public Base::Runnable,
                           public Base::ObservedSubject<BrickletReaderListener, BrickletReadEvent> {
public:
    DSPFBrickletReader();
    // Stops the queue thread first.
    ~DSPFBrickletReader() override;

    DSPFBrickletReader(const DSPFBrickletReader&) = delete;
    DSPFBrickletReader& operator=(const DSPFBrickletReader&) = delete;

    // Starts the queue thread on a thread of lane 0 unless it runs.
    void startReading();
    // Ends the queue thread after the chunk it reads (if any) and drops the queue without events.
    void stopReading();
    bool isRunning();

    // Reads the chunk's data now and notifies; true when the chunk holds its data afterwards.
    bool readBricklet(DSPFInChunkBricklet* chunk);
    // Queues the chunk for the queue thread (starting it when it does not run), unless it waits there.
    void enqueueBricklet(DSPFInChunkBricklet* chunk);
    // A chunk the queue thread has already taken is read and reported all the same.
    void dequeueBricklet(DSPFInChunkBricklet* chunk);
    // Empties the queue. Once it returns, the queue thread neither touches nor reports a chunk it had
    // taken (the chunks may then be deleted), except when called from a listener of this reader.
    void clearQueue();
    size_t getQueueLength();

    void run() override;

private:
    // What a read needs of its chunk, taken while the chunk is known to be alive.
    struct ReadRequest;
    struct ReadResult;

    static ReadRequest describe(const DSPFInChunkBricklet& chunk);
    // Reads the chunk's bytes into a bricklet object of its own; never touches the chunk.
    static ReadResult readData(const ReadRequest& request);
    // Gives the read data to the chunk when it still lacks data and the descriptions agree.
    static bool publish(DSPFInChunkBricklet& chunk, ReadResult& result);
    void notifyRead(bool success, const DSPFInChunkBricklet* chunk);

    std::shared_ptr<Base::ThreadPoolThreadWrapper> m_thread;
    // Serialises stops, so that one stop at a time waits for the queue thread.
    Base::Mutex m_stopMutex;
    Base::Mutex m_mutex;
    std::deque<DSPFInChunkBricklet*> m_queue;
    Base::WaitCondition m_queueCondition;
    Base::WaitCondition m_stopCondition;
    bool m_stopRequested = false;
    bool m_stopAcknowledged = false;

    // The chunk the queue thread has taken and may still touch (null once clearQueue dropped it),
    // and whether it is reporting a read right now; both guarded by m_mutex.
    DSPFInChunkBricklet* m_taken = nullptr;
    bool m_reporting = false;
    Base::WaitCondition m_reportCondition;
    std::atomic<std::thread::id> m_queueThreadId{};
};

}  // namespace Store

#endif
