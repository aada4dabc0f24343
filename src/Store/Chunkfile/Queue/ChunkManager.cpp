/*
 * Takes chunks in from any thread and gives them out one at a time to a consumer. A hand-in is
 * decided by addChunkLocked under the queue lock: the chunk is queued, kept aside as the end
 * chunk, or passed back to be deleted; the wake-up follows once the lock is released. The consumer
 * alternates getActiveChunk and removeActiveChunk, and activateChunk picks what comes next. The
 * run state, the count of announcements and the pending end chunk together settle when the manager
 * ends, after which hand-ins are refused.
 */
#include "Store/Chunkfile/Queue/ChunkManager.h"

#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ChunkIncident.h"
#include "Store/Chunkfile/Model/ControlChunkIncident.h"
#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"
#include "Store/Chunkfile/Model/DefaultChunkEOED.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Queue/ChunkFactory.h"

#include <vector>

namespace Store {

ChunkManager::ChunkManager()
    : m_writeMutex(true), m_queueMutex(true), m_whitelistMutex(true),
      m_factoryManager(std::make_unique<ChunkFactoryManager>(*this))
{
}

ChunkManager::~ChunkManager()
{
    m_runState.store(Ended);
    // The factories go first: a factory's thread may still hand chunks in until it is deleted.
    m_factoryManager.reset();
    // Whatever is still held here is deleted unwritten.
    m_activeChunk.reset();
    m_queue.clear();
    m_pendingEndChunk.reset();
}

bool ChunkManager::addChunk(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk)
{
    bool result = true;
    bool wake = false;
    // Carries a chunk that is not kept out of the locked block, so that its destructor does not
    // run under the queue lock.
    std::unique_ptr<BaseChunk> dropped;
    {
        Base::MutexWrapper lock(m_queueMutex);
        result = addChunkLocked(std::move(chunk), fulfilsAppliedChunk, dropped, wake);
    }
    dropped.reset();
    if (wake) {
        runningAgain();
    }
    return result;
}

// The caller holds the queue lock, deletes what comes back in dropped, and calls runningAgain
// after unlocking when wake is set. A null chunk with fulfilsAppliedChunk set only settles an
// announcement.
bool ChunkManager::addChunkLocked(std::unique_ptr<BaseChunk> chunk, bool fulfilsAppliedChunk,
                                  std::unique_ptr<BaseChunk>& dropped, bool& wake)
{
    bool result = true;
    if (fulfilsAppliedChunk) {
        // Announcements are settled even after the end and even if the chunk is then refused. The
        // guard keeps the count from going below 0, which the unsigned cast in
        // getNumberOfAppliedChunksLocked relies on.
        if (m_appliedCount > 0) {
            --m_appliedCount;
        } else {
            STORE_RESULT_ERRLOG(Base::Warning,
                                L"ChunkManager: a chunk was delivered for an announcement that was "
                                L"never made; the count of announced chunks stays 0");
        }
        wake = true;
    }
    if (getRunState() == Ended) {
        result = false;
        dropped = std::move(chunk);
    } else if (chunk) {
        STORE_RESULT_TRACE(Base::Info, L"ChunkManager::addChunk( " << ChunkKinds::getName(chunk->getKindOfChunk()));
        // Counted before the decision, so a refused chunk and an end chunk also make hasHandIns
        // true. ChunkWriterManager::run needs that before it releases waitForEmptyQueue.
        ++m_handIns;
        // The end chunk stays out of the queue, so its time stamp has no influence on when it is
        // written. A second one replaces the first, which is dropped.
        if (chunk->getKindOfChunk() == ChunkKinds::chnk_EOED) {
            dropped = std::move(m_pendingEndChunk);
            m_pendingEndChunk = std::move(chunk);
        } else if (hasChunkTobeAdded(*chunk)) {
            m_runState.store(Busy);
            // Stamps 5, 3, 5 handed in while nothing is taken out leave as 3, 5, 5. A late chunk
            // with an early stamp only overtakes those still queued, not the active one.
            const int64_t timeStamp = chunk->getHeaderInformation().getTimeStamp();
            // A multimap inserts behind the entries of an equal key: equal stamps keep their order.
            m_queue.emplace(timeStamp, std::move(chunk));
        } else {
            dropped = std::move(chunk);
        }
        // Set for a refused chunk and an end chunk as well: the end chunk may be due at once, with
        // nothing in the queue.
        wake = true;
    }
    return result;
}

// More than a test: it may switch automatic storing and use up a one-shot flag, so it must run
// once per chunk. The decision falls at hand-in, not at writing, so a switch affects the chunks
// handed in after it, whatever their time stamps.
bool ChunkManager::hasChunkTobeAdded(BaseChunk& chunk)
{
    const ChunkKinds::KindOfChunk kind = chunk.getKindOfChunk();
    if (kind == ChunkKinds::chnk_Incident) {
        ChunkIncident* incident = dynamic_cast<ChunkIncident*>(&chunk);
        // An incident is accepted either way, here or by the kind test below; the call matters for
        // the switch it may make.
        if (incident != nullptr && processChunkIncident(*incident)) {
            return true;
        }
    }
    if (kind != ChunkKinds::chnk_Bricklet && kind != ChunkKinds::chnk_BrickletReference) {
        return true;
    }
    bool accepted = false;
    ChunkBricklet* bricklet = dynamic_cast<ChunkBricklet*>(&chunk);
    if (bricklet != nullptr && bricklet->getNumberOfData() > 0) {
        const Base::String channel = bricklet->getChannelName();
        // Held over both the check and the use of the one-shot flag, so that no change to the
        // whitelist comes between them.
        Base::MutexWrapper lock(m_whitelistMutex);
        accepted = willStoreChannelLocked(channel);
        if (accepted) {
            auto entry = m_whitelist.find(channel);
            // An accepted bricklet uses up the one-shot flag even if the standing flag alone would
            // have let it in. An entry (true, true) becomes (true, false); (false, true) is
            // removed, so the channel's next bricklet is no longer covered by the whitelist.
            if (entry != m_whitelist.end() && entry->second.second) {
                if (entry->second.first) {
                    entry->second.second = false;
                } else {
                    m_whitelist.erase(entry);
                }
            }
        }
    }
    // A user's request gets through without a whitelist entry and even without data. As it is
    // tested last, such a bricklet still uses up a one-shot flag if its channel has one.
    if (!accepted && chunk.getChunkCreationCause() == ChunkCreationCause::cause_UserInitiated) {
        accepted = true;
    }
    if (!accepted) {
        STORE_RESULT_ERRLOG(Base::Info,
                            L"Chunk acquisition is disabled for mandatory chunks: will not add chunk "
                                << ChunkKinds::getName(kind));
    }
    return accepted;
}

// Returns true only when the state really changes: an enabling incident while storing is already
// on gives false, and the caller queues it all the same.
bool ChunkManager::processChunkIncident(ChunkIncident& incident)
{
    const ChunkIncidentCause::Kind cause = incident.getIncidentCause();
    if (cause == ChunkIncidentCause::inct_DataSaveEnabled && !m_automaticStoring.load()) {
        m_automaticStoring.store(true);
        STORE_RESULT_ERRLOG(Base::Info, L"Chunk manager has enabled automatic storing (inct_DataSaveEnabled)");
        return true;
    }
    if (cause == ChunkIncidentCause::inct_DataSaveDisabled && m_automaticStoring.load()) {
        m_automaticStoring.store(false);
        STORE_RESULT_ERRLOG(Base::Info, L"Chunk manager has disabled automatic storing (inct_DataSaveDisabled)");
        return true;
    }
    return false;
}

// Only asks: unlike a hand-in it leaves the one-shot flag in place, so the answer may be outdated
// by the time a bricklet arrives.
bool ChunkManager::willStoreChannel(const Base::String& channel)
{
    Base::MutexWrapper lock(m_whitelistMutex);
    return willStoreChannelLocked(channel);
}

bool ChunkManager::willStoreChannelLocked(const Base::String& channel)
{
    auto entry = m_whitelist.find(channel);
    if (entry == m_whitelist.end()) {
        return false;
    }
    // The standing flag depends on automatic storing, the one-shot flag does not. With storing
    // off, (true, false) gives false and (false, true) gives true.
    return (entry->second.first && m_automaticStoring.load()) || entry->second.second;
}

void ChunkManager::addChannelToWhitelist(const Base::String& channel, bool standing)
{
    Base::MutexWrapper lock(m_whitelistMutex);
    auto entry = m_whitelist.find(channel);
    if (entry == m_whitelist.end()) {
        // A new entry starts with exactly one flag set: (true, false) for standing, (false, true)
        // for one-shot. Later calls add the other flag without clearing the first.
        m_whitelist.emplace(channel, std::make_pair(standing, !standing));
    } else if (standing) {
        entry->second.first = true;
    } else {
        entry->second.second = true;
    }
}

void ChunkManager::removeChannelFromWhitelist(const Base::String& channel, bool standing)
{
    Base::MutexWrapper lock(m_whitelistMutex);
    auto entry = m_whitelist.find(channel);
    if (entry == m_whitelist.end()) {
        return;
    }
    (standing ? entry->second.first : entry->second.second) = false;
    // An entry with both flags off is never left behind, which is why isChannelOnWhitelist can go
    // by the mere presence of an entry.
    if (!entry->second.first && !entry->second.second) {
        m_whitelist.erase(entry);
    }
}

bool ChunkManager::isChannelOnWhitelist(const Base::String& channel)
{
    Base::MutexWrapper lock(m_whitelistMutex);
    return m_whitelist.count(channel) != 0;
}

bool ChunkManager::applyChunk(ChunkCreationCause::Kind cause)
{
    Base::MutexWrapper lock(m_queueMutex);
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::applyChunk cause = " << ChunkCreationCause::getName(cause));
    // Announcements are only counted; the cause is traced but not stored. Each has to be settled
    // by addChunk with fulfilsAppliedChunk or by removeAppliedChunk, or the end chunk stays back.
    // No wake is needed, since one more announcement cannot make anything due.
    ++m_appliedCount;
    STORE_RESULT_TRACE(Base::Info,
                       L"ChunkManager::applyChunk cause = " << ChunkCreationCause::getName(cause) << L" successfull");
    return true;
}

void ChunkManager::removeAppliedChunk()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::removeAppliedChunk()");
    {
        Base::MutexWrapper lock(m_queueMutex);
        if (m_appliedCount > 0) {
            --m_appliedCount;
        } else {
            STORE_RESULT_ERRLOG(Base::Warning,
                                L"ChunkManager: an announcement was withdrawn that was never made; "
                                L"the count of announced chunks stays 0");
        }
    }
    // Outside the block above, because runningAgain must be called without the queue lock. The
    // withdrawn announcement may have been the last thing holding back the end chunk.
    runningAgain();
}

