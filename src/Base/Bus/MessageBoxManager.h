#ifndef BASE_MESSAGEBOXMANAGER_H
#define BASE_MESSAGEBOXMANAGER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"

#include <map>

namespace Base {

class Inbox;
class Outbox;

// The process-wide record of the service bus's box names. It owns the outboxes it creates
// (and leaves those never deleted to the end of the process); inboxes belong to their users.
class MessageBoxManager {
public:
    static MessageBoxManager& getInstance();

    MessageBoxManager(const MessageBoxManager&) = delete;
    MessageBoxManager& operator=(const MessageBoxManager&) = delete;

    void registerInbox(String name, Inbox* inbox);
    void unregisterInbox(String name);
    Outbox* createOutbox(String name);
    void deleteOutbox(String name);
    void deleteOutbox(Outbox* outbox);
    // Null when there is none.
    Outbox* getOutbox(String name);

private:
    MessageBoxManager() = default;
    ~MessageBoxManager() = default;

    std::map<String, Inbox*> m_inboxes;
    std::map<String, Outbox*> m_outboxes;
    Mutex m_registryMutex{true};
};

}  // namespace Base

#endif
