/*
 * Holds copies of the source's name and port, so the record stays usable after the texts it was
 * made from are gone; copying and assigning work member by member.
 */
#include "Store/Markup/Writing/XmlConnectionInfo.h"

namespace Store {

XmlConnectionInfo::XmlConnectionInfo() = default;

XmlConnectionInfo::XmlConnectionInfo(const Base::String& sourceName_, const Base::String& sourcePort_)
    : sourceName(sourceName_), sourcePort(sourcePort_)
{
}

XmlConnectionInfo::XmlConnectionInfo(const XmlConnectionInfo& other) = default;

XmlConnectionInfo& XmlConnectionInfo::operator=(const XmlConnectionInfo& other) = default;

XmlConnectionInfo::~XmlConnectionInfo() = default;

}  // namespace Store