unsigned ChunkManager::getNumberOfAppliedChunks()
{
    Base::MutexWrapper lock(m_queueMutex);
    return getNumberOfAppliedChunksLocked();
}

unsigned ChunkManager::getNumberOfAppliedChunksLocked()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::getNumberOfAppliedChunks =" << m_appliedCount);
    return static_cast<unsigned>(m_appliedCount);
}

unsigned ChunkManager::getQueueLength()
{
    Base::MutexWrapper lock(m_queueMutex);
    return getQueueLengthLocked();
}

// Counts waiting chunks only: neither the active chunk nor the pending end chunk is included. The
// caller holds the queue lock.
unsigned ChunkManager::getQueueLengthLocked()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::getQueueLength = " << m_queue.size());
    return static_cast<unsigned>(m_queue.size());
}

bool ChunkManager::setEnded()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::setEnded()");
    bool wake = false;
    std::unique_ptr<BaseChunk> dropped;
    {
        // The check and the hand-in under one lock: of two callers, only one queues an end chunk.
        Base::MutexWrapper lock(m_queueMutex);
        if (m_pendingEndChunk != nullptr) {
            return false;
        }
        // Not addChunk, which would call runningAgain while this lock is still held. Producers may
        // go on handing in chunks afterwards; these are written ahead of the end chunk until it is
        // activated.
        addChunkLocked(std::make_unique<DefaultChunkEOED>(), false, dropped, wake);
    }
    dropped.reset();
    if (wake) {
        runningAgain();
    }
    return true;
}

