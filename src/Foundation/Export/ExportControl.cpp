// The session companion's side of exports: starting the latest export, cancelling it, waiting for it
// and passing its progress on.
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Foundation/Export/ExporterShell.h"
#include "Foundation/Session/FoundationLog.h"
#include "Foundation/Session/SessionInternal.h"

namespace Kestrelle {

bool SessionInternal::startExport(const Base::String& plugInName, Session* session, const Base::String& outputPath,
                                  void* selection, ExporterOperationEventListener* listener)
{
    const auto exporter = m_exporters.find(plugInName);
    if (exporter == m_exporters.end()) {
        return false;
    }
    std::unique_ptr<Base::ThreadPoolThreadWrapper> previousThread;
    std::shared_ptr<ExporterShell> previousShell;
    {
        Base::MutexWrapper lock(m_exportMutex);
        // The latest export still runs plug-in code with its shell: it is left alone. One whose
        // plug-in has returned only reports its end (its listener may already have seen it): its
        // thread is waited for below.
        if (m_exporterShell && m_exporterShell->isRunning() && !m_exporterShell->isEndingElsewhere()) {
            BASE_ERRLOG(getPackageName(), Base::Warning,
                        L"SessionInternal: the export with plug-in >" << plugInName
                                                                      << L"< was not started: another export runs");
            return false;
        }
        previousThread = std::move(m_exporterThread);
        previousShell = std::move(m_exporterShell);
    }
    dispose(std::move(previousThread), std::move(previousShell));

    auto shell = std::make_shared<ExporterShell>(exporter->second.plugIn, session, outputPath, selection, listener);
    {
        // Stored before the thread starts, so that the plug-in's first progress finds it.
        Base::MutexWrapper lock(m_exportMutex);
        m_exporterShell = shell;
    }
    // Without the lock: the pool lets the shell begin before it returns, and the shell's plug-in may
    // report progress at once.
    std::unique_ptr<Base::ThreadPoolThreadWrapper> thread(
        Base::ThreadPool::getInstance().getThread(0, shell.get(), true));
    if (!thread) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"SessionInternal: the export with plug-in >" << plugInName << L"< was not started: no thread");
        // Never runs: nobody may wait for it.
        shell->abandon();
        return false;
    }
    Base::MutexWrapper lock(m_exportMutex);
    m_exporterThread = std::move(thread);
    return true;
}

void SessionInternal::cancelExport()
{
    if (std::shared_ptr<ExporterShell> shell = getExporterShell()) {
        shell->cancel();
    }
}

void SessionInternal::waitForExporterTermination()
{
    if (std::shared_ptr<ExporterShell> shell = getExporterShell()) {
        shell->waitForTermination();
    }
}

void SessionInternal::notifyProgress(int percentage)
{
    if (std::shared_ptr<ExporterShell> shell = getExporterShell()) {
        shell->notifyProgress(percentage);
    }
}

void SessionInternal::endExport()
{
    std::shared_ptr<ExporterShell> shell = getExporterShell();
    if (shell && shell->isRunning()) {
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"SessionInternal: an export still runs at the end of the session; it is cancelled");
        shell->cancel();
    }
}

std::shared_ptr<ExporterShell> SessionInternal::getExporterShell()
{
    Base::MutexWrapper lock(m_exportMutex);
    return m_exporterShell;
}

void SessionInternal::dispose(std::unique_ptr<Base::ThreadPoolThreadWrapper> thread,
                              std::shared_ptr<ExporterShell> shell)
{
    if (thread) {
        // The run has ended (or been cancelled); its thread may still be leaving it.
        thread->wait();
        thread.reset();
    }
    shell.reset();
}

}  // namespace Kestrelle
