#include "Store/Kestrelle/Loading/DSPFResultSetCollector.h"

#include "Base/Config/Configuration.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPolicies.h"
#include "Base/Threads/ThreadPool.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Loading/ResultChainFinder.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iomanip>
#include <sstream>

namespace Store {

namespace {

// Readers queued ahead in the lane, so that a thread that ends its chain takes the next one at once
// instead of waiting for the collector to wake up and make it: on a virtual machine whose idle
// processors halt, that wake-up often takes longer than a small chain's read, and chains of one size
// end together. As many as the lane has threads by default; each is a result set made before its
// chain is read (a cancel finds it begun and stops it before its first chunk).
const size_t queuedReadsAhead = 4;

int64_t getCollectorMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void traceInfo(const Base::String& text)
{
    BASE_TRACE(getPackageName(), Base::Info, L"DSPFResultSetCollector: " << text);
}

}  // namespace

DSPFResultSetCollector::DSPFResultSetCollector(LoadManager& manager) : m_manager(manager)
{
}

DSPFResultSetCollector::~DSPFResultSetCollector()
{
    for (auto& reader : getReaders()) {
        reader.second->removeListener(*this);
    }
    {
        Base::MutexWrapper lock(m_mutex);
        m_readers.clear();
    }
    m_thread.reset();
}

bool DSPFResultSetCollector::startLoading(const Base::String& fileList)
{
    m_fileList = fileList;
    traceInfo(L"Start loading >" + fileList + L"<");
    {
        Base::MutexWrapper lock(m_mutex);
        m_withdrawnChains.clear();
        // A cancel that a listener only asked for during the previous run ends with that run.
        m_cancelRequested = false;
        m_cancelAcknowledged = false;
    }
    {
        Base::StdLock lock(m_progressMutex);
        m_pendingProgress.clear();
        m_deliveredProgress = 0;
    }
    m_ended = false;
    m_thread.reset();
    m_thread.reset(Base::ThreadPool::getInstance().getThread(0, this, true));
    return m_thread != nullptr;
}

bool DSPFResultSetCollector::isRunning()
{
    return m_thread && m_thread->running();
}

void DSPFResultSetCollector::waitForEnd()
{
    if (m_thread) {
        m_thread->wait();
    }
}

bool DSPFResultSetCollector::isLoadThread()
{
    if (m_runThread.load() == std::this_thread::get_id()) {
        return true;
    }
    const DSPFResultChainReader* reader = DSPFResultChainReader::getReaderOfThisThread();
    if (reader == nullptr) {
        return false;
    }
    Base::MutexWrapper lock(m_mutex);
    for (const auto& entry : m_readers) {
        if (entry.second.get() == reader) {
            return true;
        }
    }
    return false;
}

DSPFResultSetCollector::ReaderList DSPFResultSetCollector::getReaders()
{
    Base::MutexWrapper lock(m_mutex);
    return ReaderList(m_readers.begin(), m_readers.end());
}

void DSPFResultSetCollector::notifyState(LoadState::enLoadState state)
{
    notifyListeners(&LoadStateListener::loadStateChanged, LoadStateEvent(state));
}

void DSPFResultSetCollector::notifyProgress(int64_t current)
{
    notifyListeners(&LoadStateListener::resultSetCollectorProgess, ProgressEvent(current, 0, m_totalChains));
}

void DSPFResultSetCollector::reportProgress(int64_t finished)
{
    {
        Base::StdLock lock(m_progressMutex);
        m_pendingProgress.insert(finished);
        if (m_deliveringProgress) {
            // The delivering thread takes this count on when its turn comes.
            return;
        }
        m_deliveringProgress = true;
    }
    std::exception_ptr failure;
    for (;;) {
        int64_t next = 0;
        {
            Base::StdLock lock(m_progressMutex);
            const auto first = m_pendingProgress.begin();
            if (first == m_pendingProgress.end() || *first != m_deliveredProgress + 1) {
                m_deliveringProgress = false;
                break;
            }
            next = *first;
            m_pendingProgress.erase(first);
            m_deliveredProgress = next;
        }
        // A listener that throws does not keep the counts after its own from the others.
        try {
            notifyProgress(next);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

template <class Step> void DSPFResultSetCollector::guard(Step step)
{
    try {
        step();
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"DSPFResultSetCollector: " << exception.getMessage());
    } catch (const std::exception& exception) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"DSPFResultSetCollector: " << Base::String(exception.what(), true));
    }
}

void DSPFResultSetCollector::run()
{
    m_runThread = std::this_thread::get_id();
    m_totalChains = 0;
    m_finishedChains = 0;
    // A listener that throws is logged: whatever happens, the load ends with "Done" or "Aborted".
    guard([this] { notifyState(LoadState::ls_Loading); });
    const int64_t start = getCollectorMilliseconds();
    std::wostringstream text;
    text << L"DSPFResultSetCollector: Loading >" << m_fileList << L"<";
    BASE_TRACE(getPackageName(), Base::Info, text.str());

    guard([this] {
        ResultChainFinder::ChainMap chains;
        if (ResultChainFinder::findChains(m_fileList, chains)) {
            m_totalChains = static_cast<int64_t>(chains.size());
            m_finishedChains = 0;
            // A listener that refuses the first report is logged; the chains are read all the same.
            guard([this] { notifyProgress(0); });
        }
        for (const auto& chain : chains) {
            // A cancel that came meanwhile is seen before the next chain is begun.
            waitForQueueRoom();
            {
                Base::MutexWrapper lock(m_mutex);
                if (m_cancelRequested) {
                    break;
                }
            }
            // A chain whose result set could not be made is skipped; the others load.
            guard([&] { loadChain(chain.first, chain.second); });
        }
    });
    m_queuedReaders.clear();
    pollReaders();

    bool cancelled = false;
    {
        Base::MutexWrapper lock(m_mutex);
        const int64_t elapsed = getCollectorMilliseconds() - start;
        std::wostringstream seconds;
        seconds << std::fixed << std::setprecision(3) << static_cast<double>(elapsed) / 1000.0;
        cancelled = m_cancelRequested;
        text << (cancelled ? L" aborted, " : L" finished, ") << L"elapsed time: " << elapsed << L" (" << seconds.str()
             << L" secs)";
        BASE_TRACE(getPackageName(), Base::Info, text.str());
        if (cancelled) {
            m_cancelAcknowledged = true;
            m_cancelCondition.wakeAll();
        }
        m_ended = true;
    }
    guard([this, cancelled] { notifyState(cancelled ? LoadState::ls_Aborted : LoadState::ls_Done); });
    // Every reader has left its thread (the poll saw to it); a canceller may still hold one.
    std::map<Base::String, std::shared_ptr<DSPFResultChainReader>> readers;
    {
        Base::MutexWrapper lock(m_mutex);
        readers.swap(m_readers);
    }
    for (auto& reader : readers) {
        reader.second->removeListener(*this);
    }
    readers.clear();
    m_runThread = std::thread::id();
}

void DSPFResultSetCollector::loadChain(const Base::String& key, const std::set<Base::String>& dataFiles)
{
    if (key.empty()) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"Load result file chain - no chain specifier given");
        return;
    }
    {
        Base::MutexWrapper lock(m_mutex);
        if (m_withdrawnChains.count(key) != 0) {
            return;
        }
        m_startingChain = key;
    }
    traceInfo(L"Load result file chain >" + key + L"<");
    std::shared_ptr<DSPFResultChainReader> reader;
    bool started = false;
    bool cancel = false;
    try {
        std::shared_ptr<ExpResult> result = m_manager.createSharedExperimentResult(key);
        const Base::FileSpec spec(key);
        reader = std::make_shared<DSPFResultChainReader>(spec.getPathName(), spec.getFileNameWithoutPath(), dataFiles,
                                                         std::move(result), false);
        reader->addListener(*this);
        // Known before it runs, so that its thread counts as one of the load's from its first event on.
        {
            Base::MutexWrapper lock(m_mutex);
            m_readers[key] = reader;
        }
        started = reader->queueLoading(m_manager.getCollectorLane());
    } catch (...) {
        Base::MutexWrapper lock(m_mutex);
        const auto found = m_readers.find(key);
        if (reader && found != m_readers.end() && found->second == reader) {
            m_readers.erase(found);
        }
        m_startingChain.clear();
        m_startedCondition.wakeAll();
        throw;
    }
    {
        Base::MutexWrapper lock(m_mutex);
        m_startingChain.clear();
        m_startedCondition.wakeAll();
        if (started) {
            // A cancel that came while the reader was being made has not seen it.
            cancel = m_cancelRequested || m_withdrawnChains.count(key) != 0;
        } else {
            m_readers.erase(key);
        }
    }
    if (!started) {
        reader->removeListener(*this);
        return;
    }
    if (reader->isWaitingForThread()) {
        m_queuedReaders.push_back(reader);
    }
    // The reader is only asked to stop: the canceller waits for the end of the load, and it may have
    // to serve the reader meanwhile.
    if (cancel) {
        traceInfo(L"Cancel >" + key + L"<");
        reader->requestCancelReading();
    }
}

