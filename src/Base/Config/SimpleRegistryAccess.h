#ifndef BASE_SIMPLEREGISTRYACCESS_H
#define BASE_SIMPLEREGISTRYACCESS_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {

class Registry;

// Reads single values of the product's version key in the registry.
class SimpleRegistryAccess {
public:
    // Empty texts stand for the running program's product, version and company.
    SimpleRegistryAccess(String productName, String version, String companyName);
    ~SimpleRegistryAccess();

    SimpleRegistryAccess(const SimpleRegistryAccess&) = delete;
    SimpleRegistryAccess& operator=(const SimpleRegistryAccess&) = delete;

    String getInstallationPath() const;
    // A value below the local machine's version key; a number comes back as its decimal text.
    String getQuorvexRegistryValue(String path, String valueName) const;
    // A value below the local machine's "Software" key; empty text when a key of the path is missing.
    String getLocalSoftwareRegistryValue(String path, String valueName) const;

private:
    // The current user's value, else the local machine's, which is then copied to the current user.
    String getAndCopyStringValue(const String& key) const;

    std::unique_ptr<Registry> m_registry;
    String m_version;
};

}  // namespace Base

#endif
