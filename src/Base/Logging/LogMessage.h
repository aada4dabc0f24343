#ifndef BASE_LOGMESSAGE_H
#define BASE_LOGMESSAGE_H

#include "Base/Core/String.h"

#include <sstream>
#include <string_view>

namespace Base {

enum LogLevel : int32_t { Failure = 0, Error = 1, Warning = 2, Info = 3, Success = 4 };
enum LogCategory : int32_t { Trace = 0, Errlog = 1 };

// Level texts, all seven characters wide.
extern const wchar_t* const logLevelString[5];
extern const wchar_t* const logCategoryString[2];

// One message under construction; lives for one call site only.
class LogMessage {
public:
    LogMessage(const String& module, LogLevel level, LogCategory category);
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    std::wstringstream& getStream() { return m_text; }
    LogLevel getLevel() const { return m_level; }
    LogCategory getCategory() const { return m_category; }
    const String& getModule() const { return m_module; }
    String getMessage() const { return String(m_text.str()); }
    // The text getMessage copies, in place: valid until the stream is written to again.
    std::wstring_view getMessageView() const;
    bool operator==(const LogMessage& other) const;

private:
    String m_module;
    LogLevel m_level;
    LogCategory m_category;
    std::wstringstream m_text;
};

// Receiver of log messages (the log files).
class LogMessageHandler {
public:
    LogMessageHandler() = default;
    LogMessageHandler(const LogMessageHandler&) = delete;
    LogMessageHandler& operator=(const LogMessageHandler&) = delete;
    virtual ~LogMessageHandler() = default;

    virtual void handleMessage(LogMessage* message) = 0;
    virtual bool isOk() const { return true; }
    virtual String getFileName() const = 0;
    virtual String getInitialDate() const = 0;
};

}  // namespace Base

#endif