bool ChunkManager::addBaseChunkFactory(std::unique_ptr<BaseChunkFactory> factory)
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::BaseChunkFactory()");
    return m_factoryManager->addBaseChunkFactory(std::move(factory));
}

ChunkFactoryManager& ChunkManager::getChunkFactoryManager()
{
    return *m_factoryManager;
}

bool ChunkManager::disableMandatoryChunkAquisition()
{
    // The flag is not touched here; processChunkIncident is the one place that changes it, during
    // the hand-in. Once the manager has ended, the call therefore changes nothing and still
    // returns true.
    addChunk(std::make_unique<DataSaveChunkIncident>(false), false);
    return true;
}

bool ChunkManager::enableMandatoryChunkAquisition()
{
    addChunk(std::make_unique<DataSaveChunkIncident>(true), false);
    return true;
}

bool ChunkManager::noteExperimentControlIncident(ExpControlIncident incident)
{
    // The start value also covers a number outside the four enumerators, which is noted as a
    // pause.
    ChunkIncidentCause::Kind cause = ChunkIncidentCause::inct_ExperimentPaused;
    switch (incident) {
    case Paused: cause = ChunkIncidentCause::inct_ExperimentPaused; break;
    case Resumed: cause = ChunkIncidentCause::inct_ExperimentResumed; break;
    case Stopped: cause = ChunkIncidentCause::inct_ExperimentStopped; break;
    case Restarted: cause = ChunkIncidentCause::inct_ExperimentRestarted; break;
    }
    addChunk(std::make_unique<ExperimentControlChunkIncident>(cause), false);
    return true;
}

