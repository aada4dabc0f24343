#ifndef BASE_MESSAGEHANDLER_H
#define BASE_MESSAGEHANDLER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/Runnable.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <vector>

namespace Base {

class Inbox;
class Message;
class Outbox;
class ThreadPoolThreadWrapper;

// The distribution of the service bus: which inbox subscribed to which types, which outbox
// registered which types, and the delivery of messages. Only the boxes call it.
//
// A subscription text matches a type when their dot-separated words agree, compared from the
// last word backwards until either side runs out of words; a word "*" skips to the words at
// the same positions counted from the start of the type. So "*" matches every type, "A.*.D"
// matches "A.D" and "A.B.C.D", and "B.C" matches "A.B.C".
class MessageHandler : public Runnable {
public:
    static MessageHandler& getInstance();

    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    void subscribe(String text, Inbox* inbox);
    // Returns once no other thread is still calling the inbox under that text.
    void unsubscribe(String text, Inbox* inbox);
    // Returns once no other thread is still calling the inbox.
    void unsubscribeAll(Inbox* inbox);
    void registerType(String type, Outbox* outbox);
    void unregisterType(String type, Outbox* outbox);
    void unregisterAll(Outbox* outbox);

    // Delivers on the calling thread; no lock of the bus is held while an inbox runs.
    void transmitMessage(const Message& message);
    // Queues a copy for the distribution thread "ServiceBus_Xmit".
    void enqueueMessage(const Message& message);

    // The distribution thread's body.
    void run() override;

    static bool matches(const String& text, const String& type);

protected:
    void findSubscribers(String type, std::vector<Inbox*>& inboxes, std::vector<String>& texts);

private:
    struct ActiveCall {
        Inbox* inbox;
        String text;
        uint64_t thread;
    };

    MessageHandler() = default;
    ~MessageHandler() override;

    // Marks the call as running unless the subscription has been removed meanwhile.
    bool beginCall(Inbox* inbox, const String& text, std::list<ActiveCall>::iterator& call);
    void endCall(std::list<ActiveCall>::iterator call);
    // Waits for the inbox's calls on other threads: all of them, or those under one text.
    void waitForCalls(Inbox* inbox, const String* text);

    std::multimap<String, Inbox*> m_subscriptions;
    std::multimap<String, Outbox*> m_registrations;
    std::deque<Message*> m_messageQueue;
    Mutex m_subscriptionMutex{true};
    Mutex m_queueMutex{true};
    bool m_distributing = false;
    ThreadPoolThreadWrapper* m_distributionThread = nullptr;

    // Calls into inboxes under way; taken inside m_subscriptionMutex, never the other way.
    std::mutex m_callMutex;
    std::condition_variable m_callEnded;
    std::list<ActiveCall> m_activeCalls;
};

}  // namespace Base

#endif
