#include "Base/System/SystemInfo.h"

#include "Platform/System/Process.h"
#include "Platform/System/SystemServices.h"

#include <algorithm>
#include <memory>

namespace Base {

uint32_t MacAddress::getMACaddresses(std::vector<uint32_t>& addresses)
{
    int count = 0;
    std::unique_ptr<int[]> bytes(findEthernetInterfaces(count));
    if (count <= 0 || !bytes) {
        return 0;
    }
    for (int i = 0; i < count * 6; ++i) {
        addresses.push_back(static_cast<uint32_t>(bytes[i]));
    }
    return static_cast<uint32_t>(count);
}

void SystemInfo::fill()
{
    m_osVersion = String(getOSName() + L" " + getOSVersionIdent());
    m_adapterCount = MacAddress().getMACaddresses(m_addressBytes);
}

std::vector<uint32_t> SystemInfo::getFirstMACaddress() const
{
    const size_t count = std::min<size_t>(6, m_addressBytes.size());
    return std::vector<uint32_t>(m_addressBytes.begin(), m_addressBytes.begin() + count);
}

}  // namespace Base
