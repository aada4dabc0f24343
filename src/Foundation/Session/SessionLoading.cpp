// Loading result sets for a host without a user interface: the store loads on its own threads; the
// session waits for the end of the load it started.
#include "Foundation/Session/Session.h"
#include "Foundation/Session/SessionInternal.h"
#include "Store/Kestrelle/Loading/LoadManager.h"

namespace Kestrelle {

namespace {

// The companion's listening ends on every way out of a load, a throwing start included. The removal
// waits for a notification under way on another thread, so it is made without the load mutex.
class LoadListening {
public:
    LoadListening(Store::LoadManager& manager, Store::LoadStateListener& listener)
        : m_manager(manager), m_listener(listener)
    {
        m_manager.addListener(m_listener);
    }
    ~LoadListening() { m_manager.removeListener(m_listener); }

    LoadListening(const LoadListening&) = delete;
    LoadListening& operator=(const LoadListening&) = delete;

private:
    Store::LoadManager& m_manager;
    Store::LoadStateListener& m_listener;
};

}  // namespace

void SessionInternal::loadStateChanged(const Store::LoadStateEvent& event)
{
    const Store::LoadState::enLoadState state = event.getState();
    Base::MutexWrapper lock(m_loadMutex);
    if (!m_loadWaiting) {
        return;
    }
    if (state == Store::LoadState::ls_Loading) {
        m_loadStarted = true;
        m_loadThread = std::this_thread::get_id();
    } else if ((state == Store::LoadState::ls_Done || state == Store::LoadState::ls_Aborted) && m_loadStarted &&
               m_loadThread == std::this_thread::get_id()) {
        // Not the Aborted of a load cancelled before the start: that one ends on its own thread, and
        // often before the new load reports Loading at all.
        m_loadDone = true;
        m_loadAborted = state == Store::LoadState::ls_Aborted;
        m_loadWaiting = false;
        m_loadCondition.wakeAll();
    }
}

void SessionInternal::resultSetCollectorProgess(const Store::LoadStateEvent&)
{
}

bool SessionInternal::runLoad(const std::function<void(Store::LoadManager&)>& start)
{
    Base::StdLock calls(m_loadCallMutex);
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    // The start would cancel a running load anyway; cancelled here, before the companion listens,
    // that load has reported its Loading already (the cancel waits until its run has ended), so that
    // the next Loading the companion sees is the one of its own load.
    manager.cancelLoad();
    {
        Base::MutexWrapper lock(m_loadMutex);
        m_loadWaiting = true;
        m_loadStarted = false;
        m_loadDone = false;
        m_loadAborted = false;
    }
    const LoadListening listening(manager, *this);
    try {
        start(manager);
    } catch (...) {
        Base::MutexWrapper lock(m_loadMutex);
        m_loadWaiting = false;
        throw;
    }
    Base::MutexLocker lock(m_loadMutex);
    // waitUntil tests the predicate with the locker's mutex held, which the analysis cannot follow into
    // the template.
    m_loadCondition.waitUntil(lock, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return m_loadDone; });
    return !m_loadAborted;
}

bool Session::loadResultSet(std::wstring folder, std::wstring fileName, bool accumulative)
{
    return sessionInternal->runLoad([&](Store::LoadManager& manager) {
        manager.startLoadFile(Base::String(folder), Base::String(fileName), accumulative);
    });
}

bool Session::loadAllResultSets(std::wstring folder, bool accumulative)
{
    return sessionInternal->runLoad(
        [&](Store::LoadManager& manager) { manager.startLoadDirectory(Base::String(folder), accumulative); });
}

void Session::eraseResultSets()
{
    Store::LoadManager::getInstance().clearData();
}

}  // namespace Kestrelle
