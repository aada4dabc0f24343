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

#include <chrono>
#include <iomanip>
#include <sstream>

namespace Store {

namespace {

// The collectors' thread lane, made at first use and shut down with the collector that used it.
Base::Mutex laneMutex(true);
int laneNumber = 0;

int getLaneDimension()
{
    static const int dimension =
        Base::Configuration::getInstance().getIntegerValue(L"Debug.Store.ResultSetCollector.ThreadLaneDimension", 4);
    return dimension;
}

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

DSPFResultSetCollector::DSPFResultSetCollector() = default;

DSPFResultSetCollector::~DSPFResultSetCollector()
{
    for (auto& reader : m_readers) {
        reader.second->removeListener(*this);
    }
    m_readers.clear();
    m_thread.reset();
    Base::MutexWrapper lock(laneMutex);
    if (laneNumber != 0) {
        Base::ThreadPool::getInstance().shutdownThreadLane(laneNumber);
        laneNumber = 0;
    }
}

int DSPFResultSetCollector::getLane()
{
    Base::MutexWrapper lock(laneMutex);
    if (laneNumber == 0) {
        Base::ThreadLanePolicies policies;
        policies.addPolicy(Base::ThreadLaneDimensionPolicy(Base::ThreadLaneDimension(getLaneDimension())));
        policies.addPolicy(Base::ThreadLanePriorityPolicy(Base::RawThread::Priority(3)));
        policies.addPolicy(Base::ThreadLaneExtensibilityPolicy(Base::ThreadLaneExtensibility(0)));
        laneNumber = Base::ThreadPool::getInstance().createThreadLane(policies);
    }
    return laneNumber;
}

bool DSPFResultSetCollector::startLoading(const Base::String& fileList)
{
    m_fileList = fileList;
    traceInfo(L"Start loading >" + fileList + L"<");
    {
        Base::MutexWrapper lock(m_mutex);
        m_withdrawnChains.clear();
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

void DSPFResultSetCollector::notifyState(LoadState::enLoadState state)
{
    notifyListeners(&LoadStateListener::loadStateChanged, LoadStateEvent(state));
}

void DSPFResultSetCollector::notifyProgress(int64_t current)
{
    notifyListeners(&LoadStateListener::resultSetCollectorProgess, ProgressEvent(current, 0, m_totalChains));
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
            notifyProgress(0);
        }
        for (const auto& chain : chains) {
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
    pollReaders();

    Base::MutexWrapper lock(m_mutex);
    const int64_t elapsed = getCollectorMilliseconds() - start;
    std::wostringstream seconds;
    seconds << std::fixed << std::setprecision(3) << static_cast<double>(elapsed) / 1000.0;
    const bool cancelled = m_cancelRequested;
    text << (cancelled ? L" aborted, " : L" finished, ") << L"elapsed time: " << elapsed << L" (" << seconds.str()
         << L" secs)";
    BASE_TRACE(getPackageName(), Base::Info, text.str());
    if (cancelled) {
        m_cancelAcknowledged = true;
        m_cancelCondition.wakeAll();
    }
    m_ended = true;
    guard([this, cancelled] { notifyState(cancelled ? LoadState::ls_Aborted : LoadState::ls_Done); });
    for (auto& reader : m_readers) {
        reader.second->removeListener(*this);
    }
    m_readers.clear();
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
    std::unique_ptr<DSPFResultChainReader> reader;
    bool started = false;
    try {
        ExpResult* result = LoadManager::getInstance().createExperimentResult(key);
        const Base::FileSpec spec(key);
        reader = std::make_unique<DSPFResultChainReader>(spec.getPathName(), spec.getFileNameWithoutPath(), dataFiles,
                                                         result, false);
        reader->addListener(*this);
        started = reader->startLoading(getLane());
    } catch (...) {
        Base::MutexWrapper lock(m_mutex);
        m_startingChain.clear();
        m_startedCondition.wakeAll();
        throw;
    }
    Base::MutexWrapper lock(m_mutex);
    m_startingChain.clear();
    m_startedCondition.wakeAll();
    if (!started) {
        reader->removeListener(*this);
        return;
    }
    DSPFResultChainReader& added = *reader;
    m_readers[key] = std::move(reader);
    // A cancel that came while the reader was being made has not seen it. The reader is only asked to
    // stop: the canceller waits for the end of the load, and it may have to serve the reader meanwhile,
    // which it cannot while this thread holds the mutex and waits.
    if (m_cancelRequested || m_withdrawnChains.count(key) != 0) {
        traceInfo(L"Cancel >" + key + L"<");
        added.requestCancelReading();
    }
}

void DSPFResultSetCollector::pollReaders()
{
    for (;;) {
        uint64_t reports = 0;
        {
            Base::MutexWrapper lock(m_pollMutex);
            reports = m_finishedReports;
        }
        int64_t active = 0;
        for (auto& entry : m_readers) {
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
        m_pollCondition.waitUntil(lock, 500, [&] { return m_finishedReports != reports; });
    }
}

void DSPFResultSetCollector::chainReaderStateChanged(const ChainReaderStateEvent& event)
{
    if (event.getState() != ChainReaderStateEvent::crs_Finished) {
        return;
    }
    {
        Base::MutexWrapper lock(m_pollMutex);
        ++m_finishedReports;
        m_pollCondition.wakeAll();
    }
    // Readers that end together report in the order of their counts, so that the progress never goes back.
    Base::MutexWrapper lock(m_progressMutex);
    const int64_t finished = ++m_finishedChains;
    if (finished > m_totalChains) {
        BASE_TRACE(getPackageName(), Base::Error, L"DSPFResultSetCollector: cntFinished > cntTotal");
    }
    notifyProgress(finished);
}

void DSPFResultSetCollector::cancelReader(const Base::String& key, DSPFResultChainReader& reader)
{
    if (reader.isRunning()) {
        traceInfo(L"Cancel >" + key + L"<");
        reader.cancelReading();
    }
}

void DSPFResultSetCollector::cancelReading()
{
    if (isRunning()) {
        bool pending = false;
        {
            Base::MutexWrapper lock(m_mutex);
            pending = m_cancelRequested;
        }
        if (!pending) {
            traceInfo(L"Cancel reading >" + m_fileList + L"< ");
            Base::MutexLocker lock(m_mutex);
            m_cancelRequested = true;
            m_cancelAcknowledged = false;
            for (auto& reader : m_readers) {
                cancelReader(reader.first, *reader.second);
            }
            while (isRunning() && !m_cancelAcknowledged) {
                traceInfo(L"Waiting for reading >" + m_fileList + L"< canceled");
                CancelWait::wait(m_cancelCondition, m_mutex, 500,
                                 [this] { return m_cancelAcknowledged || !isRunning(); });
            }
        }
    }
    Base::MutexWrapper lock(m_mutex);
    m_cancelRequested = false;
}

void DSPFResultSetCollector::cancelChain(const Base::String& firstFile)
{
    Base::MutexWrapper lock(m_mutex);
    const auto found = m_readers.find(firstFile);
    if (found != m_readers.end()) {
        cancelReader(found->first, *found->second);
    }
}

void DSPFResultSetCollector::withdrawChain(const Base::String& firstFile)
{
    Base::MutexLocker lock(m_mutex);
    m_withdrawnChains.insert(firstFile);
    // A reader being made for the chain is waited for, so that it can be cancelled.
    while (m_startingChain == firstFile) {
        CancelWait::wait(m_startedCondition, m_mutex, 500, [&] { return m_startingChain != firstFile; });
    }
    const auto found = m_readers.find(firstFile);
    if (found != m_readers.end()) {
        cancelReader(found->first, *found->second);
    }
}

}  // namespace Store
