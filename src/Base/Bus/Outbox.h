#ifndef BASE_OUTBOX_H
#define BASE_OUTBOX_H

#include "Base/Core/String.h"

namespace Base {

class Message;
class Value;

// A sender on the service bus. It announces the types it sends; a transmission is refused
// when no outbox at all has registered the message's type. Outboxes are normally made and
// owned by the MessageBoxManager.
class Outbox {
public:
    explicit Outbox(String name);
    ~Outbox();

    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void registerType(String type);
    void unregisterType(String type);

    // Delivers to every matching inbox on the calling thread before returning.
    void transmitMessage(const Message& message);
    void transmitMessage(String type);
    // The value becomes the message's and is deleted with it.
    void transmitMessage(String type, String name, Value* value);
    void transmitMessage(String type, String name, const Value& value);

    // Queues a copy for delivery on the bus's distribution thread and returns at once.
    void enqueueMessage(const Message& message);
    void enqueueMessage(String type);
    void enqueueMessage(String type, String name, Value* value);
    void enqueueMessage(String type, String name, const Value& value);

    String getName() const { return m_name; }

private:
    String m_name;
    int m_registrationCount = 0;
};

}  // namespace Base

#endif
