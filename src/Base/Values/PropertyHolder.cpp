#include "Base/Values/PropertyHolder.h"

namespace Base {

PropertyException::PropertyException(Reason reason, const String& propertyName)
    : Exception(), m_reason(reason), m_propertyName(propertyName)
{
    m_message = getMessage();
}

String PropertyException::getMessage() const
{
    switch (m_reason) {
    case NoSuchProperty: return L"No such property available: " + m_propertyName;
    case WrongType: return L"Wrong type for property " + m_propertyName;
    case MissingImplementation: return L"Missing implementation for >propertyHolderDies< " + m_propertyName;
    }
    return L"Unknown error.";
}

void PropertyException::printToStream(std::wostream& stream) const
{
    stream << getMessage();
}

void PropertyListener::propertyHolderDies(const PropertyEvent&)
{
    throw PropertyException(PropertyException::MissingImplementation, String());
}

}  // namespace Base
