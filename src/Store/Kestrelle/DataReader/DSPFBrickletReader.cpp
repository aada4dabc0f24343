/*
 * Loads the data of bricklets whose descriptions are known already, either at once on the caller's
 * thread (readBricklet) or one by one on a queue thread that executes run(). Both ways copy the
 * chunk's file and position into a request, read the bricklet into a separate object and publish
 * its data to the waiting chunk only if the descriptions agree; then the listeners are told.
 * m_mutex guards the queue, the chunk being read and the stop and report flags, and run() gives it
 * up for file reads and notifications. The queue holds plain pointers and does not own its chunks.
 */
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <exception>

namespace Store {

namespace {

// The reader whose listeners the current thread is notifying, if any.
thread_local const DSPFBrickletReader* notifyingReader = nullptr;

// Compares what determines the place and shape of the data, so that data from a file changed since
// the description was loaded is not put into the chunk.
bool sameDescription(const DSPFInChunkBricklet& a, const DSPFInChunkBricklet& b)
{
    return a.getChannelDataID() == b.getChannelDataID() && a.getBrickletSeqNumber() == b.getBrickletSeqNumber() &&
        a.getStartIndex() == b.getStartIndex() && a.getMaxNumberOfData() == b.getMaxNumberOfData() &&
        a.getNumberOfData() == b.getNumberOfData() && a.getDataTypeCode() == b.getDataTypeCode() &&
        a.getSizeOfDataItem() == b.getSizeOfDataItem() && a.getDomains() == b.getDomains();
}

}  // namespace

// A copy of all a read needs from the chunk, so that the file can be read without the lock and
// without touching a chunk that clearQueue may have released.
struct DSPFBrickletReader::ReadRequest {
    Base::String fileSpec;
    int64_t readPosition = -1;
    Base::String channelName;
    int runCount = 0;
    int cycleCount = 0;

