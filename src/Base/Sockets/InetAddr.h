#ifndef BASE_INETADDR_H
#define BASE_INETADDR_H

#include "Base/Core/String.h"

#include <cstdint>
#include <memory>
#include <string>

class ACE_INET_Addr;

namespace Base {

// An internet address built from a port and a host name or dotted address.
class InetAddr {
public:
    InetAddr(uint32_t port, const String& host);
    ~InetAddr();

    InetAddr(const InetAddr&) = delete;
    InetAddr& operator=(const InetAddr&) = delete;

    std::string getHostAddr() const;
    std::string getHostName() const;

private:
    std::unique_ptr<ACE_INET_Addr> m_address;
};

// The computer's name. Throws Base::Exception "Hostname cannot be detected.".
String getHostname();
void initACE();

}  // namespace Base

#endif
