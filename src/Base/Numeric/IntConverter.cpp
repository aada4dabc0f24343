/*
 * Converts between an int and its decimal text through streams fixed to the classic locale.
 */
#include "Base/Numeric/IntConverter.h"

#include <locale>
#include <sstream>

namespace Base {

IntConverter::IntConverter(const String& text)
{
    setInt(text);
}

void IntConverter::setInt(const String& text)
{
    m_value = 0;
    if (text.empty()) {
        return;
    }
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    int value = 0;
    // For a number out of range the stream fails but still stores the nearest limit in the local
    // variable, so m_value is set only on success.
    if (stream >> value) {
        m_value = value;
    }
}

String IntConverter::toString() const
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << m_value;
    return String(stream.str());
}

}  // namespace Base
