#include "OwnNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

namespace OwnNetwork {

namespace {

std::string failure(const std::string& step)
{
    return step + ": " + std::strerror(errno);
}

// A datagram socket closed at the end of the scope, through which interfaces are configured.
class ControlSocket {
public:
    ControlSocket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) { }
    ~ControlSocket()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    ControlSocket(const ControlSocket&) = delete;
    ControlSocket& operator=(const ControlSocket&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

ifreq request(const char* interfaceName)
{
    ifreq entry{};
    std::strncpy(entry.ifr_name, interfaceName, IFNAMSIZ - 1);
    return entry;
}

bool setAddress(int fd, const char* interfaceName, unsigned long command, const char* address)
{
    ifreq entry = request(interfaceName);
    sockaddr_in value{};
    value.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &value.sin_addr);
    std::memcpy(&entry.ifr_addr, &value, sizeof value);
    return ::ioctl(fd, command, &entry) == 0;
}

bool addFlags(int fd, const char* interfaceName, short flags)
{
    ifreq entry = request(interfaceName);
    if (::ioctl(fd, SIOCGIFFLAGS, &entry) != 0) {
        return false;
    }
    entry.ifr_flags = static_cast<short>(entry.ifr_flags | flags);
    return ::ioctl(fd, SIOCSIFFLAGS, &entry) == 0;
}

// Makes the calling thread's own network. The tap interface lives while `tap` stays open.
bool prepare(int& tap, std::string& reason)
{
    if (::unshare(CLONE_NEWNET) != 0) {
        reason = failure("a network namespace of its own cannot be made (unshare)");
        return false;
    }
    ControlSocket control;
    if (control.get() < 0 || !addFlags(control.get(), "lo", IFF_UP | IFF_MULTICAST)) {
        reason = failure("the loopback interface of the own network cannot be switched on");
        return false;
    }
    tap = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (tap < 0) {
        reason = failure("no tap interface can be made (/dev/net/tun)");
        return false;
    }
    ifreq entry = request(TapName);
    entry.ifr_flags = IFF_TAP | IFF_NO_PI;
    if (::ioctl(tap, TUNSETIFF, &entry) != 0 || !setAddress(control.get(), TapName, SIOCSIFADDR, TapAddress) ||
        !setAddress(control.get(), TapName, SIOCSIFNETMASK, "255.255.255.0") ||
        !setAddress(control.get(), TapName, SIOCSIFBRDADDR, TapBroadcast) ||
        !addFlags(control.get(), TapName, IFF_UP)) {
        reason = failure("the tap interface of the own network cannot be set up");
        return false;
    }
    return true;
}

}  // namespace

bool loopbackCarriesMulticast()
{
    ControlSocket control;
    ifreq entry = request("lo");
    if (control.get() < 0 || ::ioctl(control.get(), SIOCGIFFLAGS, &entry) != 0) {
        return false;
    }
    return (entry.ifr_flags & IFF_UP) != 0 && (entry.ifr_flags & IFF_MULTICAST) != 0;
}

bool run(const std::function<void()>& body, std::string& reason)
{
    bool prepared = false;
    std::exception_ptr thrown;
    // Only this thread moves to the new network; the thread and its network end together.
    std::thread thread([&] {
        int tap = -1;
        prepared = prepare(tap, reason);
        if (prepared) {
            try {
                body();
            } catch (...) {
                thrown = std::current_exception();
            }
        }
        if (tap >= 0) {
            ::close(tap);
        }
    });
    thread.join();
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return prepared;
}

}  // namespace OwnNetwork
