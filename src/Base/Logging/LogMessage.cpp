#include "Base/Logging/LogMessage.h"

namespace Base {

const wchar_t* const logLevelString[5] = {L"Failure", L"Error  ", L"Warning", L"Info   ", L"Success"};
const wchar_t* const logCategoryString[2] = {L"Trace", L"Errlog"};

LogMessage::LogMessage(const String& module, LogLevel level, LogCategory category)
    : m_module(module), m_level(level), m_category(category), m_text(std::ios_base::in | std::ios_base::out)
{
    m_text.imbue(std::locale::classic());
}

bool LogMessage::operator==(const LogMessage& other) const
{
    return m_category == other.m_category && m_module == other.m_module && m_text.str() == other.m_text.str() &&
        m_level == other.m_level;
}

}  // namespace Base
