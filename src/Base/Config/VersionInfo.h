#ifndef BASE_VERSIONINFO_H
#define BASE_VERSIONINFO_H

#include "Base/Core/Exception.h"

namespace Base {

class VersionNotAvailableException : public Exception {
public:
    explicit VersionNotAvailableException(const String& path);
};

// The version record of the running program or of a named program or library file.
class VersionInfo {
public:
    // The running program.
    VersionInfo();
    // directory/moduleName with ".exe" (program) or ".dll" (library), mapped to this platform's
    // file names by the platform layer; without a directory found by the usual search rules.
    VersionInfo(const String& directory, const String& moduleName, bool isExecutable);
    ~VersionInfo();

    VersionInfo(const VersionInfo&) = delete;
    VersionInfo& operator=(const VersionInfo&) = delete;

    String getProductName() const;
    String getProductVersion() const;
    String getPrivateBuild() const;
    String getSpecialBuild() const;
    String getInternalName() const;
    String getCompanyName() const;
    String getCopyright() const;
    String getDescription() const;
    String getTrademark() const;
    String getVendorVersion() const;
    // The product version, then "-" and the special build when there is one.
    String getFullProductVersion() const;

private:
    void readRecord();
    String getField(const char* name) const;

    unsigned char* m_versionBlock = nullptr;
    String m_queryPrefix;
    String m_directory;
    String m_moduleName;
    bool m_isExecutable;
};

// The running program's version fields, read once per process.
class LocalVersionInfo {
public:
    // Throws VersionNotAvailableException when the program has no version record; the next
    // call tries again.
    static LocalVersionInfo& getInstance();

    String getProductName() const { return m_productName; }
    String getProductVersion() const { return m_productVersion; }
    String getFullProductVersion() const { return m_fullProductVersion; }
    String getCompanyName() const { return m_companyName; }
    String getCopyright() const { return m_copyright; }
    String getTrademark() const { return m_trademark; }
    String getVendorVersion() const { return m_vendorVersion; }

    LocalVersionInfo(const LocalVersionInfo&) = delete;
    LocalVersionInfo& operator=(const LocalVersionInfo&) = delete;

private:
    LocalVersionInfo();

    String m_productName;
    String m_productVersion;
    String m_fullProductVersion;
    String m_companyName;
    String m_copyright;
    String m_trademark;
    String m_vendorVersion;
};

}  // namespace Base

#endif
