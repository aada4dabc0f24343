#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"

#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/File/FolderHandle.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEOED.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStructMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/Loading/ChainStartDecision.h"
#include "Store/Kestrelle/Loading/ResultFileNames.h"
#include "Store/Kestrelle/ReaderContext/ReaderCtx.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <chrono>
#include <exception>
#include <iomanip>
#include <sstream>

namespace Store {

namespace {

const auto readLevel = DSPFBaseChunkReader::Body;

// The most bricklets whose announcements go out together.
const size_t announcementBatch = 256;

int64_t getMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Parses the chunk at the read position with the reader class of its kind and hands it to the result
// set, which takes it; a chunk that failed is deleted.
template <class Reader, class Add> bool readAndAdd(DSPFResultInFile& file, Add add)
{
    auto chunk = std::make_unique<Reader>();
    if (!chunk->readChunk(file, readLevel)) {
        return false;
    }
    add(chunk.release());
    return true;
}

// The reader whose run this thread carries out, so that a listener's cancel on it does not wait for
// itself.
thread_local const DSPFResultChainReader* readerOfThisThread = nullptr;

class RunningReaderScope {
public:
    explicit RunningReaderScope(const DSPFResultChainReader* reader) : m_previous(readerOfThisThread)
    {
        readerOfThisThread = reader;
    }
    ~RunningReaderScope() { readerOfThisThread = m_previous; }

    RunningReaderScope(const RunningReaderScope&) = delete;
    RunningReaderScope& operator=(const RunningReaderScope&) = delete;

private:
    const DSPFResultChainReader* m_previous;
};

}  // namespace

DSPFResultChainReader::DSPFResultChainReader(Base::String directory, Base::String firstFileName,
                                             std::set<Base::String> brickletFilter, std::shared_ptr<ExpResult> result,
                                             bool readProcessors)
    : m_directory(std::move(directory)), m_folderPath(Base::FileSpec(m_directory, Base::String()).getPathName()),
      m_firstFileName(std::move(firstFileName))
{
    // The one status call that FileSpec::exists makes of its five.
    if (doesObjectExist(makeFilePath(m_firstFileName))) {
        m_brickletFilter = std::move(brickletFilter);
        m_result = std::move(result);
        m_readProcessors = readProcessors;
        m_ready = true;
    }
}

DSPFResultChainReader::DSPFResultChainReader(Base::String directory, Base::String firstFileName,
                                             std::set<Base::String> brickletFilter, ExpResult* result,
                                             bool readProcessors)
    : DSPFResultChainReader(std::move(directory), std::move(firstFileName), std::move(brickletFilter),
                            std::shared_ptr<ExpResult>(std::shared_ptr<ExpResult>(), result), readProcessors)
{
}

DSPFResultChainReader::~DSPFResultChainReader() = default;

bool DSPFResultChainReader::prepareStart(bool queued)
{
    if (!m_ready) {
        return false;
    }
    traceInfo(L"Start loading");
    std::shared_ptr<Base::ThreadPoolThreadWrapper> previous;
    Base::StdLock lock(m_threadMutex);
    previous.swap(m_thread);
    m_waitingForThread = queued;
    return true;
}

bool DSPFResultChainReader::startLoading(int lane)
{
    if (!prepareStart(false)) {
        return false;
    }
    // Handed over without waiting for the thread to begin: the collector starts one reader after
    // another, and a wait for each start cost it two wake-ups per chain (the reader's and its own),
    // which on a virtual machine whose idle processors halt kept the readers waiting for chains.
    // The reader counts as running from the hand-over on.
    std::shared_ptr<Base::ThreadPoolThreadWrapper> thread(Base::ThreadPool::getInstance().getThread(lane, this, false));
    const bool started = thread != nullptr;
    {
        Base::StdLock lock(m_threadMutex);
        m_thread.swap(thread);
    }
    return started;
}

bool DSPFResultChainReader::queueLoading(int lane)
{
    if (!prepareStart(true)) {
        return false;
    }
    // Taken by the first thread of the lane that becomes free, which calls this before the run: a
    // thread that ends a chain begins the next one at once, without waking the collector first.
    const bool queued =
        Base::ThreadPool::getInstance().queueRunnable(lane, this, [this](Base::ThreadPoolThreadWrapper* taken) {
            std::shared_ptr<Base::ThreadPoolThreadWrapper> thread(taken);
            Base::StdLock lock(m_threadMutex);
            m_thread.swap(thread);
            m_waitingForThread = false;
            // Under the lock: a read dropped at the lane's end lets waitForEnd return, and the owner may
            // then delete the reader.
            m_threadTaken.notify_all();
        });
    if (!queued) {
        Base::StdLock lock(m_threadMutex);
        m_waitingForThread = false;
    }
    return queued;
}

bool DSPFResultChainReader::isWaitingForThread()
{
    Base::StdLock lock(m_threadMutex);
    return m_waitingForThread;
}

std::shared_ptr<Base::ThreadPoolThreadWrapper> DSPFResultChainReader::getThread()
{
    Base::StdLock lock(m_threadMutex);
    return m_thread;
}

bool DSPFResultChainReader::isRunning()
{
    std::shared_ptr<Base::ThreadPoolThreadWrapper> thread;
    {
        Base::StdLock lock(m_threadMutex);
        if (m_waitingForThread) {
            return true;
        }
        thread = m_thread;
    }
    return thread && thread->isAttached();
}

void DSPFResultChainReader::waitForEnd() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
{
    std::shared_ptr<Base::ThreadPoolThreadWrapper> thread;
    {
        // The analysis cannot follow the standard lock that the condition needs.
        std::unique_lock<std::mutex> lock(m_threadMutex.native());
        m_threadTaken.wait(lock, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return !m_waitingForThread; });
        thread = m_thread;
    }
    if (thread) {
        thread->waitForEnd();
    }
}

