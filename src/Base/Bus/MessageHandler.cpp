#include "Base/Bus/MessageHandler.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Bus/Outbox.h"
#include "Base/Bus/ServiceBusException.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/ThreadPoolThread.h"

#include <memory>
#include <utility>

namespace Base {

namespace {

const wchar_t* const DistributionThreadName = L"ServiceBus_Xmit";

[[noreturn]] void failHandling(const String& text)
{
    BASE_ERRLOG(getPackageName(), Error, text);
    throw ServiceBusException(text);
}

void reportHandling(const String& text)
{
    BASE_ERRLOG(getPackageName(), Info, text);
}

bool isWildcard(const String& type)
{
    return type.find(L'*') != String::npos;
}

template <class Map, class Box> typename Map::iterator findPair(Map& map, const String& key, Box* box)
{
    auto range = map.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == box) {
            return it;
        }
    }
    return map.end();
}

}  // namespace

MessageHandler& MessageHandler::getInstance()
{
    static MessageHandler instance;
    return instance;
}

MessageHandler::~MessageHandler()
{
    ThreadPoolThreadWrapper* thread = nullptr;
    {
        MutexWrapper lock(m_queueMutex);
        for (Message* message : m_messageQueue) {
            delete message;
        }
        m_messageQueue.clear();
        thread = m_distributionThread;
        m_distributionThread = nullptr;
    }
    if (thread) {
        // A distribution still under way must not run on a destroyed handler; with the queue
        // emptied it ends after its current message.
        if (thread->getThreadID() != Thread::currentThread()) {
            thread->wait();
        }
        delete thread;
    }
}

void MessageHandler::subscribe(String text, Inbox* inbox)
{
    MutexWrapper lock(m_subscriptionMutex);
    if (findPair(m_subscriptions, text, inbox) == m_subscriptions.end()) {
        m_subscriptions.emplace(text, inbox);
        reportHandling(String(L"Inbox >") + inbox->getName() + L"< has subscribed to message type >" + text + L"<");
    }
}

void MessageHandler::unsubscribe(String text, Inbox* inbox)
{
    {
        MutexWrapper lock(m_subscriptionMutex);
        const auto found = findPair(m_subscriptions, text, inbox);
        if (found == m_subscriptions.end()) {
            failHandling(String(L"Inbox >") + (inbox ? inbox->getName() : String()) +
                         L"< has not been subscribed to message type >" + text + L"<, cannot unsubscribe");
        }
        m_subscriptions.erase(found);
        reportHandling(String(L"Inbox >") + inbox->getName() + L"< has unsubscribed message type >" + text + L"<");
    }
    waitForCalls(inbox, &text);
}

void MessageHandler::unsubscribeAll(Inbox* inbox)
{
    {
        MutexWrapper lock(m_subscriptionMutex);
        for (auto it = m_subscriptions.begin(); it != m_subscriptions.end();) {
            it = it->second == inbox ? m_subscriptions.erase(it) : std::next(it);
        }
        reportHandling(String(L"Inbox >") + inbox->getName() + L"< has unsubscribed all message types");
    }
    waitForCalls(inbox, nullptr);
}

void MessageHandler::registerType(String type, Outbox* outbox)
{
    MutexWrapper lock(m_subscriptionMutex);
    if (isWildcard(type)) {
        failHandling(String(L"Registering wildcard messages (>") + type + L"<) is not supported by the service bus");
    }
    if (findPair(m_registrations, type, outbox) == m_registrations.end()) {
        m_registrations.emplace(type, outbox);
        reportHandling(String(L"Outbox >") + outbox->getName() + L"< has added message type >" + type + L"<");
    }
}

void MessageHandler::unregisterType(String type, Outbox* outbox)
{
    MutexWrapper lock(m_subscriptionMutex);
    const auto found = findPair(m_registrations, type, outbox);
    if (found == m_registrations.end()) {
        failHandling(String(L"Outbox >") + (outbox ? outbox->getName() : String()) +
                     L"< has not registered message type >" + type + L"<, cannot unregister");
    }
    m_registrations.erase(found);
    reportHandling(String(L"Outbox >") + outbox->getName() + L"< has unregistered message type >" + type + L"<");
}

void MessageHandler::unregisterAll(Outbox* outbox)
{
    MutexWrapper lock(m_subscriptionMutex);
    for (auto it = m_registrations.begin(); it != m_registrations.end();) {
        it = it->second == outbox ? m_registrations.erase(it) : std::next(it);
    }
    reportHandling(String(L"Outbox >") + outbox->getName() + L"< has unregistered all message types");
}

