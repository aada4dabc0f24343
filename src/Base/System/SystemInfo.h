#ifndef BASE_SYSTEMINFO_H
#define BASE_SYSTEMINFO_H

#include "Base/Core/String.h"

#include <cstdint>
#include <vector>

namespace Base {

// The hardware addresses of the wired network adapters.
class MacAddress {
public:
    // Appends six address bytes per adapter; returns the number of adapters.
    uint32_t getMACaddresses(std::vector<uint32_t>& addresses);
};

// What the system-information dialog shows of the machine.
class SystemInfo {
public:
    // Sets the operating-system text and appends the adapters' address bytes (each call
    // appends again).
    void fill();
    String getOsVersion() const { return m_osVersion; }
    std::vector<uint32_t> getAllMACaddresses() const { return m_addressBytes; }
    // The first adapter's six bytes; fewer (or none) while fewer are held.
    std::vector<uint32_t> getFirstMACaddress() const;
    uint32_t getAdapterCount() const { return m_adapterCount; }

private:
    std::vector<uint32_t> m_addressBytes;
    uint32_t m_adapterCount = 0;
    String m_osVersion = L"---";
};

}  // namespace Base

#endif