void DSPFResultChainReader::cancelReading()
{
    Base::MutexLocker lock(m_mutex);
    // On the reader's own thread the run is under way, also before startLoading has recorded its thread.
    if ((getReaderOfThisThread() == this || isRunning()) && !m_cancelRequested) {
        traceInfo(L"Cancel reading");
        requestCancel();
    }
    // The reader's own thread cannot wait for its run to stop.
    if (getReaderOfThisThread() == this) {
        return;
    }
    while (isRunning() && !m_cancelAcknowledged) {
        traceInfo(L"Waiting for reading canceled");
        CancelWait::wait(m_cancelCondition, m_mutex, 500,
                         [this]() KESTRELLE_REQUIRES(m_mutex) { return m_cancelAcknowledged || !isRunning(); });
    }
    m_cancelRequested = false;
}

void DSPFResultChainReader::requestCancelReading()
{
    Base::MutexWrapper lock(m_mutex);
    if ((getReaderOfThisThread() == this || isRunning()) && !m_cancelRequested) {
        traceInfo(L"Cancel reading");
        requestCancel();
    }
}

bool DSPFResultChainReader::isCancelRequested()
{
    return m_cancelRequested.load(std::memory_order_acquire);
}

void DSPFResultChainReader::requestCancel()
{
    m_cancelRequested = true;
    m_cancelAcknowledged = false;
}

void DSPFResultChainReader::acknowledgeCancel()
{
    Base::MutexWrapper lock(m_mutex);
    if (m_cancelRequested && !m_cancelAcknowledged) {
        m_cancelAcknowledged = true;
        m_cancelCondition.wakeAll();
    }
}

const DSPFResultChainReader* DSPFResultChainReader::getReaderOfThisThread()
{
    return readerOfThisThread;
}

void DSPFResultChainReader::notifyState(int state)
{
    try {
        notifyListeners(&ChainReaderListener::chainReaderStateChanged,
                        ChainReaderStateEvent(m_directory, m_firstFileName, state));
    } catch (const Base::Exception& exception) {
        logError(Base::Error, exception.getMessage());
    } catch (const std::exception& exception) {
        logError(Base::Error, Base::String(exception.what(), true));
    }
}

