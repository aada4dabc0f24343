#include "Base/Sockets/InetAddr.h"

#include "Base/Core/Exception.h"

#include <ace/INET_Addr.h>
#include <ace/Init_ACE.h>

#include <unistd.h>

namespace Base {

InetAddr::InetAddr(uint32_t port, const String& host)
    : m_address(std::make_unique<ACE_INET_Addr>(static_cast<u_short>(port), host.getString(true).c_str(), AF_UNSPEC))
{
}

InetAddr::~InetAddr() = default;

std::string InetAddr::getHostAddr() const
{
    const char* text = m_address->get_host_addr();
    return text ? text : "";
}

std::string InetAddr::getHostName() const
{
    char name[1025] = "";
    if (m_address->get_host_name(name, sizeof name) == -1) {
        return std::string();
    }
    return name;
}

String getHostname()
{
    char name[1024] = "";
    if (::gethostname(name, sizeof name - 1) != 0) {
        throw Exception(L"Hostname cannot be detected.");
    }
    return String(name, false);
}

void initACE()
{
    ACE::init();
}

}  // namespace Base