void DSPFResultSetCollector::pollReaders()
{
    // Only this thread adds readers, and it adds no more now.
    const ReaderList readers = getReaders();
    for (;;) {
        uint64_t reports = 0;
        {
            Base::MutexWrapper lock(m_pollMutex);
            reports = m_finishedReports;
        }
        int64_t active = 0;
        for (const auto& entry : readers) {
            DSPFResultChainReader& reader = *entry.second;
            if (!reader.isRunning()) {
                continue;
            }
            if (reader.hasFinished()) {
                // It has reported its end and is leaving its thread.
                reader.waitForEnd();
                continue;
            }
            BASE_TRACE(getPackageName(), Base::Success,
                       L"DSPFResultSetCollector: Reading >" << entry.first << L"< is still active");
            ++active;
        }
        if (active == 0) {
            traceInfo(L"No more reading is active");
            return;
        }
        BASE_TRACE(getPackageName(), Base::Info,
                   L"DSPFResultSetCollector: Reading for " << active << L" file chain(s) is active");
        Base::MutexLocker lock(m_pollMutex);
        m_awaitedReports = AwaitedReports::Finished;
        // waitUntil tests the predicate with the locker's mutex held, which the analysis cannot follow
        // into the template.
        m_pollCondition.waitUntil(lock, 500,
                                  [&]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return m_finishedReports != reports; });
        m_awaitedReports = AwaitedReports::None;
    }
}