void DSPFResultChainReader::run()
{
    const RunningReaderScope running(this);
    notifyState(ChainReaderStateEvent::crs_Started);
    const int64_t start = getMilliseconds();
    BASE_TRACE(getPackageName(), Base::Info, L"DSPFResultChainReader: Loading >" << m_firstFileName << L"<");

    ReaderCtx* context = nullptr;
    try {
        context = dynamic_cast<ReaderCtx*>(m_result->getReaderCtx());
        // A set that has a status but no context was never read this far (its first read failed before
        // it began); it is read as a new one.
        int status = m_result->getReadStatus();
        if (context == nullptr && status != ExpResult::rs_InProgress) {
            status = ExpResult::rs_New;
        }
        const ChainStartDecision decision = ChainStartDecision::decide(
            status, m_result->getBrickletFilter(), m_brickletFilter, [context] { return context->hasChanged(); });
        if (decision.isError) {
            BASE_TRACE(getPackageName(), Base::Error,
                       L"DSPFResultChainReader >" << m_firstFileName << L"<: " << decision.trace);
        } else if (!decision.trace.empty()) {
            traceWarning(decision.trace);
        }
        Base::String fileName;
        int64_t position = 0;
        m_visitedFiles.clear();
        switch (decision.action) {
        case ChainStartDecision::ReadNew: {
            m_result->setBrickletFilter(decision.filter);
            auto newContext = std::make_unique<ReaderCtx>(m_result->getFileSpec());
            context = newContext.get();
            m_result->setReaderCtx(newContext.release());
            fileName = m_firstFileName;
            break;
        }
        case ChainStartDecision::Reread:
            m_result->clearData();
            m_result->setBrickletFilter(decision.filter);
            context->reset(makeFilePath(m_firstFileName));
            fileName = m_firstFileName;
            break;
        case ChainStartDecision::Continue:
            context->getResumePoint(fileName, position);
            for (const auto& file : context->getFiles()) {
                m_visitedFiles.insert(file.first);
            }
            break;
        case ChainStartDecision::Nothing: break;
        }
        if (!fileName.empty()) {
            readChain(*context, fileName, position);
        }
    } catch (const Base::Exception& exception) {
        finishWithException(context,
                            L"Exception while processing " + getProcessedFileName() + L": " + exception.getMessage());
    } catch (const std::exception& exception) {
        finishWithException(context,
                            L"Exception while processing " + getProcessedFileName() + L": " +
                                Base::String(exception.what(), true));
    } catch (...) {
        finishWithException(context, L"Exception while processing " + getProcessedFileName());
    }
    m_dataFile.reset();
    m_folder.reset();

    const int64_t elapsed = getMilliseconds() - start;
    std::wostringstream seconds;
    seconds << std::fixed << std::setprecision(3) << static_cast<double>(elapsed) / 1000.0;
    BASE_TRACE(getPackageName(), Base::Info,
               L"DSPFResultChainReader: Loading >" << m_firstFileName << L"<" << L" finished, " << L"elapsed time: "
                                                   << elapsed << L" (" << seconds.str() << L" secs)");
    m_finished = true;
    notifyState(ChainReaderStateEvent::crs_Finished);
    // Also a run that had nothing to read tells a waiting canceller that it has stopped.
    acknowledgeCancel();
}

