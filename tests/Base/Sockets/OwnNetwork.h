#ifndef TESTS_BASE_SOCKETS_OWNNETWORK_H
#define TESTS_BASE_SOCKETS_OWNNETWORK_H

#include <functional>
#include <string>

// Datagrams to a multicast group or a broadcast address reach this machine's own sockets only
// where an interface carries them. The tests never send them to a real network: they use the
// loopback interface when it carries multicast, or else a network namespace of their own (root
// only), in which the loopback interface is switched to multicast and a tap interface with a
// broadcast address of its own is added.

namespace OwnNetwork {

// Whether the loopback interface of this process' network is up and flagged for multicast, so
// that a group joined "on all interfaces" is joined on it too.
bool loopbackCarriesMulticast();

// Runs the body on a thread of its own in a new network namespace that holds only the loopback
// interface (up, with multicast) and the tap interface TapName with address TapAddress/24 and
// broadcast address TapBroadcast. Returns false, with the reason, when no such network can be
// made here; the body does not run then.
bool run(const std::function<void()>& body, std::string& reason);

constexpr const char* TapName = "kestrelle0";
constexpr const char* TapAddress = "10.201.0.1";
constexpr const char* TapBroadcast = "10.201.0.255";

}  // namespace OwnNetwork

#endif