    // "><channel> <run>-<cycle>< from ><file><", as the traces name a bricklet.
    Base::String getName() const
    {
        // Channel "Topo" with run 3 and cycle 2 gives "Topo 3-2".
        return channelName + L" " + Base::String(std::to_wstring(runCount)) + L"-" +
            Base::String(std::to_wstring(cycleCount));
    }
};

// Owns the freshly read bricklet until publish hands its data on; a default result stands for a
// failed read.
struct DSPFBrickletReader::ReadResult {
    bool success = false;
    std::unique_ptr<DSPFInChunkBricklet> bricklet;
};

DSPFBrickletReader::DSPFBrickletReader() = default;

DSPFBrickletReader::~DSPFBrickletReader()
{
    // The queue thread works on this object's members, so it is stopped before they go.
    stopReading();
}

void DSPFBrickletReader::startReading()
{
    Base::MutexWrapper lock(m_mutex);
    if (m_thread && m_thread->running()) {
        return;
    }
    // Cleared before the thread is obtained: run() tests the request right away, and one left from
    // an earlier stop would end the new thread at once.
    m_stopRequested = false;
    m_stopAcknowledged = false;
    m_thread.reset(Base::ThreadPool::getInstance().getThread(0, this, true));
}

void DSPFBrickletReader::stopReading()
{
    // A listener of the queue thread that stops the reader cannot wait for its own thread; it only
    // asks it to stop.
    const bool onQueueThread = m_queueThreadId.load() == std::this_thread::get_id();
    std::unique_ptr<Base::MutexWrapper> stopLock;
    if (!onQueueThread) {
        // Lets one outside caller stop at a time. The queue thread must not wait here, as the
        // holder may itself be waiting for that thread to finish.
        stopLock = std::make_unique<Base::MutexWrapper>(m_stopMutex);
    }
    Base::MutexLocker lock(m_mutex);
    // A shared copy keeps the wrapper alive, and tells later whether m_thread was replaced while
    // the lock was given up.
    const std::shared_ptr<Base::ThreadPoolThreadWrapper> thread = m_thread;
    if (thread && thread->running() && !m_stopRequested) {
        BASE_TRACE(getPackageName(), Base::Info,
                   L"DSPFBrickletReader: Stop reading " << L"(" << m_queue.size() << L" bricklets left in queue)");
        m_stopRequested = true;
        m_stopAcknowledged = false;
        lock.unlock();
        m_queueCondition.wakeAll();
        lock.lock();
        if (!onQueueThread) {
            while (thread->running() && !m_stopAcknowledged) {
                BASE_TRACE(getPackageName(), Base::Info,
                           L"DSPFBrickletReader: Waiting for reading stopped " << L"(" << m_queue.size()
                                                                               << L" bricklets left in queue)");
                // The time limit makes the loop look at running() again, so a thread that ended
                // without acknowledging does not hold up the stop forever.
                m_stopCondition.waitUntil(lock, 500, [this] { return m_stopAcknowledged; });
            }
            // The thread leaves run() right after its acknowledgement; wait for that, so that this
            // object may be deleted as soon as the stop returns.
            lock.unlock();
            thread->wait();
            lock.lock();
        }
    }
    lock.unlock();
    // Called without the lock, because clearQueue takes it itself and may wait for a report that
    // needs it to finish.
    clearQueue();
    lock.lock();
    BASE_TRACE(getPackageName(), Base::Info,
               L"DSPFBrickletReader: Reading stopped " << L"(" << m_queue.size() << L" bricklets left in queue)");
    // A start while the lock was given up above (an enqueue that found the stopped thread gone) has
    // a thread of its own by now: it stays the reader's, or nothing would ever stop it.
    if (!onQueueThread && m_thread == thread) {
        m_thread.reset();
        // A stop from the queue thread does not get here: its request must stay set until run()
        // sees it.
        m_stopRequested = false;
    }
}

bool DSPFBrickletReader::isRunning()
{
    Base::MutexWrapper lock(m_mutex);
    return m_thread && m_thread->running();
}

// Reads on the calling thread, past the queue. Each call with a chunk that returns has notified
// the listeners once, even if the data was there already; null gives false and no event.
bool DSPFBrickletReader::readBricklet(DSPFInChunkBricklet* chunk)
{
    if (chunk == nullptr) {
        return false;
    }
    bool success = chunk->hasData();
    if (!success) {
        ReadResult result = readData(describe(*chunk));
        success = publish(*chunk, result);
    }
    notifyRead(success, chunk);
    return success;
}

void DSPFBrickletReader::enqueueBricklet(DSPFInChunkBricklet* chunk)
{
    if (chunk == nullptr) {
        return;
    }
    {
        Base::MutexWrapper lock(m_mutex);
        if (!(m_thread && m_thread->running()) || m_stopRequested) {
            startReading();
        }
        // A chunk waits at most once, so asking for it repeatedly costs one read and keeps its
        // first place.
        if (std::find(m_queue.begin(), m_queue.end(), chunk) == m_queue.end()) {
            m_queue.push_back(chunk);
        }
    }
    m_queueCondition.wakeAll();
}

void DSPFBrickletReader::dequeueBricklet(DSPFInChunkBricklet* chunk)
{
    Base::MutexWrapper lock(m_mutex);
    const auto found = std::find(m_queue.begin(), m_queue.end(), chunk);
    if (found != m_queue.end()) {
        m_queue.erase(found);
    }
}

// Empties the queue and disowns the chunk being read. Outside a notification of this reader it
// returns only when no report is under way.
void DSPFBrickletReader::clearQueue()
{
    Base::MutexLocker lock(m_mutex);
    m_queue.clear();
    // The chunk being read is dropped: the queue thread gives it nothing and reports nothing.
    m_taken = nullptr;
    // A report already under way ends before the caller may delete chunks; a listener of this
    // reader asking cannot wait for the notification it is part of.
    if (notifyingReader != this) {
        m_reportCondition.waitUntil(lock, [this] { return !m_reporting; });
    }
}

size_t DSPFBrickletReader::getQueueLength()
{
    Base::MutexWrapper lock(m_mutex);
    return m_queue.size();
}

void DSPFBrickletReader::run()
{
    // Lets stopReading recognise a call that comes from a listener on this thread.
    m_queueThreadId.store(std::this_thread::get_id());
    BASE_TRACE(getPackageName(), Base::Info, L"DSPFBrickletReader: Thread started");
    Base::MutexLocker lock(m_mutex);
    for (;;) {
        // The request is tested between bricklets, so a stop waits for the current one at most and
        // leaves the rest in the queue.
        while (!m_queue.empty() && !m_stopRequested) {
            DSPFInChunkBricklet* chunk = m_queue.front();
            m_queue.pop_front();
            m_taken = chunk;
            const bool holdsData = chunk->hasData();
            // Taken while the lock is held; from the unlock until m_taken is checked again the
            // chunk is not touched.
            const ReadRequest request = describe(*chunk);
            lock.unlock();
            ReadResult result;
            if (!holdsData) {
                result = readData(request);
            }
            lock.lock();
            // Still taken unless clearQueue dropped it; then it may be gone already.
            const bool report = m_taken == chunk;
            m_taken = nullptr;
            if (!report) {
                continue;
            }
            const bool success = holdsData || publish(*chunk, result);
            // Set before the lock is given up, so that clearQueue cannot slip in between the
            // publishing and the report and return too early.
            m_reporting = true;
            lock.unlock();
            try {
                notifyRead(success, chunk);
            } catch (const Base::Exception& e) {
                BASE_ERRLOG(getPackageName(), Base::Error, L"DSPFBrickletReader: " << e.getMessage());
            }
            lock.lock();
            m_reporting = false;
            m_reportCondition.wakeAll();
        }
        if (m_stopRequested) {
            // Set under the lock, so that the waiting stopReading cannot miss it between its test
            // and its wait.
            m_stopAcknowledged = true;
            lock.unlock();
            m_stopCondition.wakeAll();
            BASE_TRACE(getPackageName(), Base::Info, L"DSPFBrickletReader: Thread finished");
            m_queueThreadId.store(std::thread::id());
            return;
        }
        BASE_TRACE(getPackageName(), Base::Info, L"DSPFBrickletReader: Waiting for bricklets to read");
        // The condition is tested under the lock before sleeping, so a bricklet queued just before
        // is not overlooked.
        m_queueCondition.waitUntil(lock, [this] { return !m_queue.empty() || m_stopRequested; });
    }
}

DSPFBrickletReader::ReadRequest DSPFBrickletReader::describe(const DSPFInChunkBricklet& chunk)
{
    ReadRequest request;
    request.fileSpec = chunk.getFileSpec();
    request.readPosition = chunk.getReadPosition();
    request.channelName = chunk.getChannelName();
    request.runCount = chunk.getRunCount();
    request.cycleCount = chunk.getCycleCount();
    return request;
}

DSPFBrickletReader::ReadResult DSPFBrickletReader::readData(const ReadRequest& request)
{
    ReadResult result;
    // Each read opens a file object of its own, so a direct read and the queue thread do not share
    // a read position.
    auto file = std::make_unique<DSPFResultInFile>(request.fileSpec);
    BASE_TRACE(getPackageName(), Base::Info,
               L"DSPFBrickletReader: Read bricklet >" << request.getName() << L"< " << L"from >" << request.fileSpec
                                                      << L"<");
    const Base::String failure = L"DSPFBrickletReader: Failed to read bricklet >" + request.getName() + L"< " +
        L"from >" + request.fileSpec + L"<";
    try {
        // A file that does not open or a position that cannot be reached throws nothing here: the
        // result stays unsuccessful without an entry in the error log from this method.
        if (file->open() && file->stepTo(request.readPosition)) {
            result.bricklet = std::make_unique<DSPFInChunkBricklet>();
            result.success = result.bricklet->readChunk(*file, DSPFBaseChunkReader::BodyAndData);
        }
    } catch (const Base::Exception& e) {
        // Drops a partly read bricklet, so that a read ended by an exception never reaches the
        // chunk.
        result = ReadResult();
        BASE_ERRLOG(getPackageName(), Base::Error, failure << L": " << e.getMessage());
    } catch (const std::exception& e) {
        result = ReadResult();
        BASE_ERRLOG(getPackageName(), Base::Error, failure << L": " << Base::String(e.what(), true));
    } catch (...) {
        result = ReadResult();
        BASE_ERRLOG(getPackageName(), Base::Error, failure);
    }
    if (!file->isClosed()) {
        file->close();
    }
    return result;
}

// Gives the chunk the data read for it; true means the chunk has data afterwards, whether from
// this read or another.
bool DSPFBrickletReader::publish(DSPFInChunkBricklet& chunk, ReadResult& result)
{
    if (!result.success || !result.bricklet) {
        return false;
    }
    if (!sameDescription(chunk, *result.bricklet)) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"DSPFBrickletReader: Failed to read bricklet >"
                        << describe(chunk).getName() << L"< " << L"from >" << chunk.getFileSpec() << L"<"
                        << L": the bricklet in the file differs from the one loaded before");
        return false;
    }
    // A read of another thread may have given the chunk its data meanwhile: those stay.
    return chunk.adoptData(*result.bricklet) || chunk.hasData();
}

void DSPFBrickletReader::notifyRead(bool success, const DSPFInChunkBricklet* chunk)
{
    // Marks this thread as notifying for as long as the listeners run, also when one throws. The
    // previous value is put back instead of null because a listener may call readBricklet, whose
    // inner notification must not erase the mark of the outer one.
    struct NotifyingScope {
        explicit NotifyingScope(const DSPFBrickletReader* reader) : previous(notifyingReader)
        {
            notifyingReader = reader;
        }
        ~NotifyingScope() { notifyingReader = previous; }
        const DSPFBrickletReader* previous;
    } scope(this);
    notifyListeners(&BrickletReaderListener::brickletReadFinished,
                    BrickletReadEvent(
                        success ? BrickletReadEvent::BrickletDataRead : BrickletReadEvent::BrickletReadFailed, chunk));
}

}  // namespace Store