void DSPFResultSetCollector::waitForQueueRoom()
{
    for (;;) {
        uint64_t reports = 0;
        {
            Base::MutexWrapper lock(m_pollMutex);
            reports = m_startedReports;
        }
        m_queuedReaders.erase(std::remove_if(m_queuedReaders.begin(), m_queuedReaders.end(),
                                             [](const std::shared_ptr<DSPFResultChainReader>& reader) {
                                                 return !reader->isWaitingForThread();
                                             }),
                              m_queuedReaders.end());
        if (m_queuedReaders.size() < queuedReadsAhead) {
            return;
        }
        Base::MutexLocker lock(m_pollMutex);
        m_awaitedReports = AwaitedReports::Started;
        m_pollCondition.waitUntil(lock, 500,
                                  [&]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return m_startedReports != reports; });
        m_awaitedReports = AwaitedReports::None;
    }
}

void DSPFResultSetCollector::chainReaderStateChanged(const ChainReaderStateEvent& event)
{
    // The collector is woken after the count has changed and the lock is given up, so that it does
    // not wake only to wait for the lock; and the count is taken with a short spin: a reader that
    // found the lock held for a moment would otherwise sleep, and on a virtual machine the wake-up
    // often takes longer than a small chain's read.
    if (event.getState() == ChainReaderStateEvent::crs_Started) {
        bool awaited = false;
        {
            Base::MutexWrapper lock(m_pollMutex, Base::LockTaking::Spinning);
            ++m_startedReports;
            awaited = m_awaitedReports == AwaitedReports::Started;
        }
        if (awaited) {
            m_pollCondition.wakeAll();
        }
        return;
    }
    if (event.getState() != ChainReaderStateEvent::crs_Finished) {
        return;
    }
    bool awaited = false;
    {
        Base::MutexWrapper lock(m_pollMutex, Base::LockTaking::Spinning);
        ++m_finishedReports;
        awaited = m_awaitedReports == AwaitedReports::Finished;
    }
    if (awaited) {
        m_pollCondition.wakeAll();
    }
    const int64_t finished = ++m_finishedChains;
    if (finished > m_totalChains) {
        BASE_TRACE(getPackageName(), Base::Error, L"DSPFResultSetCollector: cntFinished > cntTotal");
    }
    reportProgress(finished);
}

