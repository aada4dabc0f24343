#include "Foundation/Session/Session.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Foundation/Session/FoundationLog.h"
#include "Foundation/Session/SessionInternal.h"
#include "Store/Kestrelle/Loading/LoadManager.h"

#include <memory>

namespace Kestrelle {

SessionInternal* sessionInternal = nullptr;

namespace {

// The singleton, for the host's main thread.
Session* sessionInstance = nullptr;
int sessionReferenceCount = 0;

}  // namespace

Session::Session() : Session(false)
{
}

Session::Session(bool loadPlugIns)
{
    std::unique_ptr<SessionInternal> internal(new SessionInternal());
    sessionInternal = internal.get();
    try {
        if (loadPlugIns && !sessionInternal->loadPlugIns()) {
            for (const Base::String& problem : sessionInternal->getLoadProblems()) {
                m_messages.push_back(problem);
            }
        }
    } catch (...) {
        // No session comes of it: what discovery had accepted goes again.
        sessionInternal->unloadPlugIns();
        sessionInternal = nullptr;
        throw;
    }
    internal.release();
}

Session::~Session()
{
    if (sessionInternal != nullptr) {
        // The export runs plug-in code: it ends before the plug-ins go.
        sessionInternal->endExport();
        sessionInternal->unloadPlugIns();
        delete sessionInternal;
        sessionInternal = nullptr;
    }
}

std::vector<Session::PlugInInfo> Session::getPlugInInfo() const
{
    return sessionInternal->getPlugInInfo();
}

int Session::getPlugInModuleCount() const
{
    return sessionInternal->getPlugInModuleCount();
}

std::wstring Session::getPlugInPath() const
{
    return sessionInternal->getPlugInModulesPath();
}

void Session::addMessage(std::wstring message)
{
    m_messages.push_back(std::move(message));
}

std::vector<std::wstring> Session::getMessages() const
{
    return m_messages;
}

void Session::clearMessages()
{
    m_messages.clear();
}

void Session::registerListener(ExporterOperationEventListener* listener)
{
    m_listener = listener;
}

bool Session::initiateExport(std::wstring plugInName, std::wstring outputFolder, void* selection)
{
    return sessionInternal->startExport(plugInName, this, outputFolder, selection, m_listener);
}

void Session::cancelExport(std::wstring)
{
    sessionInternal->cancelExport();
}

void Session::waitForExporterTermination(std::wstring)
{
    sessionInternal->waitForExporterTermination();
}

void Session::showWorkInProgress(int percentage)
{
    sessionInternal->notifyProgress(percentage);
}

std::wstring Session::getDefaultExporter()
{
    // Through the table, as every other caller sees the plug-ins.
    const std::vector<PlugInInfo> plugIns = getPlugInInfo();
    for (const PlugInInfo& info : plugIns) {
        if (info.name == L"Duduvarur") {
            if (info.loaded) {
                return info.name;
            }
            break;
        }
    }
    return plugIns.empty() ? std::wstring() : plugIns.front().name;
}

SessionInternal::SessionInternal()
{
    Base::UserManager& users = Base::UserManager::getInstance();
    if (users.getCurrentUser() == nullptr) {
        const Base::String userName(L"default");
        try {
            users.login(userName, Base::String());
        } catch (const Base::InvalidLoginException&) {
            throw Base::Exception(L"Internal login process failed for username >" + userName + L"<");
        }
    }
}

SessionInternal::~SessionInternal()
{
    std::unique_ptr<Base::ThreadPoolThreadWrapper> thread;
    std::shared_ptr<ExporterShell> shell;
    {
        Base::MutexWrapper lock(m_exportMutex);
        thread = std::move(m_exporterThread);
        shell = std::move(m_exporterShell);
    }
    dispose(std::move(thread), std::move(shell));
}

}  // namespace Kestrelle

using Kestrelle::sessionInstance;
using Kestrelle::sessionReferenceCount;

Kestrelle::Session* getSessionObject(bool loadPlugIns)
{
    if (sessionInstance == nullptr) {
        // A failed construction leaves the singleton as it was.
        sessionInstance = new Kestrelle::Session(loadPlugIns);
        sessionReferenceCount = 1;
    } else {
        ++sessionReferenceCount;
    }
    return sessionInstance;
}

void releaseSessionObject()
{
    if (sessionReferenceCount-- == 1 && sessionInstance != nullptr) {
        delete sessionInstance;
        sessionInstance = nullptr;
    }
}

Kestrelle::Session* getSession()
{
    return getSessionObject(false);
}

void releaseSession()
{
    releaseSessionObject();
    Store::LoadManager::getInstance().finalize();
    Base::ThreadPool::getInstance().shutdown();
}
