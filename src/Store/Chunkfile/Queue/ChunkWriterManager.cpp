#include "Store/Chunkfile/Queue/ChunkWriterManager.h"

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"

#include <exception>

namespace Store {

ChunkWriterManager::ChunkWriterManager()
{
    m_queueEmpty.set(false);
}

ChunkWriterManager::~ChunkWriterManager() = default;

void ChunkWriterManager::runningAgain()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkWriterManager::runningAgain()");
    {
        Base::MutexWrapper lock(getQueueMutex());
        // Only a chunk waiting or being written keeps the queue from being empty: a chunk refused or
        // already written, a settled announcement or a finished factory must not close the gate.
        if (hasChunksToWrite()) {
            m_queueEmpty.set(false);
        }
    }
    m_wakeUp.wakeAll();
}

void ChunkWriterManager::run()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkWriterManager::run()");
    for (;;) {
        getQueueMutex().lock();
        BaseChunk* chunk = getActiveChunkLocked();
        if (chunk != nullptr) {
            getQueueMutex().unlock();
            writeActiveChunk(*chunk);
            continue;
        }
        // Nothing to write. Whatever was handed in is done with; waiters may go on.
        if (hasHandIns()) {
            m_queueEmpty.set(true);
        }
        if (getRunState() == Ended) {
            getQueueMutex().unlock();
            break;
        }
        // Still under the queue lock: a chunk handed in from now on wakes this wait, which gives
        // the lock up.
        m_wakeUp.wait(getQueueMutex(), m_idleWaitTime);
    }
    STORE_RESULT_TRACE(Base::Info, L"ChunkWriterManager::run(End)");
}

void ChunkWriterManager::writeActiveChunk(BaseChunk& chunk)
{
    Base::MutexWrapper writeLock(getWriteMutex());
    const ChunkKinds::KindOfChunk kind = chunk.getKindOfChunk();
    bool failed = true;
    Base::String failure;
    try {
        writeEntry(chunk);
        failed = false;
    } catch (const Base::Exception& exception) {
        failure = exception.getMessage();
    } catch (const std::exception& exception) {
        failure = Base::String(exception.what(), true);
    }
    if (failed) {
        m_failed.store(true);
        const unsigned dropped = abandonChunks();
        STORE_RESULT_ERRLOG(Base::Failure,
                            L"ChunkWriterManager: writing chunk >" << ChunkKinds::getName(kind) << L"< failed: "
                                                                   << failure << L"; the writer stops, " << dropped
                                                                   << L" queued chunks dropped");
        m_queueEmpty.set(true);
        m_wakeUp.wakeAll();
        return;
    }
    removeActiveChunk();
    Base::MutexWrapper queueLock(getQueueMutex());
    if (getQueueLengthLocked() == 0) {
        STORE_RESULT_TRACE(Base::Info, L"ChunkWriterManager: Empty queue, signalling...");
        m_queueEmpty.set(true);
    }
}

void ChunkWriterManager::waitForEmptyQueue()
{
    m_queueEmpty.wait();
}

}  // namespace Store