bool ChunkManager::noteScriptControlIncident(ScriptControlIncident incident)
{
    const ChunkIncidentCause::Kind cause =
        incident == Activated ? ChunkIncidentCause::inct_ScriptsActivated : ChunkIncidentCause::inct_ScriptsDeactivated;
    addChunk(std::make_unique<ScriptControlChunkIncident>(cause), false);
    return true;
}

// The caller holds the queue lock. An active chunk stays the answer until removeActiveChunk, then
// the queue is served, and the end chunk comes last. With one announcement open and an empty queue
// this returns false; once that chunk is delivered it goes first, and the end chunk follows on a
// later call.
bool ChunkManager::activateChunk()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::activateChunk()");
    if (m_activeChunk != nullptr) {
        return true;
    }
    if (!m_queue.empty()) {
        auto first = m_queue.begin();
        m_activeChunk = std::move(first->second);
        m_queue.erase(first);
        return true;
    }
    if (m_pendingEndChunk != nullptr && getNumberOfAppliedChunksLocked() == 0 &&
        m_factoryManager->areAllFactoriesFinished()) {
        // Ended is set when the end chunk is taken, not when it is written, and under the same
        // lock as the checks. So no chunk can be queued behind the end chunk.
        m_runState.store(Ended);
        m_activeChunk = std::move(m_pendingEndChunk);
        return true;
    }
    return false;
}

BaseChunk* ChunkManager::getActiveChunk()
{
    Base::MutexWrapper lock(m_queueMutex);
    return getActiveChunkLocked();
}

BaseChunk* ChunkManager::getActiveChunkLocked()
{
    if (activateChunk()) {
        return m_activeChunk.get();
    }
    // Only Busy is exchanged for Idle; an Ended state has to survive, as the writer leaves its
    // loop on it.
    int32_t busy = Busy;
    m_runState.compare_exchange_strong(busy, Idle);
    return nullptr;
}

bool ChunkManager::removeActiveChunk()
{
    STORE_RESULT_TRACE(Base::Info, L"ChunkManager::removeActiveChunk()");
    std::unique_ptr<BaseChunk> written;
    {
        Base::MutexWrapper lock(m_queueMutex);
        // From here on the pointer handed out by getActiveChunk is no longer valid, and the next
        // call may activate another chunk.
        written = std::move(m_activeChunk);
    }
    // A large bricklet is freed without holding up the producers.
    written.reset();
    return true;
}

bool ChunkManager::hasChunksToWrite()
{
    // Takes no lock itself, so the caller must hold the queue lock. A pending end chunk does not
    // count.
    return m_activeChunk != nullptr || !m_queue.empty();
}

unsigned ChunkManager::abandonChunks()
{
    std::vector<std::unique_ptr<BaseChunk>> dropped;
    std::unique_ptr<BaseChunk> failed;
    {
        Base::MutexWrapper lock(m_queueMutex);
        // Set under the lock that covers the clearing, so that no producer can queue a chunk after
        // it.
        m_runState.store(Ended);
        failed = std::move(m_activeChunk);
        for (auto& entry : m_queue) {
            dropped.push_back(std::move(entry.second));
        }
        m_queue.clear();
        if (m_pendingEndChunk != nullptr) {
            dropped.push_back(std::move(m_pendingEndChunk));
        }
    }
    // Freed outside the lock, the failed chunk first.
    failed.reset();
    // Taken before the vector is cleared. With an active chunk, three queued ones and a pending
    // end chunk the result is 4.
    const unsigned count = static_cast<unsigned>(dropped.size());
    dropped.clear();
    return count;
}

}  // namespace Store
