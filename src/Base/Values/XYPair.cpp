/*
 * Stores a point and converts it to and from its text form, reading the two coordinates
 * independently of each other.
 */
#include "Base/Values/XYPair.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/NumberText.h"

namespace Base {

void XYPair::setXYPair(double x, double y)
{
    m_x = x;
    m_y = y;
}

void XYPair::setByString(String text)
{
    text.trim();
    const size_t separator = text.find(L';');
    if (separator == String::npos) {
        // Thrown before either coordinate is written.
        throw Exception(L"malformed xypair string representation " + text);
    }
    const wchar_t* data = text.data();
    if (!readLeadingDouble(data, separator, m_x)) {
        m_x = 0.0;
        BASE_TRACE(getPackageName(), Error, L"XYPair::setByString() -- invalid numerical x string: " << text);
    }
    // For "1.5;20" the separator is at 3, so reading starts at 4 with 6 - 3 - 1 = 2 characters
    // left.
    if (!readLeadingDouble(data + separator + 1, text.size() - separator - 1, m_y)) {
        m_y = 0.0;
        BASE_TRACE(getPackageName(), Error, L"XYPair::setByString() -- invalid numerical y string: " << text);
    }
}

std::unique_ptr<XYPair> XYPair::clone() const
{
    return std::make_unique<XYPair>(*this);
}

String XYPair::toString() const
{
    return formatDouble(m_x, 6) + L";" + formatDouble(m_y, 6);
}

}  // namespace Base