bool DSPFResultChainReader::readChain(ReaderCtx& context, const Base::String& fileName, int64_t position)
{
    m_result->setReadStatus(ExpResult::rs_InProgress);
    // While the chain is read, the set holds back the announcements of added bricklets until this reader
    // sends them; whatever is left at the end goes out then.
    struct HeldBackAnnouncements {
        ExpResult& result;
        explicit HeldBackAnnouncements(ExpResult& set) : result(set) { result.setHoldBackAnnouncements(true); }
        ~HeldBackAnnouncements()
        {
            try {
                size_t announced = 0;
                result.announceHeldBack(announced, [] { return false; });
            } catch (...) {
                result.withdrawHeldBack();
            }
            result.setHoldBackAnnouncements(false);
        }
        HeldBackAnnouncements(const HeldBackAnnouncements&) = delete;
        HeldBackAnnouncements& operator=(const HeldBackAnnouncements&) = delete;
    };
    const HeldBackAnnouncements heldBack(*m_result);
    m_heldBackEnds.clear();
    bool ok = m_ready;
    bool endOfExperiment = false;
    bool prematureEnd = false;
    Base::String failure;
    try {
        ok = openResultFile(context, fileName, position);
        while (ok && !endOfExperiment && !prematureEnd && !isCancelRequested()) {
            int id = 0;
            if (!m_currentFile->readInt32NoStep(id) && !m_currentFile->moreToRead()) {
                const Base::String text =
                    L"Result file >" + m_currentFileName + L"<: " + L"Premature end of file found";
                traceWarning(text);
                m_result->setStatus(text);
                prematureEnd = true;
                break;
            }
            const ChunkKinds::KindOfChunk kind = ChunkKinds::getKind(id);
            const bool brickletChunk = kind == ChunkKinds::chnk_Bricklet || kind == ChunkKinds::chnk_BrickletReference;
            // A batch ends with its run of bricklet chunks, or when it is full.
            if (!m_heldBackEnds.empty() && (!brickletChunk || m_heldBackEnds.size() >= announcementBatch)) {
                announceBricklets();
                // A cancel from a listener stops before the next chunk; a batch cut short goes on
                // after the last bricklet announced.
                continue;
            }
            const int64_t before = m_resumePosition;
            ok = dispatchChunk(kind, context, endOfExperiment);
            if (ok) {
                m_resumePosition = m_currentFile->whereAmI();
            } else {
                const Base::String text = L"Error while processing " + ChunkKinds::getName(kind);
                logError(Base::Warning, text);
                m_result->setStatus(text);
            }
            if (brickletChunk) {
                const size_t held = m_result->getHeldBackCount();
                if (held > m_heldBackEnds.size()) {
                    if (m_heldBackEnds.empty()) {
                        m_heldBackStart = before;
                    }
                    m_heldBackEnds.push_back(m_resumePosition);
                } else if (held < m_heldBackEnds.size()) {
                    // The set announced them itself, before the removal of an older copy.
                    m_heldBackEnds.clear();
                }
            }
        }
        announceBricklets();
    } catch (const Base::Exception& exception) {
        failure = L"Exception while processing " + m_currentFileName + L": " + exception.getMessage();
    } catch (const std::exception& exception) {
        failure = L"Exception while processing " + m_currentFileName + L": " + Base::String(exception.what(), true);
    } catch (...) {
        failure = L"Exception while processing " + m_currentFileName;
    }
    // The bricklets bound before the failure are announced first, as they were bound; a cancel among
    // their announcements stops the read before the failure happened.
    if (!failure.empty() && announceBrickletsAfterFailure()) {
        ok = false;
        logError(Base::Error, failure);
        m_result->setStatus(failure);
    }

    closeResultFile(context);
    ExpResult::enReadStatus status = ExpResult::rs_FinishedWithError;
    const wchar_t* ending = L" - reading finished with error status";
    if (isCancelRequested()) {
        status = ExpResult::rs_Aborted;
        ending = L" - reading aborted";
    } else if (!ok) {
        // Also after an end-of-experiment chunk that could not be read: it ran past the end of its file.
    } else if (endOfExperiment || prematureEnd) {
        if (m_brickletFilter.empty()) {
            status = ExpResult::rs_FinishedSuccessfully;
            ending = L" successfully read";
        } else {
            status = ExpResult::rs_FinishedIncomplete;
            ending = L" sucessfully read (but incomplete)";
        }
    } else {
        status = static_cast<ExpResult::enReadStatus>(-1);
        ending = L" - reading finished with unknown state";
    }
    m_result->setReadStatus(status);
    m_result->setStatus(L"Result file chain >" + m_firstFileName + L"<" + ending);
    acknowledgeCancel();
    return ok;
}

