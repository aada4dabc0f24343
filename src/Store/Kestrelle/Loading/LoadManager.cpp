#include "Store/Kestrelle/Loading/LoadManager.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/Loading/CancelWait.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Loading/DSPFResultSetCollector.h"
#include "Store/Kestrelle/Loading/ResultFileNames.h"
#include "Store/Markup/Core/PackageName.h"

#include <exception>

namespace Store {

namespace {

// Removals in progress, process-wide: a removal that a listener of another one starts does nothing.
std::atomic<bool> removingOne{false};
std::atomic<bool> removingAll{false};

void traceLoadInfo(const Base::String& text)
{
    BASE_TRACE(getPackageName(), Base::Info, L"LoadManager: " << text);
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(std::atomic<bool>& flag) : m_flag(flag) { }
    ~FlagScope() { m_flag = false; }

    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::atomic<bool>& m_flag;
};

}  // namespace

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
    addListener(firstListener);
    construct();
}

void LoadManager::construct()
{
    initialize();
    {
        Base::MutexWrapper lock(m_readerMutex);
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
        clearData();
        {
            Base::MutexWrapper lock(m_readerMutex);
            deleteBrickletReader();
        }
        setLoadState(LoadState::ls_Uninitialized);
    } catch (...) {
        // Nothing may leave a destructor that runs at exit.
    }
}

void LoadManager::makeBrickletReader()
{
    m_brickletReader = std::make_unique<DSPFBrickletReader>();
    BrickletReaderAccessor::setBrickletReader(m_brickletReader.get());
}

void LoadManager::deleteBrickletReader()
{
    if (!m_brickletReader) {
        return;
    }
    // Descriptors look the reader up; another owner's reader (a test's) stays where it is.
    if (BrickletReaderAccessor::getBrickletReader() == m_brickletReader.get()) {
        BrickletReaderAccessor::setBrickletReader(nullptr);
    }
    m_brickletReader.reset();
}

void LoadManager::initialize()
{
    m_path = getStoreResultPath();
    m_collector.reset();
    deleteBrickletReader();
    m_cancelling = false;
    setLoadState(LoadState::ls_Constructing);
}

Base::String LoadManager::getStoreResultPath()
{
    try {
        return Base::Configuration::getInstance().getResultPath();
    } catch (const Base::Exception&) {
        return Base::String();
    }
}

void LoadManager::setLoadState(LoadState::enLoadState state)
{
    m_loadState = state;
    notifyListeners(&LoadStateListener::loadStateChanged, LoadStateEvent(state));
}

void LoadManager::startLoadFiles(Base::String fileList, bool accumulative)
{
    Base::MutexWrapper control(m_controlMutex);
    cancelLoad();
    traceLoadInfo((accumulative ? L"Start accumulative load >" : L"Start load >") + fileList + L"<");
    if (!accumulative) {
        clearData();
    }
    if (!m_collector) {
        m_collector = std::make_unique<DSPFResultSetCollector>();
    }
    m_collector->addListener(*this);
    m_collector->startLoading(fileList);
}

void LoadManager::startLoadDirectory(Base::String folder, bool accumulative)
{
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
    Base::MutexWrapper control(m_controlMutex);
    if (m_cancelling) {
        return;
    }
    m_cancelling = true;
    const FlagScope cancelling(m_cancelling);
    if (!m_collector || !m_collector->isRunning()) {
        return;
    }
    const Base::String path = getPath();
    traceLoadInfo(L"Cancel loading >" + path + L"<");
    m_collector->cancelReading();
    {
        Base::MutexLocker lock(m_loadMutex);
        while (m_collector->isRunning() && !m_collector->hasEnded()) {
            traceLoadInfo(L"Waiting for loading >" + path + L"< canceled");
            CancelWait::wait(m_loadCondition, m_loadMutex, 500,
                             [this] { return !m_collector->isRunning() || m_collector->hasEnded(); });
        }
    }
    // Past its end state the run only lets go of its readers.
    m_collector->waitForEnd();
    m_collector->removeListener(*this);
    m_collector.reset();
}

void LoadManager::cancelLoadFile(Base::String firstFile)
{
    Base::MutexWrapper control(m_controlMutex);
    if (m_collector && m_collector->isRunning()) {
        traceLoadInfo(L"Cancel loading >" + firstFile + L"<");
        m_collector->cancelChain(firstFile);
    }
}

Base::String LoadManager::getPath()
{
    Base::MutexWrapper lock(m_pathMutex);
    return m_path;
}

void LoadManager::setPath(Base::String path)
{
    Base::MutexWrapper control(m_controlMutex);
    traceLoadInfo(L"new path >" + path + L"<");
    cancelLoad();
    Base::MutexWrapper lock(m_pathMutex);
    m_path = path;
}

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

ExpResult* LoadManager::createExperimentResult(Base::String folder, Base::String fileName)
{
    return m_expResults.createExperimentResult(folder, fileName);
}

void LoadManager::removeExperimentResult(Base::String firstFile)
{
    Base::MutexWrapper control(m_controlMutex);
    if (removingOne.exchange(true)) {
        return;
    }
    const FlagScope removing(removingOne);
    // The load must not touch the set once it is gone.
    if (m_collector && m_collector->isRunning()) {
        m_collector->withdrawChain(firstFile);
    }
    m_expResults.removeExperimentResult(firstFile);
}

void LoadManager::removeAllExperimentResults()
{
    Base::MutexWrapper control(m_controlMutex);
    if (removingAll.exchange(true)) {
        return;
    }
    const FlagScope removing(removingAll);
    cancelLoad();
    {
        Base::MutexWrapper lock(m_readerMutex);
        if (m_brickletReader) {
            m_brickletReader->clearQueue();
        }
    }
    m_expResults.clear();
}

void LoadManager::clearData()
{
    Base::MutexWrapper control(m_controlMutex);
    cancelLoad();
    {
        Base::MutexWrapper lock(m_readerMutex);
        if (m_brickletReader) {
            m_brickletReader->clearQueue();
        }
    }
    m_expResults.clear();
    if (m_collector) {
        m_collector->removeListener(*this);
        m_collector.reset();
    }
}

void LoadManager::finalize()
{
    Base::MutexWrapper control(m_controlMutex);
    cancelLoad();
    {
        Base::MutexWrapper lock(m_readerMutex);
        if (m_brickletReader) {
            if (m_brickletReader->isRunning()) {
                m_brickletReader->stopReading();
            }
            deleteBrickletReader();
        }
    }
    clearData();
}

void LoadManager::loadStateChanged(const LoadStateEvent& event)
{
    const LoadState::enLoadState state = event.getState();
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
    notifyListeners(&LoadStateListener::resultSetCollectorProgess, event);
}

}  // namespace Store
