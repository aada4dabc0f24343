#include "Base/Logging/LogMessage.h"

namespace Base {

namespace {

// Reads the stream buffer's text where it lies. The text runs from the put base to its high mark: the put
// pointer, or the end of the get area when the text was set and not written past yet (what str() copies).
struct MessageBufferAccess : std::wstringbuf {
    static std::wstring_view getText(const std::wstringbuf& buffer)
    {
        const wchar_t* const begin = (buffer.*&MessageBufferAccess::pbase)();
        if (begin == nullptr) {
            return std::wstring_view();
        }
        const wchar_t* const put = (buffer.*&MessageBufferAccess::pptr)();
        const wchar_t* const got = (buffer.*&MessageBufferAccess::egptr)();
        const wchar_t* const end = got != nullptr && got > put ? got : put;
        return std::wstring_view(begin, static_cast<size_t>(end - begin));
    }
};

}  // namespace

const wchar_t* const logLevelString[5] = {L"Failure", L"Error  ", L"Warning", L"Info   ", L"Success"};
const wchar_t* const logCategoryString[2] = {L"Trace", L"Errlog"};

LogMessage::LogMessage(const String& module, LogLevel level, LogCategory category)
    : m_module(module), m_level(level), m_category(category), m_text(std::ios_base::in | std::ios_base::out)
{
    m_text.imbue(std::locale::classic());
}

std::wstring_view LogMessage::getMessageView() const
{
    return MessageBufferAccess::getText(*m_text.rdbuf());
}

bool LogMessage::operator==(const LogMessage& other) const
{
    return m_category == other.m_category && m_module == other.m_module && m_text.str() == other.m_text.str() &&
        m_level == other.m_level;
}

}  // namespace Base
