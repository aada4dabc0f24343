#ifndef MAIN_CENTRAL_DISTRIBUTOR_H
#define MAIN_CENTRAL_DISTRIBUTOR_H

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"

#include <map>

namespace Main {

// A service-bus inbox that hands each subscribed message type to a member function of one listener,
// on the sending thread; other types are ignored.
template <class Listener> class Distributor : public Base::Inbox {
public:
    using Callback = void (Listener::*)(const Base::String& type, const Base::Message& message);

    explicit Distributor(Base::String name) : Base::Inbox(std::move(name)) { }
    ~Distributor() override
    {
        for (const auto& entry : callbacks) {
            unsubscribe(entry.first);
        }
    }

    void subscribe(const Base::String& type, Listener* newListener, Callback callback)
    {
        callbacks[type] = callback;
        listener = newListener;
        Base::Inbox::subscribe(type);
    }

    void receiveMessage(Base::String subscription, const Base::Message& message) override
    {
        const auto found = callbacks.find(subscription);
        if (found != callbacks.end() && listener != nullptr) {
            (listener->*(found->second))(subscription, message);
        }
    }

private:
    std::map<Base::String, Callback> callbacks;
    Listener* listener = nullptr;
};

}  // namespace Main

#endif
