/*
 * Holds the context passed along while one parameters document is read. A new context starts with
 * a null value map and an empty parameter name; copies take the reader and map pointers as they
 * are, so they share both objects.
 */
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersInfo.h"

namespace Store {

XmlViewSystemParametersInfo::XmlViewSystemParametersInfo(const Base::String& fileName, const Base::String& directory,
                                                         XmlViewSystemParametersReader* reader, bool overrideNameError)
    : m_fileName(fileName), m_directory(directory), m_reader(reader), m_overrideNameError(overrideNameError)
{
}

XmlViewSystemParametersInfo::XmlViewSystemParametersInfo(const XmlViewSystemParametersInfo& other) = default;
XmlViewSystemParametersInfo& XmlViewSystemParametersInfo::operator=(const XmlViewSystemParametersInfo& other) = default;
XmlViewSystemParametersInfo::~XmlViewSystemParametersInfo() = default;

}  // namespace Store