bool MessageHandler::matches(const String& text, const String& type)
{
    const std::vector<String> typeWords = type.tokenize(L'.', false);
    const std::vector<String> textWords = text.tokenize(L'.', false);
    const long typeCount = static_cast<long>(typeWords.size());
    long p = static_cast<long>(textWords.size()) - 1;
    long t = typeCount - 1;
    while (p >= 0 && t >= 0) {
        if (textWords[p] != L"*") {
            if (textWords[p] != typeWords[t]) {
                return false;
            }
            --p;
            --t;
        } else {
            --p;
            // The words in front of a "*" are compared with the type's words at the same
            // positions counted from its start.
            if (p >= typeCount) {
                return false;
            }
            t = p;
        }
    }
    return true;
}

void MessageHandler::findSubscribers(String type, std::vector<Inbox*>& inboxes, std::vector<String>& texts)
{
    MutexWrapper lock(m_subscriptionMutex);
    for (const auto& entry : m_subscriptions) {
        if (matches(entry.first, type)) {
            inboxes.push_back(entry.second);
            texts.push_back(entry.first);
        }
    }
}

bool MessageHandler::beginCall(Inbox* inbox, const String& text, std::list<ActiveCall>::iterator& call)
{
    MutexWrapper lock(m_subscriptionMutex);
    if (findPair(m_subscriptions, text, inbox) == m_subscriptions.end()) {
        return false;
    }
    std::lock_guard<std::mutex> calls(m_callMutex);
    call = m_activeCalls.insert(m_activeCalls.end(), ActiveCall{inbox, text, Thread::currentThread()});
    return true;
}

void MessageHandler::endCall(std::list<ActiveCall>::iterator call)
{
    {
        std::lock_guard<std::mutex> calls(m_callMutex);
        m_activeCalls.erase(call);
    }
    m_callEnded.notify_all();
}

void MessageHandler::waitForCalls(Inbox* inbox, const String* text)
{
    const uint64_t self = Thread::currentThread();
    std::unique_lock<std::mutex> calls(m_callMutex);
    // Calls on this thread are further up its own stack (an inbox removing itself from inside
    // receiveMessage): waiting for them could never end.
    m_callEnded.wait(calls, [&] {
        for (const ActiveCall& call : m_activeCalls) {
            if (call.inbox == inbox && call.thread != self && (text == nullptr || call.text == *text)) {
                return false;
            }
        }
        return true;
    });
}

void MessageHandler::transmitMessage(const Message& message)
{
    const String type = message.getType();
    bool registered = false;
    {
        MutexWrapper lock(m_subscriptionMutex);
        registered = m_registrations.count(type) != 0;
    }
    if (isWildcard(type)) {
        failHandling(String(L"Transmitting wildcard messages (>") + type + L"<) is not supported by the service bus");
    }
    if (!registered) {
        failHandling(String(L"Cannot transmit message of unregistered type >") + type + L"<");
    }
    reportHandling(String(L"Distributing message type >") + type + L"< to subscribers");

    std::vector<Inbox*> inboxes;
    std::vector<String> texts;
    findSubscribers(type, inboxes, texts);
    for (size_t i = 0; i < inboxes.size(); ++i) {
        // An inbox removed since the list was made may already be gone: it is skipped, and not
        // touched before its call is recorded (its removal waits for that call).
        std::list<ActiveCall>::iterator call;
        if (!beginCall(inboxes[i], texts[i], call)) {
            continue;
        }
        struct CallEnd {
            MessageHandler& handler;
            std::list<ActiveCall>::iterator call;
            ~CallEnd() { handler.endCall(call); }
        } callEnd{*this, call};
        reportHandling(String(L"Transferring message >") + type + L"< to subscriber >" + inboxes[i]->getName() +
                       L"< (subscription >" + texts[i] + L"<)");
        inboxes[i]->receiveMessage(texts[i], message);
    }
    reportHandling(String(L"Message type >") + type + L"< distribution done");
}

void MessageHandler::enqueueMessage(const Message& message)
{
    auto copy = std::make_unique<Message>(message);
    MutexWrapper lock(m_queueMutex);
    const String type = copy->getType();
    m_messageQueue.push_back(copy.get());
    copy.release();
    reportHandling(String(L"Message >") + type + L"< queued for distribution");
    if (!m_distributing) {
        reportHandling(L"Service bus is launching distribution thread ...");
        // run() first takes m_queueMutex, held here until the pool has named the thread.
        ThreadPoolThreadWrapper* thread = ThreadPool::getInstance().getThread(0, DistributionThreadName, this, true);
        if (thread) {
            delete m_distributionThread;
            m_distributionThread = thread;
            m_distributing = true;
        }
    }
}

void MessageHandler::run()
{
    MutexLocker lock(m_queueMutex);
    reportHandling(L"Service bus distribution thread running");
    while (!m_messageQueue.empty()) {
        std::unique_ptr<Message> message(m_messageQueue.front());
        m_messageQueue.pop_front();
        lock.unlock();
        try {
            transmitMessage(*message);
        } catch (...) {
            message.reset();
            // Messages behind the failed one wait for the thread the next enqueue launches.
            lock.lock();
            m_distributing = false;
            throw;
        }
        message.reset();
        lock.lock();
    }
    m_distributing = false;
}

}  // namespace Base
