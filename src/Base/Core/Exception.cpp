/*
 * Implements the message-carrying errors, their text form on wide streams and the last-resort
 * manager. Streaming an exception calls the virtual printToStream, so a base reference still
 * prints the derived form. The manager passes an error to the registered handler, if there is one,
 * and then ends the process, so a handler that returns does not bring control back to the caller.
 */
#include "Base/Core/Exception.h"

#include <cstdlib>

namespace Base {

Exception::Exception() : m_message(L"Unspecified error")
{
}

Exception::Exception(const String& message) : m_message(message)
{
}

void Exception::setMessage(const String& message)
{
    m_message = message;
}

String Exception::getMessage() const
{
    return m_message;
}

void Exception::printToStream(std::wostream& stream) const
{
    stream << m_message;
}

std::wostream& operator<<(std::wostream& stream, const Exception& exception)
{
    exception.printToStream(stream);
    return stream;
}

FileAccessException::FileAccessException() : IOException(L"I/O error -- cause unknown"), m_reason(FileAccessUnknown)
{
}

FileAccessException::FileAccessException(Reason reason, const String& fileName, const String& message)
    : IOException(message), m_reason(reason), m_fileName(fileName)
{
}

void FileAccessException::printToStream(std::wostream& stream) const
{
    static const wchar_t* const reasons[] = {L"UNKNOWN", L"FILE NOT FOUND", L"FILE ACCESS ERROR"};
    // A reason outside 0 to 2 is shown as UNKNOWN, which keeps the index inside the table. The
    // texts must stand in the order of the enum values.
    const int index = (m_reason >= 0 && m_reason <= 2) ? m_reason : 0;
    stream << L"Error accessing file >" << m_fileName << L"< reason code " << reasons[index] << L" problem: "
           << m_message;
}

NotImplementedException::NotImplementedException(const String& dataType, const String& operation)
    : Exception(dataType + L": " + operation), m_dataType(dataType)
{
}

NotImplementedException::NotImplementedException(const String& message) : Exception(message)
{
}

ExceptionManager& ExceptionManager::getInstance()
{
    // Allocated once and not deleted, so it stays usable while static objects are destroyed at
    // exit.
    static ExceptionManager* instance = new ExceptionManager();
    return *instance;
}

void ExceptionManager::handleException(Exception& exception)
{
    if (m_handler != nullptr) {
        m_handler->handleException(exception);
    }
    // exit runs static destructors but does not unwind the stack: local objects of the callers are
    // not destroyed.
    std::exit(1);
}

void ExceptionManager::handleUnknownException()
{
    if (m_handler != nullptr) {
        m_handler->handleUnknownException();
    }
    std::exit(1);
}

String locatedMessage(const String& text, int line, const String& file)
{
    return text + L" - line " + String(std::to_wstring(line)) + L" in " + file;
}

}  // namespace Base
