#ifndef BASE_LOGMANAGER_H
#define BASE_LOGMANAGER_H

#include "Base/Logging/LogLevelCache.h"
#include "Base/Logging/LogMessage.h"
#include "Base/Names/UserManager.h"
#include "Base/Threads/Mutex.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Base {

class DefaultLogHandler;
class HeartBeat;

// The log-manager singleton. Call sites use it through the logging idiom below. It owns the
// trace and error-log files (per process, or per user while one is logged in), decides per
// category and package which levels are written, and mirrors messages to the debugger output
// (stderr) when configured.
class LogManager : public UserManagerListener {
public:
    static LogManager& getInstance();

    static constexpr LogLevel DEFAULT_ERRLOGLEVEL = Error;
    static constexpr LogLevel DEFAULT_TRACELEVEL = Warning;

    // False until the manager's set-up has run to its end; never reset. Atomic because pool
    // threads may already run (and log) while the main program sets the manager up.
    static std::atomic<bool> _success;

    // Start-up and shutdown, in this order, driven by the main program.
    void finalizeInit();
    void postInit();
    void finalizeLogging();

    // Cheap and lock-free once a package's level is known: asked on every call site.
    bool isLoggingEnabled(const String& package, LogLevel level) const;
    bool isTracingEnabled(const String& package, LogLevel level) const;
    void handleErrLog(LogMessage* message);
    void handleTrace(LogMessage* message);

    // The caller keeps owning the handler; after removeHandler returns no thread is inside it.
    void addHandler(LogLevel level, LogMessageHandler& handler);
    void removeHandler(LogMessageHandler& handler);

    // An uncached package is entered with 0.
    LogLevel getLogLevel(LogCategory category, const String& package) const;
    void setLogLevel(LogCategory category, const String& package, LogLevel level);

    String getTraceFileName() const;
    String getErrlogFileName() const;
    String getTraceFileInitialDate() const;
    String getErrlogFileInitialDate() const;

    void printErrLogConfiguration();
    void printTraceConfiguration();
    void switchToDefaultLogs();

    void userLoggedIn(const User& user) override;
    void userLoggedOut(const User& user) override;

    // A small stable number per key within a group: 0, 1, 2, ... in order of first use.
    // Key "CLEAR" empties the group, group "ALL" with "CLEAR" every group; both give -1.
    int debugIndex(const String& group, const String& key);

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

private:
    // What one dispatch needs, copied by value: a dispatching thread holds a snapshot while it
    // calls the handlers, and the manager deletes or lets go of a handler only once every
    // snapshot that names it has been released.
    struct DispatchState;
    class StateRelease;

    LogManager();
    ~LogManager() override;

    bool isEnabled(LogCategory category, const String& package, LogLevel level) const;
    // Reads a package level that is not cached yet.
    int lookupLevel(LogCategory category, const String& package) const;
    std::shared_ptr<const DispatchState> getDispatchState() const;
    // Publishes the handlers as they now stand and waits until no thread uses older ones.
    void publishHandlers();
    void updateHandlerPresence();
    void printConfiguration(LogCategory category, DefaultLogHandler* handler, const wchar_t* title);
    void writeToDebugger(const LogMessage& message) const;
    String getLogFolder() const;
    String getProcessFileName(const wchar_t* extension) const;
    void createLogFolder(const String& folder) const;

    std::multimap<LogLevel, LogMessageHandler*> m_handlers;
    std::unique_ptr<DefaultLogHandler> m_traceHandler;
    std::unique_ptr<DefaultLogHandler> m_errlogHandler;
    std::atomic<int> m_defaultLevels[2];
    mutable LogLevelCache m_levelCache[2];
    String m_failureReason;
    mutable Mutex m_mutex;
    std::unique_ptr<HeartBeat> m_heartBeat;
    std::atomic<bool> m_initialPhase{true};
    Mutex m_debugIndexMutex;

    std::atomic<bool> m_hasDefaultHandler{false};
    // Fills the level cache after a miss; separate from the manager mutex, so that a miss never
    // waits for a shutdown that in turn waits for the thread that missed.
    mutable Mutex m_cacheFillMutex;
    mutable std::mutex m_stateLock;
    std::shared_ptr<const DispatchState> m_state;
    bool m_listening = false;
    bool m_exitHookInstalled = false;
    std::map<String, std::map<String, int>> m_debugIndexes;
    std::map<String, int> m_nextDebugIndex;
};

}  // namespace Base

// The logging idiom: nothing is built unless the manager is ready and the level is enabled
// for the package. `text` is a stream expression, e.g. L"Value >" << v << L"<".
#define BASE_LOG_MESSAGE(enabledCheck, handler, category, package, level, text)                                        \
    do {                                                                                                               \
        if (::Base::LogManager::_success && ::Base::LogManager::getInstance().enabledCheck((package), (level))) {      \
            ::Base::LogMessage kestrelleLogMessage_((package), (level), (category));                                   \
            kestrelleLogMessage_.getStream() << text;                                                                  \
            ::Base::LogManager::getInstance().handler(&kestrelleLogMessage_);                                          \
        }                                                                                                              \
    } while (0)

#define BASE_ERRLOG(package, level, text)                                                                              \
    BASE_LOG_MESSAGE(isLoggingEnabled, handleErrLog, ::Base::Errlog, package, level, text)
#define BASE_TRACE(package, level, text)                                                                               \
    BASE_LOG_MESSAGE(isTracingEnabled, handleTrace, ::Base::Trace, package, level, text)

#endif