void DSPFResultSetCollector::cancelReader(const Base::String& key, DSPFResultChainReader& reader, bool wait)
{
    if (reader.isRunning()) {
        traceInfo(L"Cancel >" + key + L"<");
        if (wait) {
            reader.cancelReading();
        } else {
            reader.requestCancelReading();
        }
    }
}

void DSPFResultSetCollector::cancelReading()
{
    const bool wait = !isLoadThread();
    bool requested = false;
    if (isRunning()) {
        ReaderList readers;
        {
            Base::MutexWrapper lock(m_mutex);
            if (!m_cancelRequested) {
                m_cancelRequested = true;
                m_cancelAcknowledged = false;
                requested = true;
                readers.assign(m_readers.begin(), m_readers.end());
            }
        }
        if (requested) {
            traceInfo(L"Cancel reading >" + m_fileList + L"< ");
            // Readers made from now on see the request themselves.
            for (auto& reader : readers) {
                cancelReader(reader.first, *reader.second, wait);
            }
        }
        if (wait) {
            // Also a second canceller returns only when the run has seen the cancel.
            Base::MutexLocker lock(m_mutex);
            while (isRunning() && !m_cancelAcknowledged && m_cancelRequested) {
                traceInfo(L"Waiting for reading >" + m_fileList + L"< canceled");
                CancelWait::wait(m_cancelCondition, m_mutex, 500,
                                 [this]() KESTRELLE_REQUIRES(m_mutex) { return m_cancelAcknowledged || !isRunning(); });
            }
        }
    }
    // A cancel only asked for stays until the run has ended, so that the run reports "Aborted".
    if (wait && (requested || !isRunning())) {
        Base::MutexWrapper lock(m_mutex);
        m_cancelRequested = false;
    }
}

void DSPFResultSetCollector::cancelChain(const Base::String& firstFile)
{
    std::shared_ptr<DSPFResultChainReader> reader;
    {
        Base::MutexWrapper lock(m_mutex);
        const auto found = m_readers.find(firstFile);
        if (found != m_readers.end()) {
            reader = found->second;
        }
    }
    if (reader) {
        cancelReader(firstFile, *reader, !isLoadThread());
    }
}

void DSPFResultSetCollector::withdrawChain(const Base::String& firstFile)
{
    const bool wait = !isLoadThread();
    std::shared_ptr<DSPFResultChainReader> reader;
    {
        Base::MutexLocker lock(m_mutex);
        m_withdrawnChains.insert(firstFile);
        // A reader being made for the chain is waited for, so that it can be cancelled. The collector's
        // own thread makes it: there the reader sees the withdrawal when it has been made.
        while (wait && m_startingChain == firstFile) {
            CancelWait::wait(m_startedCondition, m_mutex, 500,
                             [&]() KESTRELLE_REQUIRES(m_mutex) { return m_startingChain != firstFile; });
        }
        const auto found = m_readers.find(firstFile);
        if (found != m_readers.end()) {
            reader = found->second;
        }
    }
    if (reader) {
        cancelReader(firstFile, *reader, wait);
    }
}

}  // namespace Store
