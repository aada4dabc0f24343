#ifndef BASE_INBOX_H
#define BASE_INBOX_H

#include "Base/Core/String.h"

namespace Base {

class Message;

// A receiver of service-bus messages. A receiver derives from it, subscribes to message types
// or patterns with "*", and is called with every matching message on the sending thread (or
// on the bus's distribution thread for queued messages).
//
// Once unsubscribe or the destructor has returned, the inbox is no longer called under the
// removed subscriptions, and no call on another thread is still running. A derived receiver
// that must not be called while its own members are being destroyed unsubscribes in its own
// destructor.
class Inbox {
public:
    explicit Inbox(String name);
    virtual ~Inbox();

    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;

    // `subscription` is the text under which the message matched.
    virtual void receiveMessage(String subscription, const Message& message) = 0;

    void subscribe(String type);
    void unsubscribe(String type);
    String getName() const { return m_name; }

private:
    String m_name;
    int m_subscriptionCount = 0;
};

}  // namespace Base

#endif
