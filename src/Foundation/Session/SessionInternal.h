#ifndef FOUNDATION_SESSIONINTERNAL_H
#define FOUNDATION_SESSIONINTERNAL_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Foundation/PlugIns/PlugInModule.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"

#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace Base {
class ThreadPoolThreadWrapper;
}

namespace Store {
class LoadManager;
}

namespace Kestrelle {

class ExporterShell;
class ExporterOperationEventListener;

// The session's companion, which carries out almost every operation of the session: the plug-in
// registry, the latest export and the wait for result-store loads. One per library, held in
// sessionInternal; every Session constructor makes a new one and the destructor destroys it.
//
// Threads: discovery and unloading run on the thread that makes and destroys the session, and the
// registry does not change in between, so reading it takes no lock. The latest export's shell and
// thread handle are guarded by m_exportMutex; no lock of the companion is held while a plug-in or a
// listener is called or while it waits for an export.
class SessionInternal : public Store::LoadStateListener {
public:
    // Logs the user "default" in when nobody is logged in.
    SessionInternal();
    // Destroys the latest export's thread handle and shell; the plug-ins were unloaded before.
    ~SessionInternal() override;

    SessionInternal(const SessionInternal&) = delete;
    SessionInternal& operator=(const SessionInternal&) = delete;

    void loadStateChanged(const Store::LoadStateEvent& event) override KESTRELLE_EXCLUDES(m_loadMutex);
    void resultSetCollectorProgess(const Store::LoadStateEvent& event) override;

    // Runs one load of the store and returns when it has ended: true when it ended Done, false when
    // Aborted. start calls the load manager; it runs without a lock of the companion, since it may wait
    // for a running load to stop, whose last notification comes here. A second caller waits for the
    // first.
    bool runLoad(const std::function<void(Store::LoadManager&)>& start)
        KESTRELLE_EXCLUDES(m_loadMutex, m_loadCallMutex);

    // Plug-in discovery: true when every module of the plug-in folder was accepted (also when there
    // was none), false when a problem was recorded.
    bool loadPlugIns();
    std::vector<Base::String> getLoadProblems() const;
    void unloadPlugIns();
    std::vector<Session::PlugInInfo> getPlugInInfo() const;
    int getPlugInModuleCount() const;
    Base::String getPlugInModulesPath() const;

    // Starts an export on a pool thread: false when no exporter has the name, while the latest export
    // still runs, or when the pool has no thread for it.
    bool startExport(const Base::String& plugInName, Session* session, const Base::String& outputPath, void* selection,
                     ExporterOperationEventListener* listener) KESTRELLE_EXCLUDES(m_exportMutex);
    // The latest export's plug-in is asked to stop (also when it has ended), then waited for.
    void cancelExport() KESTRELLE_EXCLUDES(m_exportMutex);
    void waitForExporterTermination() KESTRELLE_EXCLUDES(m_exportMutex);
    void notifyProgress(int percentage) KESTRELLE_EXCLUDES(m_exportMutex);
    // Before the plug-ins are unloaded: a running export is cancelled and waited for.
    void endExport() KESTRELLE_EXCLUDES(m_exportMutex);

private:
    std::shared_ptr<ExporterShell> getExporterShell() KESTRELLE_EXCLUDES(m_exportMutex);
    // Waits for the thread of a finished export to let go of its shell, then frees both.
    static void dispose(std::unique_ptr<Base::ThreadPoolThreadWrapper> thread, std::shared_ptr<ExporterShell> shell);
    // Records a discovery problem.
    void addLoadProblem(const Base::String& text);
    // Accepts or refuses one module file; what went wrong is recorded.
    void loadPlugIn(const Base::String& path);

    Base::WaitCondition m_loadCondition;
    Base::Mutex m_loadMutex{true};
    bool m_loadDone KESTRELLE_GUARDED_BY(m_loadMutex) = false;
    Base::String m_plugInModulesPath;
    std::map<Base::String, PlugInModule> m_modules;
    std::map<Base::String, PlugInModule> m_exporters;
    // Shared with nobody but the thread that runs it: the handle below is waited for before the shell
    // goes.
    Base::Mutex m_exportMutex;
    std::shared_ptr<ExporterShell> m_exporterShell KESTRELLE_GUARDED_BY(m_exportMutex);
    std::unique_ptr<Base::ThreadPoolThreadWrapper> m_exporterThread KESTRELLE_GUARDED_BY(m_exportMutex);
    std::vector<Base::String> m_loadProblems;
    bool m_loadResult = true;
    // One synchronous load at a time: they share the flags below.
    Base::StdMutex m_loadCallMutex;
    // Set while a synchronous load's states count, from just before its start.
    bool m_loadWaiting KESTRELLE_GUARDED_BY(m_loadMutex) = false;
    // The thread of the latest Loading seen since then: the end of that load, Done or Aborted, comes on
    // it too, while the end of a load the start cancelled comes on that load's thread.
    bool m_loadStarted KESTRELLE_GUARDED_BY(m_loadMutex) = false;
    std::thread::id m_loadThread KESTRELLE_GUARDED_BY(m_loadMutex);
    bool m_loadAborted KESTRELLE_GUARDED_BY(m_loadMutex) = false;
};

// The companion of the session that exists, null while there is none.
extern SessionInternal* sessionInternal;

}  // namespace Kestrelle

#endif
