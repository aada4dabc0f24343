#ifndef FOUNDATION_EXPORTERSHELL_H
#define FOUNDATION_EXPORTERSHELL_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ObservedSubject.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/ThreadSafety.h"
#include "Base/Threads/WaitCondition.h"
#include "Foundation/Export/ExporterOperationEvent.h"
#include "Foundation/Export/ExporterOperationEventListener.h"

#include <thread>

namespace PlugIn {
class PlugInBase;
}

namespace Kestrelle {

class Session;

// One export: runs the plug-in's export on a pool thread and announces its start, its progress and
// its end to the listener the session had when the export was initiated. It counts as running from
// its construction, so a wait right after the start waits for that export.
//
// The listener is attached only while run() runs: progress notified outside the run reaches nobody.
// Whatever leaves the run early (the plug-in or the listener throwing), the completed event follows
// the initiated one once, and the waiters are woken.
class ExporterShell : public Base::Runnable,
                      public Base::ObservedSubject<ExporterOperationEventListener, ExporterOperationEvent> {
public:
    ExporterShell(PlugIn::PlugInBase* plugIn, Session* session, const Base::String& outputPath, void* selection,
                  ExporterOperationEventListener* listener);
    ~ExporterShell() override;

    ExporterShell(const ExporterShell&) = delete;
    ExporterShell& operator=(const ExporterShell&) = delete;

    void run() override;
    // Asks the plug-in to stop, then waits for the end of the run.
    void cancel();
    void waitForTermination() KESTRELLE_EXCLUDES(m_mutex);
    void notifyProgress(int percentage);
    bool isRunning() KESTRELLE_EXCLUDES(m_mutex);
    // True once the plug-in's export has returned and the shell only reports its end, unless the
    // caller is that report's own thread (a listener answering the completed event).
    bool isEndingElsewhere() KESTRELLE_EXCLUDES(m_mutex);
    // For a shell that will never run (no thread was found for it): ends it as if its run had ended.
    void abandon() KESTRELLE_EXCLUDES(m_mutex);

private:
    void notify(const ExporterOperationEvent& event, const wchar_t* what);
    void setEnded() KESTRELLE_EXCLUDES(m_mutex);

    PlugIn::PlugInBase* const m_plugIn;
    Session* const m_session;
    void* const m_selection;
    ExporterOperationEventListener* const m_listener;
    const Base::String m_outputPath;
    Base::Mutex m_mutex;
    Base::WaitCondition m_terminated;
    bool m_running KESTRELLE_GUARDED_BY(m_mutex) = true;
    bool m_plugInReturned KESTRELLE_GUARDED_BY(m_mutex) = false;
    std::thread::id m_runThread KESTRELLE_GUARDED_BY(m_mutex);
};

}  // namespace Kestrelle

#endif
