#ifndef STORE_CHUNKWRITERMANAGER_H
#define STORE_CHUNKWRITERMANAGER_H

#include "Base/Threads/BoolCondition.h"
#include "Base/Threads/WaitCondition.h"
#include "Store/Chunkfile/Queue/ChunkManager.h"

#include <atomic>

namespace Store {

// The chunk manager drained by one writer thread: run hands the chunks in time-stamp order to
// writeEntry, the end chunk last, and returns once that is written. Each chunk is written with the
// write lock held, so an operation of the subclass that takes it never runs in the middle of one;
// producers only ever wait for the queue lock.
//
// A chunk that writeEntry refuses (returns false for) is dropped: the subclass has said why. An
// exception out of writeEntry is a failed write: the writer logs it, drops everything still queued,
// ends the manager (addChunk gives false from then on) and returns.
class ChunkWriterManager : public ChunkManager {
protected:
    void runningAgain() override;

public:
    ~ChunkWriterManager() override;

protected:
    virtual bool writeEntry(BaseChunk& chunk) = 0;

public:
    virtual void restart() = 0;
    virtual void setFileTypePostfix(const Base::String& channel, const Base::String& postfix) = 0;

protected:
    virtual int getBrickletSequenceNumber() = 0;

public:
    ChunkWriterManager();

    void run();
    // Returns once everything handed in so far is written (or dropped). Called before any chunk
    // was handed in, it waits for the first.
    void waitForEmptyQueue();
    // Whether a write failed: the run then ended early, with every chunk after the failed one dropped.
    bool hasFailed() const { return m_failed.load(); }

protected:
    // How long an idle writer sleeps before it looks again on its own (4000 ms).
    void setIdleWaitTime(int milliseconds) { m_idleWaitTime = milliseconds; }

private:
    void writeActiveChunk(BaseChunk& chunk);

    Base::WaitCondition m_wakeUp;
    Base::BoolCondition m_queueEmpty;
    int m_idleWaitTime = 4000;
    std::atomic<bool> m_failed{false};
};

}  // namespace Store

#endif
