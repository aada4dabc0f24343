#include "Platform/System/SystemServices.h"

#include "Platform/Conversion/NativeText.h"

#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <locale.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool isWireless(const char* name)
{
    const std::string path = std::string("/sys/class/net/") + name + "/wireless";
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::wstring getConfigurationStringValue(std::wstring, bool* found)
{
    if (found != nullptr) {
        *found = false;
    }
    return std::wstring();
}

int32_t getConfigurationNumericalValue(std::wstring, bool* found)
{
    if (found != nullptr) {
        *found = false;
    }
    return 0;
}

int* findEthernetInterfaces(int& count)
{
    count = 0;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return nullptr;
    }
    std::vector<int> bytes;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || entry->ifa_name == nullptr) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6 || isWireless(entry->ifa_name)) {
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            bytes.push_back(link->sll_addr[i]);
        }
        ++count;
    }
    ::freeifaddrs(list);
    int* result = new int[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), result);
    return result;
}

unsigned long readWriteSerialData(SerialCommunicationType, unsigned port, char*, unsigned long)
{
    if (port >= 10) {
        throw std::runtime_error("Serial communication: COM port number must be smaller than 10! ");
    }
    throw std::runtime_error("Serial communication: COM " + std::to_string(port) + " does not exist! ");
}

std::wstring formatMessage(int code)
{
    // The English texts, whatever locale the program runs in.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const char* text = classic != static_cast<locale_t>(0) ? ::strerror_l(code, classic) : nullptr;
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0) {
        return std::wstring();
    }
    return PlatformText::fromUtf8(text);
}