bool DSPFResultChainReader::dispatchChunk(ChunkKinds::KindOfChunk kind, ReaderCtx& context, bool& endOfExperiment)
{
    DSPFResultInFile& file = *m_currentFile;
    ExpResult& result = *m_result;
    switch (kind) {
    case ChunkKinds::chnk_Meta:
        return readAndAdd<DSPFInChunkMeta>(file, [&](DSPFInChunkMeta* chunk) { result.addMeta(chunk); });
    case ChunkKinds::chnk_Experiment:
        return readAndAdd<DSPFInChunkExperiment>(file,
                                                 [&](DSPFInChunkExperiment* chunk) { result.addExperiment(chunk); });
    case ChunkKinds::chnk_ExpStruct:
        return readAndAdd<DSPFInChunkExpStruct>(file, [&](DSPFInChunkExpStruct* chunk) { result.addExpStruct(chunk); });
    case ChunkKinds::chnk_ExpStructMod:
        return readAndAdd<DSPFInChunkExpStructMod>(
            file, [&](DSPFInChunkExpStructMod* chunk) { result.addExpStructMod(chunk); });
    case ChunkKinds::chnk_CCS:
        return readAndAdd<DSPFInChunkCCS>(file, [&](DSPFInChunkCCS* chunk) { result.addCCS(chunk); });
    case ChunkKinds::chnk_EEParams:
        return readAndAdd<DSPFInChunkEEParams>(file, [&](DSPFInChunkEEParams* chunk) { result.addEEParams(chunk); });
    case ChunkKinds::chnk_EEParamMod:
        return readAndAdd<DSPFInChunkEEParamMod>(file,
                                                 [&](DSPFInChunkEEParamMod* chunk) { result.addEEParamMod(chunk); });
    case ChunkKinds::chnk_Processor:
        if (!m_readProcessors) {
            return skipChunk();
        }
        return readAndAdd<DSPFInChunkProcessor>(file, [&](DSPFInChunkProcessor* chunk) { result.addProcessor(chunk); });
    case ChunkKinds::chnk_View:
        return readAndAdd<DSPFInChunkView>(file, [&](DSPFInChunkView* chunk) { result.addView(chunk); });
    case ChunkKinds::chnk_Bricklet:
        return readAndAdd<DSPFInChunkBricklet>(file,
                                               [&](DSPFInChunkBricklet* chunk) { result.addBricklet(chunk, true); });
    case ChunkKinds::chnk_BrickletReference: return readDataFile();
    case ChunkKinds::chnk_Incident:
        return readAndAdd<DSPFInChunkIncident>(file, [&](DSPFInChunkIncident* chunk) { result.addIncident(chunk); });
    case ChunkKinds::chnk_Marker:
        return readAndAdd<DSPFInChunkMarker>(file, [&](DSPFInChunkMarker* chunk) { result.addMarker(chunk); });
    case ChunkKinds::chnk_Chain: return followChain(context);
    case ChunkKinds::chnk_FileSeq: {
        DSPFInChunkFileSeq sequence;
        return sequence.readChunk(file, readLevel);
    }
    case ChunkKinds::chnk_EOED: {
        DSPFInChunkEOED end;
        const bool ok = end.readChunk(file, readLevel);
        if (ok) {
            const Base::String text = L"Result file >" + m_currentFileName + L"< successfully read";
            traceInfo(text);
            m_result->setStatus(text);
        }
        endOfExperiment = true;
        return ok;
    }
    default: return skipChunk();
    }
}

bool DSPFResultChainReader::followChain(ReaderCtx& context)
{
    DSPFInChunkChain chain;
    if (!chain.readChunk(*m_currentFile, readLevel)) {
        return false;
    }
    const Base::String read = L"Result file >" + m_currentFileName + L"< successfully read";
    traceInfo(read);
    m_result->setStatus(read);
    const Base::String next = chain.getFileName();
    Base::String refusal;
    if (!ResultFileNames::isPlainFileName(next)) {
        refusal = L"Result file >" + m_currentFileName + L"<: the next file of the chain >" + next +
            L"< is no file of the chain's folder";
    } else if (m_visitedFiles.count(next) != 0) {
        refusal = L"Result file >" + m_currentFileName + L"<: the chain returns to >" + next + L"<, which it has read";
    }
    if (!refusal.empty()) {
        logError(Base::Error, refusal);
        m_result->setStatus(refusal);
        return false;
    }
    return openResultFile(context, next, 0);
}

