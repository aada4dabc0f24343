#ifndef BASE_LOGMANAGER_H
#define BASE_LOGMANAGER_H

#include "Base/LogMessage.h"

namespace Base {

// The log-manager singleton. Call sites use it through the logging idiom below.
class LogManager {
public:
    static LogManager& getInstance();

    static constexpr LogLevel DEFAULT_ERRLOGLEVEL = Error;
    static constexpr LogLevel DEFAULT_TRACELEVEL = Warning;

    // False until the manager's set-up has run to its end; never reset.
    static bool _success;

    bool isLoggingEnabled(const String& package, LogLevel level) const;
    bool isTracingEnabled(const String& package, LogLevel level) const;
    void handleErrLog(LogMessage* message);
    void handleTrace(LogMessage* message);

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

private:
    LogManager();
    ~LogManager();
};

}  // namespace Base

// The logging idiom: nothing is built unless the manager is ready and the level is enabled
// for the package. `text` is a stream expression, e.g. L"Value >" << v << L"<".
#define BASE_LOG_MESSAGE(enabledCheck, handler, category, package, level, text)                 \
    do {                                                                                     \
        if (::Base::LogManager::_success &&                                                  \
            ::Base::LogManager::getInstance().enabledCheck((package), (level))) {            \
            ::Base::LogMessage kestrelleLogMessage_((package), (level), (category));          \
            kestrelleLogMessage_.getStream() << text;                                         \
            ::Base::LogManager::getInstance().handler(&kestrelleLogMessage_);                 \
        }                                                                                    \
    } while (0)

#define BASE_ERRLOG(package, level, text) \
    BASE_LOG_MESSAGE(isLoggingEnabled, handleErrLog, ::Base::Errlog, package, level, text)
#define BASE_TRACE(package, level, text) \
    BASE_LOG_MESSAGE(isTracingEnabled, handleTrace, ::Base::Trace, package, level, text)

#endif
