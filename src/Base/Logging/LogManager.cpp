/*
 * Decides whether a message is wanted, hands it to the log files and other registered handlers,
 * and exchanges those files when logging starts, a user logs in or out, or the process ends. The
 * enabled test and the dispatch do without m_mutex: they read atomics, the level cache and an
 * immutable snapshot of the handlers. Changes are made under m_mutex and published as a new
 * snapshot, and publishHandlers() returns only when the old one is no longer used, after which a
 * replaced handler can be destroyed. finalizeInit() opens the files and keeps the reason of a
 * failure, which postInit() reports after it has read the configured levels.
 */
#include "Base/Logging/LogManager.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/PackageName.h"
#include "Base/Files/Directory.h"
#include "Base/Files/FileException.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/DefaultLogHandler.h"
#include "Base/Logging/HeartBeat.h"
#include "Base/Threads/ThreadPool.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Platform/System/Process.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

namespace Base {

std::atomic<bool> LogManager::_success{false};

namespace {

// Mirrors every dispatched message to the debugger output (stderr on this system).
std::atomic<bool> debugOutput{false};

// Set while this thread reads a package's level from the configuration: the configuration
// logs its own accesses, and a further miss on the way must not read again.
thread_local bool fillingLevelCache = false;

const wchar_t* getCategoryText(LogCategory category)
{
    return category == Trace ? L"Trace" : L"Errlog";
}

int getCategoryIndex(LogCategory category)
{
    return category == Trace ? 0 : 1;
}

// The range test keeps a level outside Failure to Success from indexing past the name table.
const wchar_t* getLevelText(int level)
{
    return level >= Failure && level <= Success ? logLevelString[level] : L"?";
}

// A value outside Failure to Success is replaced by the fallback; a valid one below Error is
// raised to Error. The second step applies to the fallback too, so the result is never below
// Error.
int clampDefaultLevel(int value, int fallback)
{
    if (value > Success || value < Failure) {
        value = fallback;
    }
    return value < Error ? Error : value;
}

// At least five digits, padded with zeros: process 42 gives "00042", while 123456 keeps its six
// digits.
String getProcessNumberText()
{
    wchar_t text[24];
    std::swprintf(text, 24, L"%05d", pgetpid());
    return text;
}

void atExit()
{
    LogManager::getInstance().finalizeLogging();
}

}  // namespace

// Lets a publisher wait for the end of one snapshot. The flag stays set, so a signal given before
// wait() is not lost. It is held by shared pointers because the snapshot's deleter and the waiting
// publisher both use it, and either may finish last.
class LogManager::StateRelease {
public:
    void signal()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_condition.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_condition.wait(lock, [this] { return m_released; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_condition;
    bool m_released = false;
};

// What a dispatching thread works with: plain pointers to the handlers as they were when it was
// published. It owns none of them, so a handler must outlive every snapshot that names it. It is
// not changed after publication, which is why it can be read without a lock.
struct LogManager::DispatchState {
    DefaultLogHandler* traceHandler = nullptr;
    std::multimap<LogLevel, LogMessageHandler*> handlers;
    std::shared_ptr<StateRelease> release;
};

// Methods that hold m_mutex call others that take it again, as finalizeLogging() does with
// printTraceConfiguration(), so it must allow nested locking by the same thread. The built-in
// default levels apply until postInit() stores the configured ones.
LogManager::LogManager() : m_mutex(true), m_debugIndexMutex(true), m_cacheFillMutex(true)
{
    m_defaultLevels[getCategoryIndex(Errlog)].store(DEFAULT_ERRLOGLEVEL);
    m_defaultLevels[getCategoryIndex(Trace)].store(DEFAULT_TRACELEVEL);
}

LogManager::~LogManager() = default;

LogManager& LogManager::getInstance()
{
    // Never destroyed: threads and static destructors may log until the very end.
    static LogManager* instance = new LogManager();
    return *instance;
}

// ---------------------------------------------------------------------------------------------
// Enabled test

bool LogManager::isLoggingEnabled(const String& package, LogLevel level) const
{
    return isEnabled(Errlog, package, level);
}

bool LogManager::isTracingEnabled(const String& package, LogLevel level) const
{
    return isEnabled(Trace, package, level);
}

// The tests run from cheap to expensive, since call sites ask this before they build a message.
// Without a default handler nothing is enabled; with one, levels up to Error pass whatever is
// configured. Until postInit() ends the initial phase only the category default counts, so the
// configuration is not asked for package levels too early. After that the cache answers, and only
// a miss goes to lookupLevel().
bool LogManager::isEnabled(LogCategory category, const String& package, LogLevel level) const
{
    if (!m_hasDefaultHandler.load(std::memory_order_acquire)) {
        return false;
    }
    if (level <= Error) {
        return true;
    }
    if (m_initialPhase.load(std::memory_order_acquire)) {
        return level <= m_defaultLevels[getCategoryIndex(category)].load(std::memory_order_relaxed);
    }
    int cached = 0;
    if (m_levelCache[getCategoryIndex(category)].find(package, cached)) {
        return level <= cached;
    }
    return level <= lookupLevel(category, package);
}

int LogManager::lookupLevel(LogCategory category, const String& package) const
{
    LogLevelCache& cache = m_levelCache[getCategoryIndex(category)];
    int level = 0;
    const int defaultLevel = m_defaultLevels[getCategoryIndex(category)].load(std::memory_order_relaxed);
    // Reached when the configuration logs while this thread is reading a level from it. The
    // default is returned without being cached, so the outer call can still enter the configured
    // level.
    if (fillingLevelCache) {
        return defaultLevel;
    }
    MutexWrapper lock(m_cacheFillMutex);
    // Another thread may have filled the entry while this one waited for the mutex; then the
    // configuration is not read twice.
    if (cache.find(package, level)) {
        return level;
    }
    fillingLevelCache = true;
    int configured = defaultLevel;
    try {
        // The key is built from category and package: for package X in the trace category it is
        // "Monitoring.Trace.Level.X". A package without such a key gets the category default.
        configured = Configuration::getInstance().getIntegerValue(
            String(L"Monitoring.") + getCategoryText(category) + L".Level." + package, defaultLevel);
    } catch (...) {
        // Without this reset the thread would answer each later miss with the default and never
        // read the configuration again.
        fillingLevelCache = false;
        throw;
    }
    fillingLevelCache = false;
    // insert() keeps an existing entry, so a level that setLogLevel() entered during the read wins
    // and is returned here. A default is cached like a configured value, and later lookups no
    // longer follow a change of the category default.
    return cache.insert(package, clampDefaultLevel(configured, defaultLevel));
}

LogLevel LogManager::getLogLevel(LogCategory category, const String& package) const
{
    return static_cast<LogLevel>(m_levelCache[getCategoryIndex(category)].insert(package, 0));
}

// Takes effect at the next enabled test, except in the initial phase, which does not consult the
// cache.
void LogManager::setLogLevel(LogCategory category, const String& package, LogLevel level)
{
    m_levelCache[getCategoryIndex(category)].set(package, level);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

std::shared_ptr<const LogManager::DispatchState> LogManager::getDispatchState() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state;
}

// Call with m_mutex held, after changing m_traceHandler, m_errlogHandler or m_handlers and before
// destroying a handler taken out of them. It must not be called by a thread that is itself
// dispatching a message: that thread holds the old snapshot, and the wait below would never end.
void LogManager::publishHandlers()
{
    auto release = std::make_shared<StateRelease>();
    auto* state = new DispatchState{m_traceHandler.get(), m_handlers, release};
    // The deleter runs in whichever thread drops the last reference, often a dispatching one. It
    // signals after the delete, so the waiting publisher knows that no thread can reach the old
    // pointers any more.
    std::shared_ptr<const DispatchState> next(state, [release](const DispatchState* old) {
        delete old;
        release->signal();
    });
    std::shared_ptr<const DispatchState> previous;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Only the pointers are exchanged under the lock. The old snapshot is released further
        // down, so its deleter never runs with m_stateLock held.
        previous = std::move(m_state);
        m_state = std::move(next);
    }
    updateHandlerPresence();
    if (previous) {
        // Copied first, because the release object is a member of the snapshot that the next line
        // may delete.
        const std::shared_ptr<StateRelease> previousRelease = previous->release;
        previous.reset();
        // Each publisher waits for its predecessor, so every older snapshot is gone as well.
        previousRelease->wait();
    }
}

// Reads the handler pointers, so it needs m_mutex. Only the two default handlers count: with
// neither of them, isEnabled() refuses messages even if addHandler() has registered others.
void LogManager::updateHandlerPresence()
{
    m_hasDefaultHandler.store(m_traceHandler != nullptr || m_errlogHandler != nullptr, std::memory_order_release);
}

// Error messages go to the trace file as well, so that file shows them among the trace lines. The
// snapshot is held until the last handler has returned, which keeps a concurrent exchange from
// destroying a handler in use.
void LogManager::handleErrLog(LogMessage* message)
{
    if (message == nullptr) {
        return;
    }
    const std::shared_ptr<const DispatchState> state = getDispatchState();
    if (!state) {
        return;
    }
    if (state->traceHandler != nullptr) {
        state->traceHandler->handleMessage(message);
    }
    if (debugOutput.load(std::memory_order_relaxed)) {
        writeToDebugger(*message);
    }
    // Registration is by exact level: a handler entered for Error gets no Failure message unless
    // it is entered for that level too.
    const auto range = state->handlers.equal_range(message->getLevel());
    for (auto entry = range.first; entry != range.second; ++entry) {
        entry->second->handleMessage(message);
    }
}

void LogManager::handleTrace(LogMessage* message)
{
    if (message == nullptr) {
        return;
    }
    const std::shared_ptr<const DispatchState> state = getDispatchState();
    if (state && state->traceHandler != nullptr) {
        state->traceHandler->handleMessage(message);
    }
    if (debugOutput.load(std::memory_order_relaxed)) {
        writeToDebugger(*message);
    }
}

void LogManager::writeToDebugger(const LogMessage& message) const
{
    // The fixed buffer of the debugger line: 512 wide characters with the terminating zero;
    // a longer line is cut and ends in two full stops and the line end.
    const size_t bufferSize = 512;
    wchar_t threadId[24];
    // The kernel's thread number in hexadecimal with at least three digits: 26 becomes "01A".
    std::swprintf(threadId, 24, L"%03lX", static_cast<unsigned long>(::syscall(SYS_gettid)));
    std::wstring module = message.getModule();
    if (module.size() < 8) {
        module.append(8 - module.size(), L' ');
    }
    std::wstring line = L"[" + module + L"][0x" + threadId + L"](" + getLevelText(message.getLevel()) + L") " +
        static_cast<const std::wstring&>(message.getMessage()) + L"\r\n";
    // At most 511 characters may remain. A line of 600 is cut to 507 and gets the four characters
    // of the ending, which makes 511; a line of exactly 511 stays whole.
    if (line.size() > bufferSize - 1) {
        line.resize(bufferSize - 5);
        line += L"..\r\n";
    }
    const std::string text = ": " + String(line).getString(false);
    // One call for the whole line, since stdio locks the stream per call and lines of different
    // threads then do not mix.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The manager keeps a plain pointer and does not own the handler, so the handler has to be removed
// before it is destroyed. One call covers one level, and registering the same handler twice for a
// level delivers each message twice.
void LogManager::addHandler(LogLevel level, LogMessageHandler& handler)
{
    MutexWrapper lock(m_mutex);
    m_handlers.emplace(level, &handler);
    publishHandlers();
}

// Takes out the handler's registrations for all levels. On return no thread is still inside it on
// behalf of the manager, because publishHandlers() has waited for them, so the caller may then
// destroy it.
void LogManager::removeHandler(LogMessageHandler& handler)
{
    MutexWrapper lock(m_mutex);
    bool removed = false;
    for (auto entry = m_handlers.begin(); entry != m_handlers.end();) {
        if (entry->second == &handler) {
            entry = m_handlers.erase(entry);
            removed = true;
        } else {
            ++entry;
        }
    }
    if (removed) {
        // Skipped for an unknown handler, which leaves the snapshot as it is and avoids the wait.
        publishHandlers();
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void LogManager::finalizeInit()
{
    debugOutput.store(Configuration::getInstance().getBoolValue(ConfigurationKeys::outputInDebugWindow.key,
                                                                ConfigurationKeys::outputInDebugWindow.defaultValue));
    {
        MutexWrapper lock(m_mutex);
        m_failureReason = String();
    }
    try {
        switchToDefaultLogs();
    } catch (const IOException& exception) {
        MutexWrapper lock(m_mutex);
        // Not passed on here: postInit() adds this text to its own exception when a default
        // handler is missing.
        m_failureReason = exception.getMessage();
    }
    MutexWrapper lock(m_mutex);
    // The flags allow finalizeInit() to run again without a second listener entry or a second exit
    // hook.
    if (!m_listening) {
        UserManager::getInstance().addListener(*this);
        m_listening = true;
    }
    if (!m_exitHookInstalled) {
        // The pool joins its threads when the process ends; the watch-dogs and the heartbeat
        // must have left their loops by then. Touching the pool first orders this hook before
        // the pool's own end.
        ThreadPool::getInstance();
        std::atexit(&atExit);
        m_exitHookInstalled = true;
    }
    _success = true;
}

void LogManager::postInit()
{
    Configuration& configuration = Configuration::getInstance();
    const int errlogDefault =
        clampDefaultLevel(configuration.getIntegerValue(ConfigurationKeys::errlogDefaultLevel.key, DEFAULT_ERRLOGLEVEL),
                          DEFAULT_ERRLOGLEVEL);
    m_defaultLevels[getCategoryIndex(Errlog)].store(errlogDefault);
    const int traceDefault =
        clampDefaultLevel(configuration.getIntegerValue(ConfigurationKeys::traceDefaultLevel.key, DEFAULT_TRACELEVEL),
                          DEFAULT_TRACELEVEL);
    m_defaultLevels[getCategoryIndex(Trace)].store(traceDefault);

    // The base library's own level keeps a configured 0: the threads that log while the
    // manager shuts down use it, and it must be known before then.
    int traceBase = configuration.getIntegerValue(ConfigurationKeys::getTraceLevelKey(getPackageName()), traceDefault);
    if (traceBase > Success || traceBase < Failure) {
        traceBase = traceDefault;
    }
    m_levelCache[getCategoryIndex(Trace)].set(getPackageName(), traceBase);
    int errlogBase =
        configuration.getIntegerValue(ConfigurationKeys::getErrlogLevelKey(getPackageName()), errlogDefault);
    if (errlogBase > Success || errlogBase < Failure) {
        errlogBase = errlogDefault;
    }
    m_levelCache[getCategoryIndex(Errlog)].set(getPackageName(), errlogBase);

    // Cleared only after the defaults and the base library's levels are stored. The release pairs
    // with the acquire in isEnabled(), so a thread that sees the phase ended also sees those
    // levels.
    m_initialPhase.store(false, std::memory_order_release);

    MutexWrapper lock(m_mutex);
    if (!m_heartBeat &&
        configuration.getBoolValue(ConfigurationKeys::heartBeatStart.key,
                                   ConfigurationKeys::heartBeatStart.defaultValue)) {
        m_heartBeat = std::make_unique<HeartBeat>();
    }
    // Checked last, so levels and heartbeat are in place even when this throws. The message tells
    // which of the two files is missing.
    if (!m_traceHandler && !m_errlogHandler) {
        throw IOException(L"Cannot initialize default handlers for trace and error messages: " + m_failureReason);
    }
    if (!m_traceHandler) {
        throw IOException(L"Cannot initialize default handler for trace messages: " + m_failureReason);
    }
    if (!m_errlogHandler) {
        throw IOException(L"Cannot initialize default handler for error messages." + m_failureReason);
    }
}

// Stops the heartbeat, writes the levels in use to both files and closes them. It can run more
// than once, for instance when called directly and then again by the exit hook: without default
// handlers it returns before the file steps.
void LogManager::finalizeLogging()
{
    MutexWrapper lock(m_mutex);
    if (m_heartBeat) {
        // Comes first, while the handlers are still registered, so that the heartbeat's last lines
        // reach the log. Its thread can write them although m_mutex is held here, because dispatch
        // does not take that mutex.
        m_heartBeat->stop();
        m_heartBeat.reset();
    }
    printTraceConfiguration();
    printErrLogConfiguration();
    if (!m_traceHandler && !m_errlogHandler) {
        return;
    }
    // Moved to locals so that the handlers outlive publishHandlers(). They are destroyed only
    // after it has returned, when no dispatching thread can still be writing through them.
    std::unique_ptr<DefaultLogHandler> trace = std::move(m_traceHandler);
    std::unique_ptr<DefaultLogHandler> errlog = std::move(m_errlogHandler);
    for (auto entry = m_handlers.begin(); entry != m_handlers.end();) {
        entry =
            entry->second == trace.get() || entry->second == errlog.get() ? m_handlers.erase(entry) : std::next(entry);
    }
    publishHandlers();
    trace.reset();
    errlog.reset();

    try {
        if (Configuration::getInstance().getBoolValue(ConfigurationKeys::deleteInitialLogsOnExit.key,
                                                      ConfigurationKeys::deleteInitialLogsOnExit.defaultValue)) {
            for (const wchar_t* extension : {L".trc", L".log"}) {
                String path = getProcessFileName(extension);
                pwdelfile(path.data());
            }
        }
    } catch (const Exception&) {
        // Without a folder or product name there are no per-process files of ours.
    }
}

// ---------------------------------------------------------------------------------------------
// Files

String LogManager::getLogFolder() const
{
    return Configuration::getInstance().getTemporaryPath();
}

// The process number keeps processes that share the folder apart: process 42 gets a name ending in
// "_00042.trc" for the trace file.
String LogManager::getProcessFileName(const wchar_t* extension) const
{
    return getLogFolder() + L"/" + LocalVersionInfo::getInstance().getProductName() + L"_" + getProcessNumberText() +
        extension;
}

void LogManager::createLogFolder(const String& folder) const
{
    Directory directory(folder);
    if (!directory.exists()) {
        directory.create();
    }
    if (!directory.isWritable()) {
        throw PermissionDeniedException(PermissionDeniedException::FileObject, folder);
    }
}

namespace {

String getBanner(const wchar_t* title)
{
    const LocalVersionInfo& version = LocalVersionInfo::getInstance();
    return String(title) + version.getProductName() + L" Software " + version.getFullProductVersion();
}

const wchar_t* const traceBannerTitle = L"T R A C E    L O G    of    ";
const wchar_t* const errlogBannerTitle = L"I N C I D E N T    L O G    of    ";
const LogLevel errlogLevels[] = {Error, Failure, Warning, Info, Success};

}  // namespace

// Puts the per-process files in place, first trace, then error log. When the second fails, the
// exception leaves the new trace file in use. Each exchange follows the same order: open, publish,
// then destroy the old handler.
void LogManager::switchToDefaultLogs()
{
    MutexWrapper lock(m_mutex);
    const String folder = getLogFolder();
    createLogFolder(folder);
    const bool truncate = m_initialPhase.load();

    // The new file is opened before the old one is let go, so that a failure leaves the files
    // in use as they are; only a file of the same name has to be closed first.
    const String traceName = getProcessFileName(L".trc");
    // True when this file is already in use, as on a repeated start-up. The old handler is closed
    // first; until the new one is published, messages reach no trace file.
    if (m_traceHandler && m_traceHandler->getFileName() == traceName) {
        printTraceConfiguration();
        std::unique_ptr<DefaultLogHandler> old = std::move(m_traceHandler);
        publishHandlers();
        old.reset();
    }
    auto trace = std::make_unique<DefaultLogHandler>(traceName, getBanner(traceBannerTitle), true, truncate);
    // The handler's constructor logs a failed rotation instead of throwing it, so success has to
    // be asked for.
    if (!trace->isOk()) {
        trace.reset();
        throw IOException(L"Cannot initialize default handlers for trace messages.");
    }
    // Still writes to the old file, as its closing entry, because m_traceHandler is replaced only
    // below. Without an old handler it does nothing.
    printTraceConfiguration();
    std::unique_ptr<DefaultLogHandler> oldTrace = std::move(m_traceHandler);
    m_traceHandler = std::move(trace);
    publishHandlers();
    oldTrace.reset();

    const String errlogName = getProcessFileName(L".log");
    const auto unregister = [this](DefaultLogHandler* handler) {
        for (auto entry = m_handlers.begin(); entry != m_handlers.end();) {
            entry = entry->second == handler ? m_handlers.erase(entry) : std::next(entry);
        }
    };
    if (m_errlogHandler && m_errlogHandler->getFileName() == errlogName) {
        printErrLogConfiguration();
        std::unique_ptr<DefaultLogHandler> old = std::move(m_errlogHandler);
        unregister(old.get());
        publishHandlers();
        old.reset();
    }
    auto errlog = std::make_unique<DefaultLogHandler>(errlogName, getBanner(errlogBannerTitle), true, truncate);
    if (!errlog->isOk()) {
        errlog.reset();
        throw IOException(L"Cannot initialize default handlers for log messages.");
    }
    printErrLogConfiguration();
    std::unique_ptr<DefaultLogHandler> oldErrlog = std::move(m_errlogHandler);
    m_errlogHandler = std::move(errlog);
    // On the first switch this is null and matches no entry. The new handler is then entered once
    // for each level, and a single publication covers both changes, so no message falls between
    // the files.
    unregister(oldErrlog.get());
    for (LogLevel level : errlogLevels) {
        m_handlers.emplace(level, m_errlogHandler.get());
    }
    publishHandlers();
    oldErrlog.reset();
}

// Moves both logs to files named after the user. Trace and error log are exchanged separately; one
// that cannot be opened keeps its current file, and the failure is logged there.
void LogManager::userLoggedIn(const User& user)
{
    BASE_TRACE(getPackageName(), Success, L"Switching to session logfile for QUORVEX user " << user.getName());
    MutexWrapper lock(m_mutex);
    String folder;
    try {
        folder = getLogFolder();
        Directory directory(folder);
        if (!directory.exists()) {
            directory.create();
        }
    } catch (const Exception& exception) {
        BASE_ERRLOG(getPackageName(), Error, L"Cannot initialize user specific logging: " << exception.getMessage());
    }
    if (folder.empty() || !Directory(folder).isWritable()) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"User specific log directory is not writable. " << L"Cannot initialize user specific logging.");
        return;
    }
    // Without rotation the user's file is appended to from one session to the next. The handler
    // then makes no watch-dog either, so the file is not rotated by size.
    const bool rotate = Configuration::getInstance().getBoolValue(ConfigurationKeys::fileRotateStart.key,
                                                                  ConfigurationKeys::fileRotateStart.defaultValue);
    // The user's name becomes one file name in the log folder, never a path elsewhere.
    const String fileStem = folder + L"/" + String(adaptFileName(user.getName()));

    // Null means that the current handler stays, either because the file cannot be written or
    // because it is already in use. The callers tell the two apart by comparing the current file
    // name and report only the first.
    const auto openUserFile = [&](const String& fileName, const wchar_t* bannerTitle,
                                  std::unique_ptr<DefaultLogHandler>& current) -> std::unique_ptr<DefaultLogHandler> {
        const FileSpec fileSpec(fileName);
        if (fileSpec.exists() && !fileSpec.isWritable()) {
            return nullptr;
        }
        if (current && current->getFileName() == fileName) {
            // Already writing this file: keep it rather than open it twice.
            return nullptr;
        }
        auto handler = std::make_unique<DefaultLogHandler>(fileName, getBanner(bannerTitle), rotate, false);
        if (!handler->isOk()) {
            return nullptr;
        }
        return handler;
    };

    std::unique_ptr<DefaultLogHandler> trace = openUserFile(fileStem + L".trc", traceBannerTitle, m_traceHandler);
    if (trace) {
        std::unique_ptr<DefaultLogHandler> old = std::move(m_traceHandler);
        m_traceHandler = std::move(trace);
        publishHandlers();
        // Runs after the exchange, so the levels open the new user file rather than close the old
        // one.
        printTraceConfiguration();
        old.reset();
    } else if (!m_traceHandler || m_traceHandler->getFileName() != fileStem + L".trc") {
        BASE_ERRLOG(getPackageName(), Error, L"Cannot initialize user specific tracing. Access denied.");
    }

    std::unique_ptr<DefaultLogHandler> errlog = openUserFile(fileStem + L".log", errlogBannerTitle, m_errlogHandler);
    if (errlog) {
        std::unique_ptr<DefaultLogHandler> old = std::move(m_errlogHandler);
        m_errlogHandler = std::move(errlog);
        // Writes straight to the new handler and so does not depend on the registrations that
        // follow.
        printErrLogConfiguration();
        for (auto entry = m_handlers.begin(); entry != m_handlers.end();) {
            entry = entry->second == old.get() ? m_handlers.erase(entry) : std::next(entry);
        }
        for (LogLevel level : errlogLevels) {
            m_handlers.emplace(level, m_errlogHandler.get());
        }
        publishHandlers();
        old.reset();
    } else if (!m_errlogHandler || m_errlogHandler->getFileName() != fileStem + L".log") {
        BASE_ERRLOG(getPackageName(), Error, L"Cannot initialize user specific logging. Access denied.");
    }
}

// A failure to reopen the process files is only logged, so it does not disturb the logout.
void LogManager::userLoggedOut(const User& user)
{
    BASE_TRACE(getPackageName(), Success, L"Switching back to default logfile");
    try {
        switchToDefaultLogs();
        BASE_TRACE(getPackageName(), Success, L"Switched back from session logfile of user " << user.getName());
    } catch (const IOException& exception) {
        BASE_ERRLOG(getPackageName(), Error, exception.getMessage());
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

String LogManager::getTraceFileName() const
{
    MutexWrapper lock(m_mutex);
    return m_traceHandler ? m_traceHandler->getFileName() : String();
}

String LogManager::getErrlogFileName() const
{
    MutexWrapper lock(m_mutex);
    return m_errlogHandler ? m_errlogHandler->getFileName() : String();
}

String LogManager::getTraceFileInitialDate() const
{
    MutexWrapper lock(m_mutex);
    return m_traceHandler ? m_traceHandler->getInitialDate() : String();
}

String LogManager::getErrlogFileInitialDate() const
{
    MutexWrapper lock(m_mutex);
    return m_errlogHandler ? m_errlogHandler->getInitialDate() : String();
}

void LogManager::printErrLogConfiguration()
{
    MutexWrapper lock(m_mutex);
    printConfiguration(Errlog, m_errlogHandler.get(), L"Current settings of errlog level: ");
}

void LogManager::printTraceConfiguration()
{
    MutexWrapper lock(m_mutex);
    printConfiguration(Trace, m_traceHandler.get(), L"Current settings of trace level: ");
}

// Lists the cached levels in one file only. The lines go directly to the handler, past the enabled
// test and the dispatch, so they appear whatever levels are set. With an empty cache even the
// title is left out.
void LogManager::printConfiguration(LogCategory category, DefaultLogHandler* handler, const wchar_t* title)
{
    if (handler == nullptr) {
        return;
    }
    const std::vector<std::pair<String, int>> entries = m_levelCache[getCategoryIndex(category)].getEntries();
    if (entries.empty()) {
        return;
    }
    LogMessage heading(getPackageName(), Info, category);
    heading.getStream() << title;
    handler->handleMessage(&heading);
    for (const auto& entry : entries) {
        LogMessage line(getPackageName(), Info, category);
        line.getStream() << L"Monitoring." << getCategoryText(category) << L".Level." << entry.first << L" = "
                         << entry.second << L" (" << getLevelText(entry.second) << L")";
        handler->handleMessage(&line);
    }
}

// Numbers the keys of a group in the order of their first use. In a new group "a" gives 0, "b"
// gives 1 and "a" gives 0 again; after key "CLEAR", which returns -1, the next key starts at 0.
// Group "ALL" with "CLEAR" forgets all groups.
int LogManager::debugIndex(const String& group, const String& key)
{
    MutexWrapper lock(m_debugIndexMutex);
    if (group == L"ALL" && key == L"CLEAR") {
        m_debugIndexes.clear();
        m_nextDebugIndex.clear();
        return -1;
    }
    std::map<String, int>& keys = m_debugIndexes[group];
    if (keys.empty() && m_nextDebugIndex.count(group) == 0) {
        m_nextDebugIndex[group] = 0;
    }
    const auto found = keys.find(key);
    if (found != keys.end()) {
        return found->second;
    }
    // Returns before the key is stored, so "CLEAR" never takes a number of its own.
    if (key == L"CLEAR") {
        keys.clear();
        m_nextDebugIndex[group] = 0;
        return -1;
    }
    const int index = m_nextDebugIndex[group]++;
    keys.emplace(key, index);
    return index;
}

}  // namespace Base
