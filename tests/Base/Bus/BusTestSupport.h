/*
 * Supplies the inbox that the bus tests subscribe, which stores a record for every call it
 * receives and lets a test read the records or wait for them. The call may come on the sender's
 * thread or on the distribution thread, so one mutex guards the list and a condition variable
 * announces additions. A test can set the hook to block, throw or use the bus from inside a
 * delivery.
 */
#ifndef TESTS_BASE_BUS_BUSTESTSUPPORT_H
#define TESTS_BASE_BUS_BUSTESTSUPPORT_H

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Bus/MessageHandler.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"
#include "Support/ThrownMessage.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One delivery as an inbox saw it.
struct Delivery {
    Base::String subscription;
    Base::String type;
    Base::String threadName;
    uint64_t thread;
};

// An inbox that records what it receives and optionally runs a hook inside receiveMessage.
class RecordingInbox : public Base::Inbox {
public:
    explicit RecordingInbox(const Base::String& name) : Base::Inbox(name) { }
    // A call still running on the distribution thread must end before the members go.
    ~RecordingInbox() override { Base::MessageHandler::getInstance().unsubscribeAll(this); }

    void receiveMessage(Base::String subscription, const Base::Message& message) override
    {
        const uint64_t self = Base::Thread::currentThread();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deliveries.push_back(
                Delivery{subscription, message.getType(), Base::ThreadPool::getInstance().getThreadName(self), self});
        }
        m_changed.notify_all();
        // The record is stored and the mutex released before the hook runs. A test can therefore
        // see a delivery whose hook still blocks, and the hook may call getDeliveries without
        // deadlock.
        if (hook) {
            hook(subscription, message);
        }
    }

    std::vector<Delivery> getDeliveries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_deliveries;
    }

    std::vector<std::wstring> getTypes()
    {
        std::vector<std::wstring> types;
        for (const Delivery& delivery : getDeliveries()) {
            types.push_back(delivery.type);
        }
        return types;
    }

    bool waitForCount(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A count that was already reached returns true at once, and false means the limit passed
        // first.
        return m_changed.wait_for(lock, limit, [&] { return m_deliveries.size() >= count; });
    }

    std::function<void(const Base::String&, const Base::Message&)> hook;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Delivery> m_deliveries;
};

#endif
