/*
 * Runs loads of result files one after another: a start request first cancels the load that still
 * runs, then puts a new collector in m_collector and registers the manager as its listener. The
 * collector's states and progress come back through loadStateChanged and resultSetCollectorProgess
 * and go on to the manager's own listeners. An end state also wakes a canceller waiting in
 * cancelLoad and turns into ls_Ready. Separate mutexes guard the collector with the thread sets,
 * the bricklet reader, the path and the thread lane. Shared objects are copied or swapped out
 * under their mutex and stopped or released after it, since listeners may call back into the
 * manager.
 */
#include "Store/Kestrelle/Loading/LoadManager.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPolicies.h"
#include "Base/Threads/ThreadPool.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/Loading/DSPFResultSetCollector.h"
#include "Store/Kestrelle/Loading/ResultFileNames.h"
#include "Store/Markup/Core/PackageName.h"

#include <exception>
#include <utility>

namespace Store {

namespace {

void traceLoadInfo(const Base::String& text)
{
    BASE_TRACE(getPackageName(), Base::Info, L"LoadManager: " << text);
}

int getLaneDimension()
{
    // Read once, at the first call; a later change of the configuration has no effect on a running
    // process.
    static const int dimension =
        Base::Configuration::getInstance().getIntegerValue(L"Debug.Store.ResultSetCollector.ThreadLaneDimension", 4);
    return dimension;
}

}  // namespace

// Enters the calling thread into one of the manager's thread sets for its scope; false when it was in
// already (a nested call of the same thread).
class LoadManager::ThreadScope {
public:
    // The set comes as a member pointer, so that one class serves m_cancellingThreads,
    // m_removingOne and m_removingAll.
    ThreadScope(LoadManager& manager, ThreadSet LoadManager::*set) : m_manager(manager), m_set(set)
    {
        Base::MutexWrapper lock(m_manager.m_controlMutex);
        m_entered = enter();
    }
    ~ThreadScope()
    {
        // Only the scope that inserted the id removes it. Otherwise the end of a nested scope
        // would erase the outer one's entry, and a third call on the same thread would count as a
        // first.
        if (m_entered) {
            Base::MutexWrapper lock(m_manager.m_controlMutex);
            leave();
        }
    }

    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

    bool entered() const { return m_entered; }

private:
    // The analysis cannot follow a member pointer to the mutex's members; both callers hold it.
    bool enter() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS
    {
        return (m_manager.*m_set).insert(std::this_thread::get_id()).second;
    }
    void leave() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { (m_manager.*m_set).erase(std::this_thread::get_id()); }