bool DSPFResultChainReader::readDataFile()
{
    DSPFInChunkBrickletReference reference;
    if (!reference.readChunk(*m_currentFile, readLevel)) {
        return false;
    }
    const Base::String name = reference.getBaseName();
    // Made only on the way to a failure: a data file per bricklet makes none.
    const auto missing = [&name] { return L"Failed to open >" + name + L"<"; };
    if (!ResultFileNames::isPlainFileName(name)) {
        logError(Base::Warning, L"The data file >" + name + L"< is no file of the chain's folder");
        traceWarning(missing());
        m_result->setStatus(missing());
        return true;
    }
    m_dataFilePath.assign(m_folderPath).append(name);
    if (m_dataFile) {
        m_dataFile->resetTo(m_dataFilePath);
    } else {
        m_dataFile = std::make_unique<DSPFResultInFile>(m_dataFilePath);
    }
    DSPFResultInFile& dataFile = *m_dataFile;
    // Closed when done with, as the file of a new stream would be.
    const struct Closer {
        DSPFResultInFile& file;
        ~Closer() { file.close(); }
    } closer{dataFile};
    // Opened through the chain's folder: a chain of many data files looks up only their names.
    if (!m_folder) {
        m_folder =
            std::make_unique<FolderHandle>(m_folderPath.empty() ? std::string(".") : m_folderPath.getString(false));
    }
    // A FIFO or a device would block or never end: only a regular file is read.
    DSPFResultInFile::OpenResult opened = DSPFResultInFile::Failed;
    if (m_folder->isOpen()) {
        name.getString(m_dataFileNativeName, false);
        opened = dataFile.openRegularFile(*m_folder, m_dataFileNativeName);
    } else {
        opened = dataFile.openRegularFile();
    }
    if (opened != DSPFResultInFile::Opened) {
        traceWarning(missing());
        m_result->setStatus(missing());
        return true;
    }
    int id = 0;
    if (!dataFile.readInt32NoStep(id) || ChunkKinds::getKind(id) != ChunkKinds::chnk_Bricklet) {
        const Base::String text = L"Data file >" + name + L"< holds no bricklet";
        traceWarning(text);
        m_result->setStatus(text);
        return true;
    }
    auto bricklet = std::make_unique<DSPFInChunkBricklet>();
    if (bricklet->readChunk(dataFile, readLevel)) {
        // The removal of an older copy is announced at once: the bricklets before it go out first.
        if (!m_heldBackEnds.empty() && m_result->mayReplaceOlderCopy(*bricklet) && !announceBricklets()) {
            // Cut short: the read goes on from (or stops at) the end of the last bricklet announced.
            return true;
        }
        m_result->addBricklet(bricklet.release(), false);
        return true;
    }
    m_result->incrementMultipointBrickletCount();
    return false;
}

bool DSPFResultChainReader::announceBricklets()
{
    const size_t expected = m_heldBackEnds.size();
    if (expected == 0) {
        return true;
    }
    // A cancel asked for before the batch stops the read after it, as it would have stopped after the
    // last of its chunks; one that comes from a listener of the batch stops it at that listener.
    const bool cancelledBefore = isCancelRequested();
    size_t announced = 0;
    bool cut = false;
    try {
        cut = !m_result->announceHeldBack(announced, [&] { return !cancelledBefore && isCancelRequested(); });
    } catch (...) {
        // The bricklet whose announcement threw stays, as it did when the announcement followed its
        // binding; the read failed before its chunk counted as read.
        m_result->withdrawHeldBack();
        m_resumePosition = announced == 0 ? m_heldBackStart : m_heldBackEnds[announced - 1];
        m_heldBackEnds.clear();
        throw;
    }
    // Fewer than bound: a listener cleared the set meanwhile; the read goes on after the last one announced.
    cut = cut || announced < expected;
    if (cut) {
        m_result->withdrawHeldBack();
        m_resumePosition = announced == 0 ? m_heldBackStart : m_heldBackEnds[announced - 1];
        if (m_currentFile) {
            m_currentFile->stepTo(m_resumePosition);
        }
    }
    m_heldBackEnds.clear();
    return !cut;
}

bool DSPFResultChainReader::announceBrickletsAfterFailure()
{
    try {
        const bool cancelledBefore = isCancelRequested();
        return announceBricklets() || cancelledBefore || !isCancelRequested();
    } catch (const Base::Exception& exception) {
        logError(Base::Error, exception.getMessage());
    } catch (const std::exception& exception) {
        logError(Base::Error, Base::String(exception.what(), true));
    } catch (...) {
    }
    return true;
}

bool DSPFResultChainReader::skipChunk()
{
    DSPFBaseChunkReader reader;
    return reader.readChunk(*m_currentFile, DSPFBaseChunkReader::HeaderOnly);
}

