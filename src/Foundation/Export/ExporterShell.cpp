/*
 * Carries one export from start to end on a pool thread. The run announces the start, calls the
 * plug-in, marks its return, announces the result and clears m_running last, which is what waiters
 * sleep on. Meanwhile other code can cancel, pass progress in or ask for the state, which m_mutex
 * guards. That lock is not held while the plug-in or the listener is called, so both may call back
 * into the shell.
 */
#include "Foundation/Export/ExporterShell.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/Session/FoundationLog.h"

namespace Kestrelle {

ExporterShell::ExporterShell(PlugIn::PlugInBase* plugIn, Session* session, const Base::String& outputPath,
                             void* selection, ExporterOperationEventListener* listener)
    : m_plugIn(plugIn), m_session(session), m_selection(selection), m_listener(listener), m_outputPath(outputPath)
{
}

ExporterShell::~ExporterShell() = default;

void ExporterShell::run()
{
    {
        // m_running is already true since construction; the thread id is the new fact, by which
        // isEndingElsewhere() recognises a caller on this thread.
        Base::MutexWrapper lock(m_mutex);
        m_running = true;
        m_runThread = std::this_thread::get_id();
    }
    bool attached = false;
    if (m_listener != nullptr) {
        try {
            addListener(*m_listener);
            attached = true;
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"ExporterShell: the export's listener could not be attached: " << describeCurrentException());
        }
    }
    notify(ExporterOperationInitiatedEvent(), L"initiated");
    bool result = false;
    try {
        result = m_plugIn->runExport(m_session, m_outputPath, m_selection);
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"ExporterShell: the export of the plug-in has failed: " << describeCurrentException());
        result = false;
    }
    {
        // Marked before the completed event goes out, so that a start made from another thread in
        // answer to that event finds the plug-in finished.
        Base::MutexWrapper lock(m_mutex);
        m_plugInReturned = true;
    }
    notify(ExporterOperationCompletedEvent(result), L"completed");
    if (attached) {
        try {
            removeListener(*m_listener);
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"ExporterShell: the export's listener could not be removed: " << describeCurrentException());
        }
    }
    // Comes last: once the waiters wake, the run no longer touches the listener.
    setEnded();
}

void ExporterShell::notify(const ExporterOperationEvent& event, const wchar_t* what)
{
    try {
        notifyListeners(&ExporterOperationEventListener::handleExporterOperationEvent, event);
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"ExporterShell: the listener of the " << what << L" event has failed: "
                                                           << describeCurrentException());
    }
}

void ExporterShell::cancel()
{
    try {
        m_plugIn->cancel();
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"ExporterShell: the plug-in's cancel has failed: " << describeCurrentException());
    }
    // Reached even when the plug-in's cancel throws. On the run's own thread this would block,
    // since run() could not get to its end.
    waitForTermination();
}

void ExporterShell::waitForTermination()
{
    Base::MutexLocker lock(m_mutex);
    m_terminated.waitUntil(lock, [this]() KESTRELLE_NO_THREAD_SAFETY_ANALYSIS { return !m_running; });
}

void ExporterShell::notifyProgress(int percentage)
{
    // Unlike notify(), nothing is caught here: what notifyListeners lets out reaches the caller.
    notifyListeners(&ExporterOperationEventListener::handleExporterOperationEvent,
                    ExporterOperationProgressEvent(percentage));
}

bool ExporterShell::isRunning()
{
    Base::MutexWrapper lock(m_mutex);
    return m_running;
}

bool ExporterShell::isEndingElsewhere()
{
    Base::MutexWrapper lock(m_mutex);
    return m_running && m_plugInReturned && m_runThread != std::this_thread::get_id();
}

void ExporterShell::abandon()
{
    setEnded();
}

void ExporterShell::setEnded()
{
    // Flag and wake-up share the lock, so a waiter cannot miss the change between its check and
    // its sleep.
    Base::MutexWrapper lock(m_mutex);
    m_running = false;
    m_terminated.wakeAll();
}

}  // namespace Kestrelle
