/*
 * Defines two exception types that add only their identity to Base::Exception: each constructor
 * passes the message on, and a handler for Base::Exception receives either of them.
 */
#include "Store/Markup/Core/StoreException.h"

namespace Store {

StoreException::StoreException(const Base::String& message) : Base::Exception(message)
{
}
StoreException::StoreException(const StoreException& other) = default;
StoreException& StoreException::operator=(const StoreException& other) = default;
StoreException::~StoreException() = default;

XmlReadException::XmlReadException(const Base::String& message) : Base::Exception(message)
{
}
XmlReadException::XmlReadException(const XmlReadException& other) = default;
XmlReadException& XmlReadException::operator=(const XmlReadException& other) = default;
XmlReadException::~XmlReadException() = default;

}  // namespace Store