    LoadManager& m_manager;
    ThreadSet LoadManager::*m_set;
    bool m_entered = false;
};

LoadManager& LoadManager::getInstance()
{
    static LoadManager instance;
    return instance;
}

LoadManager::LoadManager()
{
    construct();
}

LoadManager::LoadManager(LoadStateListener& firstListener)
{
    // Added before construct(), so that this listener hears ls_Constructing as well as ls_Ready.
    addListener(firstListener);
    construct();
}

void LoadManager::construct()
{
    initialize();
    {
        Base::MutexWrapper lock(m_readerMutex);
        // initialize() has just taken the reader away, but a listener told of ls_Constructing may
        // already have made a new one through getBrickletReader(); that one is kept and started.
        if (!m_brickletReader) {
            makeBrickletReader();
        }
        m_brickletReader->startReading();
    }
    setLoadState(LoadState::ls_Ready);
}

LoadManager::~LoadManager()
{
    try {
        // Ends the load and drops the result sets while the reader still exists.
        clearData();
        std::shared_ptr<DSPFBrickletReader> reader;
        {
            Base::MutexWrapper lock(m_readerMutex);
            reader = takeBrickletReader();
        }
        // Its queue thread is stopped without the lock: a listener of it may ask for the reader.
        reader.reset();
        setLoadState(LoadState::ls_Uninitialized);
        int lane = 0;
        {
            Base::StdLock lock(m_laneMutex);
            // Swapping in 0 hands the lane to this thread alone, and the pool shuts it down
            // without m_laneMutex held. A lane of 0 means that none was ever created.
            std::swap(lane, m_lane);
        }
        if (lane != 0) {
            Base::ThreadPool::getInstance().shutdownThreadLane(lane);
        }
    } catch (...) {
        // Nothing may leave a destructor that runs at exit.
    }
}

// The caller holds m_readerMutex. The accessor gets a bare pointer and m_brickletReader keeps the
// ownership, so a reader must leave through takeBrickletReader(), which clears the accessor too.
void LoadManager::makeBrickletReader()
{
    m_brickletReader = std::make_shared<DSPFBrickletReader>();
    BrickletReaderAccessor::setBrickletReader(m_brickletReader.get());
}

// The caller holds m_readerMutex and should let the returned reader go only after unlocking. The
// move leaves m_brickletReader empty, so the next getBrickletReader() makes a new one.
std::shared_ptr<DSPFBrickletReader> LoadManager::takeBrickletReader()
{
    if (!m_brickletReader) {
        return nullptr;
    }
    // Descriptors look the reader up; another owner's reader (a test's) stays where it is.
    if (BrickletReaderAccessor::getBrickletReader() == m_brickletReader.get()) {
        BrickletReaderAccessor::setBrickletReader(nullptr);
    }
    return std::move(m_brickletReader);
}

void LoadManager::clearReaderQueue()
{
    std::shared_ptr<DSPFBrickletReader> reader;
    {
        Base::MutexWrapper lock(m_readerMutex);
        // The copy keeps the reader alive during clearQueue(), even if another thread takes it out
        // of the manager meanwhile.
        reader = m_brickletReader;
    }
    // Waits for a report under way, whose listener may ask for the reader.
    if (reader) {
        reader->clearQueue();
    }
}

void LoadManager::initialize()
{
    {
        Base::MutexWrapper lock(m_pathMutex);
        m_path = getStoreResultPath();
    }
    std::shared_ptr<DSPFResultSetCollector> collector;
    {
        Base::MutexWrapper control(m_controlMutex);
        collector.swap(m_collector);
    }
    // Released outside m_controlMutex. The collector's destructor requires that its load has
    // ended, and nothing here cancels or waits for one.
    collector.reset();
    std::shared_ptr<DSPFBrickletReader> reader;
    {
        Base::MutexWrapper lock(m_readerMutex);
        reader = takeBrickletReader();
    }
    reader.reset();
    setLoadState(LoadState::ls_Constructing);
}

Base::String LoadManager::getStoreResultPath()
{
    try {
        return Base::Configuration::getInstance().getResultPath();
    } catch (const Base::Exception&) {
        // Without a configured result path the manager starts with an empty one; exceptions of
        // other types pass through.
        return Base::String();
    }
}

void LoadManager::setLoadState(LoadState::enLoadState state)
{
    // Set before the listeners are called, so that the member already holds the new state while
    // they run.
    m_loadState = state;
    notifyListeners(&LoadStateListener::loadStateChanged, LoadStateEvent(state));
}

std::shared_ptr<DSPFResultSetCollector> LoadManager::getCollector()
{
    Base::MutexWrapper control(m_controlMutex);
    return m_collector;
}

// Lets go of a collector whose load has ended. A null argument, a collector that is no longer the
// current one and one that still runs change nothing.
void LoadManager::forgetCollector(const std::shared_ptr<DSPFResultSetCollector>& collector)
{
    std::shared_ptr<DSPFResultSetCollector> forgotten;
    {
        Base::MutexWrapper control(m_controlMutex);
        // A load that another thread started meanwhile has a collector of its own.
        if (collector && m_collector == collector && !collector->isRunning()) {
            forgotten.swap(m_collector);
        }
    }
    if (forgotten) {
        forgotten->removeListener(*this);
    }
}

int LoadManager::getCollectorLane()
{
    // Held while the lane is created, so that two threads asking at once get the same lane instead
    // of creating two. Later loads use it again.
    Base::StdLock lock(m_laneMutex);
    if (m_lane == 0) {
        Base::ThreadLanePolicies policies;
        policies.addPolicy(Base::ThreadLaneDimensionPolicy(Base::ThreadLaneDimension(getLaneDimension())));
        policies.addPolicy(Base::ThreadLanePriorityPolicy(Base::RawThread::Priority(3)));
        policies.addPolicy(Base::ThreadLaneExtensibilityPolicy(Base::ThreadLaneExtensibility(0)));
        m_lane = Base::ThreadPool::getInstance().createThreadLane(policies);
    }
    return m_lane;
}

// Repeats until no load runs at the moment m_controlMutex is held. If thread B starts a load
// between A's cancelLoad() and A's lock, A finds B's collector running, goes round again and
// cancels it. A load that is not accumulative clears the data in each round, since B's load may
// have added sets.
void LoadManager::startLoadFiles(Base::String fileList, bool accumulative)
{
    bool traced = false;
    std::shared_ptr<DSPFResultSetCollector> previous;
    for (;;) {
        cancelLoad();
        if (!traced) {
            traceLoadInfo((accumulative ? L"Start accumulative load >" : L"Start load >") + fileList + L"<");
            traced = true;
        }
        if (!accumulative) {
            clearData();
        }
        Base::MutexWrapper control(m_controlMutex);
        if (m_collector && m_collector->isRunning()) {
            // The load goes on when this thread cannot wait for it: it is the load's, or it cancels it.
            if (m_cancellingThreads.count(std::this_thread::get_id()) != 0 || m_collector->isLoadThread()) {
                BASE_ERRLOG(getPackageName(), Base::Error,
                            L"LoadManager: Start load >" << fileList << L"< refused: the running load cannot end here");
                // Going round again would never end: on such a thread cancelLoad() returns without
                // waiting for the load.
                return;
            }
            // Another thread started a load meanwhile: it is cancelled in its turn.
            continue;
        }
        // Other threads see the collector only once it has started.
        auto collector = std::make_shared<DSPFResultSetCollector>(*this);
        // Before startLoading(), so that the manager misses no state, not even one reported at
        // once from the pool thread.
        collector->addListener(*this);
        collector->startLoading(fileList);
        // The old collector is kept in a variable outside the loop, so that it is detached and
        // released after m_controlMutex is unlocked.
        previous.swap(m_collector);
        m_collector = std::move(collector);
        break;
    }
    if (previous) {
        previous->removeListener(*this);
    }
}

void LoadManager::startLoadDirectory(Base::String folder, bool accumulative)
{
    // Passes on a pattern in the folder, not a list of its files; the collector finds the chains
    // that match.
    startLoadFiles(Base::FileSpec(folder, ResultFileNames::firstFilePattern).getFileName(), accumulative);
}

void LoadManager::startLoadFile(Base::String file, bool accumulative)
{
    startLoadFiles(file, accumulative);
}

void LoadManager::startLoadFile(Base::String folder, Base::String fileName, bool accumulative)
{
    startLoadFiles(Base::FileSpec(folder, fileName).getFileName(), accumulative);
}

void LoadManager::cancelLoad()
{
    std::shared_ptr<DSPFResultSetCollector> collector = getCollector();
    if (!collector || !collector->isRunning()) {
        return;
    }
    // A listener called during the cancel may call cancelLoad() again on this thread. The nested
    // call returns at once instead of waiting for an end that the outer call already awaits.
    const ThreadScope cancelling(*this, &LoadManager::m_cancellingThreads);
    if (!cancelling.entered()) {
        return;
    }
    const Base::String path = getPath();
    traceLoadInfo(L"Cancel loading >" + path + L"<");
    collector->cancelReading();
    if (collector->isLoadThread()) {
        // A listener on the load's thread: the load ends when the listener has returned.
        return;
    }
    {
        Base::MutexLocker lock(m_loadMutex);
        // A wake alone does not prove the end: loadStateChanged() wakes this condition while the
        // run is still reporting its end state, and hasEnded() turns true only after that. Both
        // conditions are therefore tested again.
        while (collector->isRunning() && !collector->hasEnded()) {
            traceLoadInfo(L"Waiting for loading >" + path + L"< canceled");
            CancelWait::wait(m_loadCondition, m_loadMutex, 500,
                             [&collector] { return !collector->isRunning() || collector->hasEnded(); });
        }
    }
    // Past its end state the run only lets go of its readers.
    collector->waitForEnd();
    // Comes after waitForEnd(), because forgetCollector() keeps a collector that still runs.
    forgetCollector(collector);
}

void LoadManager::cancelLoadFile(Base::String firstFile)
{
    const std::shared_ptr<DSPFResultSetCollector> collector = getCollector();
    if (collector && collector->isRunning()) {
        traceLoadInfo(L"Cancel loading >" + firstFile + L"<");
        collector->cancelChain(firstFile);
    }
}

bool LoadManager::isLoading()
{
    const std::shared_ptr<DSPFResultSetCollector> collector = getCollector();
    return collector && collector->isRunning();
}

Base::String LoadManager::getPath()
{
    Base::MutexWrapper lock(m_pathMutex);
    return m_path;
}

void LoadManager::setPath(Base::String path)
{
    traceLoadInfo(L"new path >" + path + L"<");
    // Must come before the lock, since cancelLoad() itself takes m_pathMutex through getPath().
    cancelLoad();
    Base::MutexWrapper lock(m_pathMutex);
    m_path = path;
}

// The reference holds only as long as the manager keeps this reader; initialize(), finalize() and
// the destructor take it away. Unlike construct(), this does not call startReading() on a reader
// it makes.
DSPFBrickletReader& LoadManager::getBrickletReader()
{
    Base::MutexWrapper lock(m_readerMutex);
    if (!m_brickletReader) {
        makeBrickletReader();
    }
    return *m_brickletReader;
}

ExpResult* LoadManager::createExperimentResult(Base::String firstFile)
{
    return m_expResults.createExperimentResult(firstFile);
}

std::shared_ptr<ExpResult> LoadManager::createSharedExperimentResult(const Base::String& firstFile)
{
    return m_expResults.createSharedExperimentResult(firstFile);
}

ExpResult* LoadManager::createExperimentResult(Base::String folder, Base::String fileName)
{
    return m_expResults.createExperimentResult(folder, fileName);
}

void LoadManager::removeExperimentResult(Base::String firstFile)
{
    // The set holds thread ids, not file names: a nested call on the same thread returns whichever
    // file it names.
    const ThreadScope removing(*this, &LoadManager::m_removingOne);
    if (!removing.entered()) {
        return;
    }
    // The load must not touch the set once it is gone.
    const std::shared_ptr<DSPFResultSetCollector> collector = getCollector();
    if (collector && collector->isRunning()) {
        collector->withdrawChain(firstFile);
    }
    m_expResults.removeExperimentResult(firstFile);
}

void LoadManager::removeAllExperimentResults()
{
    // Has a set of its own, so that a call made from within removeExperimentResult() on the same
    // thread still runs.
    const ThreadScope removing(*this, &LoadManager::m_removingAll);
    if (!removing.entered()) {
        return;
    }
    // The order matters: first the load is stopped, so that it makes no further sets, then the
    // reader's queue is emptied, and only then do the sets go.
    cancelLoad();
    clearReaderQueue();
    m_expResults.clear();
}

void LoadManager::clearData()
{
    cancelLoad();
    clearReaderQueue();
    m_expResults.clear();
    // cancelLoad() forgets only a collector it has cancelled; this also drops one whose load had
    // ended by itself.
    forgetCollector(getCollector());
}

void LoadManager::finalize()
{
    cancelLoad();
    std::shared_ptr<DSPFBrickletReader> reader;
    {
        Base::MutexWrapper lock(m_readerMutex);
        reader = m_brickletReader;
    }
    if (reader) {
        if (reader->isRunning()) {
            // Called without m_readerMutex, so that getBrickletReader() stays usable on other
            // threads while the reader stops.
            reader->stopReading();
        }
        std::shared_ptr<DSPFBrickletReader> taken;
        {
            Base::MutexWrapper lock(m_readerMutex);
            // While the reader was stopping, another thread may have taken it or put a new one in
            // its place; a new one is left alone.
            if (m_brickletReader == reader) {
                taken = takeBrickletReader();
            }
        }
    }
    reader.reset();
    clearData();
}

void LoadManager::loadStateChanged(const LoadStateEvent& event)
{
    const LoadState::enLoadState state = event.getState();
    // A listener's exception is held back until the waiting canceller has been woken and ls_Ready
    // set. If listeners throw at both ls_Done and ls_Ready, the one from ls_Done is rethrown.
    std::exception_ptr failure;
    try {
        setLoadState(state);
    } catch (...) {
        failure = std::current_exception();
    }
    if (state == LoadState::ls_Done || state == LoadState::ls_Aborted) {
        {
            Base::MutexWrapper lock(m_loadMutex);
            m_loadCondition.wakeAll();
        }
        // Ready again also when a listener refused the end state.
        try {
            setLoadState(LoadState::ls_Ready);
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

void LoadManager::resultSetCollectorProgess(const LoadStateEvent& event)
{
    // Progress is passed on unchanged and leaves m_loadState as it is.
    notifyListeners(&LoadStateListener::resultSetCollectorProgess, event);
}

}  // namespace Store
