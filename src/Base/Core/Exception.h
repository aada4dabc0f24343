/*
 * Defines the library's errors as a hierarchy, so that a caller can catch one kind or the root
 * class. The root holds the message; some subclasses add only a type to catch by, others carry
 * data about the failure. Beside them stands a process-wide manager that holds at most one handler
 * for errors nobody else dealt with.
 */
#ifndef BASE_EXCEPTION_H
#define BASE_EXCEPTION_H

#include "Base/Core/String.h"

#include <ostream>

namespace Base {

// Root of every error the system throws. Thrown by value, caught by reference.
class Exception {
public:
    Exception();
    explicit Exception(const String& message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception() = default;

    virtual void setMessage(const String& message);
    virtual String getMessage() const;
    // Decides what operator<< writes; an override changes the streamed text but not what
    // getMessage returns.
    virtual void printToStream(std::wostream& stream) const;

protected:
    String m_message;
};

std::wostream& operator<<(std::wostream& stream, const Exception& exception);

class IOException : public Exception {
public:
    IOException() = default;
    explicit IOException(const String& message) : Exception(message) { }
};

class TimeOutException : public Exception {
public:
    explicit TimeOutException(const String& message) : Exception(message) { }
};

class MathException : public Exception {
public:
    explicit MathException(const String& message) : Exception(message) { }
};

class PanicException : public Exception {
public:
    explicit PanicException(const String& message) : Exception(message) { }
};

class FileAccessException : public IOException {
public:
    // The values index the text table in FileAccessException::printToStream; a new one needs a
    // text and a wider range check there.
    enum Reason : int32_t { FileAccessUnknown = 0, FileAccessNotFound = 1, FileAccessError = 2 };

    FileAccessException();
    FileAccessException(Reason reason, const String& fileName, const String& message);

    Reason getReason() const { return m_reason; }
    const String& getFileName() const { return m_fileName; }
    void printToStream(std::wostream& stream) const override;

private:
    Reason m_reason;
    String m_fileName;
};

class NotImplementedException : public Exception {
public:
    NotImplementedException(const String& dataType, const String& operation);
    explicit NotImplementedException(const String& message);

    String getDataType() const { return m_dataType; }

private:
    // Stays empty when the exception was built from a message alone.
    String m_dataType;
};

class ExceptionHandler {
public:
    ExceptionHandler() = default;
    // The interface has no state, so there is nothing to copy; derived classes still copy their
    // own members.
    ExceptionHandler(const ExceptionHandler&) { }
    ExceptionHandler& operator=(const ExceptionHandler&) { return *this; }
    virtual ~ExceptionHandler() = default;

    virtual void handleException(Exception& exception) = 0;
    virtual void handleUnknownException() = 0;
};

// Optional last-resort handling: calls the registered handler, then ends the process with 1.
class ExceptionManager {
public:
    static ExceptionManager& getInstance();

    // Keeps only the address: the handler must outlive its registration or be unregistered first.
    // A second registration replaces the first.
    void registerHandler(ExceptionHandler& handler) { m_handler = &handler; }
    void unregisterHandler() { m_handler = nullptr; }
    [[noreturn]] void handleException(Exception& exception);
    [[noreturn]] void handleUnknownException();

private:
    ExceptionManager() = default;
    // Null means no handler is registered; the process then ends without a callback.
    ExceptionHandler* m_handler = nullptr;
};

// Builds the located message of an internal error: text, " - line ", line, " in ", file.
String locatedMessage(const String& text, int line, const String& file);

}  // namespace Base

#endif
