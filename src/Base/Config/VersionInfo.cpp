#include "Base/Config/VersionInfo.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Platform/Module/Module.h"

#include <memory>
#include <mutex>

namespace Base {

VersionNotAvailableException::VersionNotAvailableException(const String& path)
    : Exception(L"No version information found in binary >" + path + L"<")
{
}

VersionInfo::VersionInfo() : m_isExecutable(true)
{
    readRecord();
}

VersionInfo::VersionInfo(const String& directory, const String& moduleName, bool isExecutable)
    : m_directory(directory), m_moduleName(moduleName), m_isExecutable(isExecutable)
{
    try {
        readRecord();
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Error,
                    L"When trying to get version information of the file >" << m_moduleName << L"< an error occurred.");
        throw;
    }
}

VersionInfo::~VersionInfo()
{
    deleteModuleMetaInfo(m_versionBlock);
}

void VersionInfo::readRecord()
{
    try {
        m_versionBlock = m_moduleName.empty() ? getModuleMetaInfo(std::wstring(), std::wstring(), m_isExecutable)
                                              : getModuleMetaInfo(m_directory, m_moduleName, m_isExecutable);
        if (m_versionBlock == nullptr) {
            throw VersionNotAvailableException(m_directory + L"/" + m_moduleName);
        }
        std::wstring prefix;
        setupQuery(m_versionBlock, prefix);
        m_queryPrefix = prefix;
    } catch (...) {
        deleteModuleMetaInfo(m_versionBlock);
        m_versionBlock = nullptr;
        throw;
    }
}

String VersionInfo::getField(const char* name) const
{
    if (m_queryPrefix.empty()) {
        return String();
    }
    const std::string query = m_queryPrefix.getString(true) + name;
    return String(queryMetaDataValue(m_versionBlock, query.c_str()), true);
}

String VersionInfo::getProductName() const
{
    return getField("ProductName");
}
String VersionInfo::getProductVersion() const
{
    return getField("ProductVersion");
}
String VersionInfo::getPrivateBuild() const
{
    return getField("PrivateBuild");
}
String VersionInfo::getSpecialBuild() const
{
    return getField("SpecialBuild");
}
String VersionInfo::getInternalName() const
{
    return getField("InternalName");
}
String VersionInfo::getCompanyName() const
{
    return getField("CompanyName");
}
String VersionInfo::getCopyright() const
{
    return getField("LegalCopyright");
}
String VersionInfo::getDescription() const
{
    return getField("FileDescription");
}
String VersionInfo::getTrademark() const
{
    return getField("LegalTrademarks");
}
String VersionInfo::getVendorVersion() const
{
    return getField("VendorVersion");
}

String VersionInfo::getFullProductVersion() const
{
    const String special = getSpecialBuild();
    return special.empty() ? getProductVersion() : getProductVersion() + L"-" + special;
}

LocalVersionInfo::LocalVersionInfo()
{
    const VersionInfo info;
    m_productName = info.getProductName();
    m_productVersion = info.getProductVersion();
    m_fullProductVersion = info.getFullProductVersion();
    m_companyName = info.getCompanyName();
    m_copyright = info.getCopyright();
    m_trademark = info.getTrademark();
    m_vendorVersion = info.getVendorVersion();
}

LocalVersionInfo& LocalVersionInfo::getInstance()
{
    // Filled once and never destroyed, as every other singleton may ask for it until the end;
    // a failed attempt leaves it empty so that the next call tries again.
    static std::mutex* mutex = new std::mutex();
    static LocalVersionInfo* instance = nullptr;
    std::lock_guard<std::mutex> lock(*mutex);
    if (instance == nullptr) {
        instance = new LocalVersionInfo();
    }
    return *instance;
}

}  // namespace Base