Base::String DSPFResultChainReader::getProcessedFileName() const
{
    // Before the first file is opened, the failure concerns the chain's first file.
    return m_currentFileName.empty() ? m_firstFileName : m_currentFileName;
}

Base::String DSPFResultChainReader::makeFilePath(const Base::String& fileName) const
{
    return m_folderPath + fileName;
}

bool DSPFResultChainReader::openResultFile(ReaderCtx& context, const Base::String& fileName, int64_t position)
{
    closeResultFile(context);
    const Base::String path = makeFilePath(fileName);
    m_currentFile = std::make_unique<DSPFResultInFile>(path);
    Base::String failure;
    // A FIFO or a device would block or never end: only a regular file is read. It is seen as it was when
    // opened, before any of its bytes was read.
    const DSPFResultInFile::OpenResult opened = m_currentFile->openRegularFile();
    int64_t seenSize = 0;
    int64_t seenWriteTime = 0;
    if (opened == DSPFResultInFile::Opened && m_currentFile->getOpenedFileStatus(seenSize, seenWriteTime)) {
        m_currentFileSeen = ReaderCtx::makeFileInfo(seenSize, seenWriteTime);
    }
    if (opened != DSPFResultInFile::Opened) {
        failure = L"Unable to access result file >" + fileName + L"<";
    } else {
        m_currentFileName = fileName;
        const Base::String level = m_currentFile->getMagicWord().substr(8);
        if (level != L"0100" && level != L"0101") {
            failure = L"Unsupported file structure level " + Base::String(L">V") + Base::String(level.substr(0, 2)) +
                L"." + Base::String(level.substr(2, 2)) + L"<";
        } else if (position != 0 && !m_currentFile->stepTo(position)) {
            failure = L"Result file >" + fileName + L"<: the position " + Base::String(std::to_wstring(position)) +
                L" to go on from lies beyond the end of the file";
        }
    }
    if (!failure.empty()) {
        logError(Base::Error, failure);
        m_result->setStatus(failure);
        m_result->setReadStatus(ExpResult::rs_FinishedWithError);
        return false;
    }
    m_resumePosition = position;
    context.addFile(m_currentFile->getName(), position, m_currentFileSeen);
    m_visitedFiles.insert(fileName);
    return true;
}

void DSPFResultChainReader::closeResultFile(ReaderCtx& context)
{
    const std::unique_ptr<DSPFResultInFile> file = std::move(m_currentFile);
    const int64_t position = m_resumePosition;
    m_resumePosition = 0;
    if (file && !file->isClosed()) {
        file->close();
        context.addFile(file->getName(), position, m_currentFileSeen);
    }
}

void DSPFResultChainReader::finishWithException(ReaderCtx* context, const Base::String& message)
{
    logError(Base::Error, message);
    // Whatever fails here too, the set gets its final status.
    try {
        if (context != nullptr) {
            closeResultFile(*context);
        }
    } catch (...) {
    }
    m_currentFile.reset();
    try {
        m_result->setStatus(message);
        const bool cancelled = isCancelRequested();
        m_result->setReadStatus(cancelled ? ExpResult::rs_Aborted : ExpResult::rs_FinishedWithError);
        m_result->setStatus(L"Result file chain >" + m_firstFileName + L"<" +
                            (cancelled ? L" - reading aborted" : L" - reading finished with error status"));
    } catch (const Base::Exception& exception) {
        logError(Base::Error, exception.getMessage());
    } catch (...) {
    }
    acknowledgeCancel();
}

void DSPFResultChainReader::traceInfo(const Base::String& text) const
{
    BASE_TRACE(getPackageName(), Base::Info, L"DSPFResultChainReader >" << m_firstFileName << L"<: " << text);
}

void DSPFResultChainReader::traceWarning(const Base::String& text) const
{
    BASE_TRACE(getPackageName(), Base::Warning, L"DSPFResultChainReader >" << m_firstFileName << L"<: " << text);
}

void DSPFResultChainReader::logError(int level, const Base::String& text) const
{
    BASE_ERRLOG(getPackageName(), static_cast<Base::LogLevel>(level),
                L"DSPFResultChainReader >" << m_firstFileName << L"<: " << text);
}

}  // namespace Store
