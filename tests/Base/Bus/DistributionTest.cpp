/*
 * Checks how the bus distributes messages, with an outbox made for each test and recording inboxes
 * on the receiving side. transmitMessage calls the matching inboxes on the sender's own thread and
 * returns afterwards, so those tests read the records straight away. enqueueMessage hands the
 * message to a distribution thread, so those tests hold the first delivery with a promise, release
 * it and wait for a count. The bus is reached through one shared handler, which is why the message
 * types carry a prefix of their own in each test.
 */
#include "BusTestSupport.h"

#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Bus/ServiceBusException.h"
#include "Base/Values/VString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using Base::ServiceBusException;
using namespace std::chrono_literals;

class DistributionTest : public ::testing::Test {
protected:
    // Every test registers its types on its own outbox, named after the test.
    void SetUp() override
    {
        m_outbox = std::make_unique<Base::Outbox>(
            Base::String(L"Dist.") +
            Base::String(::testing::UnitTest::GetInstance()->current_test_info()->name(), false));
    }

    Base::Outbox& outbox() { return *m_outbox; }

private:
    std::unique_ptr<Base::Outbox> m_outbox;
};

TEST_F(DistributionTest, WildcardTypesAreRefusedForRegistrationAndTransmission)
{
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { outbox().registerType(L"Dist.*"); }),
              L"Registering wildcard messages (>Dist.*<) is not supported by the service bus");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { outbox().transmitMessage(L"Dist.A*"); }),
              L"Transmitting wildcard messages (>Dist.A*<) is not supported by the service bus");
    // The refused registration left nothing behind to unregister.
    EXPECT_THROW(outbox().unregisterType(L"Dist.*"), ServiceBusException);
}

TEST_F(DistributionTest, UnregisteredTypeReachesNoInbox)
{
    RecordingInbox inbox(L"Dist.Unregistered.In");
    inbox.subscribe(L"*");
    // The inbox holds "*", which matches any type, so its empty record shows that the registration
    // check comes before the delivery.
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { outbox().transmitMessage(L"Dist.Nobody"); }),
              L"Cannot transmit message of unregistered type >Dist.Nobody<");
    EXPECT_TRUE(inbox.getDeliveries().empty());
}

TEST_F(DistributionTest, InboxIsCalledOncePerMatchingTextInTextOrderOnTheSendersThread)
{
    RecordingInbox both(L"Dist.Order.Both");
    both.subscribe(L"Dist.Order.Ping");
    both.subscribe(L"*");
    both.subscribe(L"*");  // a held pair is kept once
    RecordingInbox suffix(L"Dist.Order.Suffix");
    suffix.subscribe(L"Order.Ping");
    RecordingInbox other(L"Dist.Order.Other");
    other.subscribe(L"Dist.Order.Pong");
    outbox().registerType(L"Dist.Order.Ping");

    outbox().transmitMessage(L"Dist.Order.Ping");
    // Three subscribe calls leave two held texts, "*" and "Dist.Order.Ping", and the inbox is
    // called once for each. "*" sorts before "D", which fixes the order of the two records.
    const auto deliveries = both.getDeliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].subscription, L"*");
    EXPECT_EQ(deliveries[1].subscription, L"Dist.Order.Ping");
    EXPECT_EQ(deliveries[0].thread, Base::Thread::currentThread());
    ASSERT_EQ(suffix.getDeliveries().size(), 1u);
    // The receiver is given the text it subscribed with, not the full type of the message.
    EXPECT_EQ(suffix.getDeliveries()[0].subscription, L"Order.Ping");
    EXPECT_TRUE(other.getDeliveries().empty());
}

TEST_F(DistributionTest, ReceiverMayUseTheBusAndANestedTransmissionCompletesFirst)
{
    outbox().registerType(L"Dist.Nested.Outer");
    outbox().registerType(L"Dist.Nested.Inner");
    RecordingInbox log(L"Dist.Nested.Log");
    log.subscribe(L"Dist.Nested.*");
    RecordingInbox late(L"Dist.Nested.Late");
    RecordingInbox relay(L"Dist.Nested.Relay");
    relay.subscribe(L"Dist.Nested.Outer");
    // The inner message does not match the relay's text "Dist.Nested.Outer", so the hook does not
    // call itself again through the nested transmission.
    relay.hook = [&](const Base::String&, const Base::Message&) {
        // Subscribing from another thread must not wait for this delivery to end.
        std::async(std::launch::async, [&] { late.subscribe(L"Dist.Nested.Outer"); }).get();
        outbox().transmitMessage(L"Dist.Nested.Inner");
    };
    // "Dist.Nested.*" sorts before "Dist.Nested.Outer": the log sees the outer message first.
    outbox().transmitMessage(L"Dist.Nested.Outer");
    // The log holds Inner although the outer transmission had not returned when it was sent,
    // because a nested transmission runs to its end inside the hook.
    EXPECT_EQ(log.getTypes(), (std::vector<std::wstring>{L"Dist.Nested.Outer", L"Dist.Nested.Inner"}));
    // Subscribed during the delivery: not part of it.
    EXPECT_TRUE(late.getDeliveries().empty());
    // Without this the second transmission would run the hook again, subscribing the late inbox
    // once more and sending another inner message.
    relay.hook = nullptr;
    outbox().transmitMessage(L"Dist.Nested.Outer");
    EXPECT_EQ(late.getDeliveries().size(), 1u);
}

TEST_F(DistributionTest, ExceptionFromAnInboxEndsTheDelivery)
{
    outbox().registerType(L"Dist.Throw");
    RecordingInbox first(L"Dist.Throw.A");
    first.subscribe(L"Dist.Throw");
    first.hook = [](const Base::String&, const Base::Message&) { throw Base::Exception(L"receiver failed"); };
    RecordingInbox second(L"Dist.Throw.B");
    second.subscribe(L"Dist.Throw");
    // The exception passes through transmitMessage to the sender. The second inbox holds the same
    // text, so its empty record shows that it came after the first and was skipped.
    EXPECT_EQ(thrownMessage([&] { outbox().transmitMessage(L"Dist.Throw"); }), L"receiver failed");
    EXPECT_TRUE(second.getDeliveries().empty());
}

TEST_F(DistributionTest, InboxRemovedDuringADeliveryIsNotCalledAfterwards)
{
    outbox().registerType(L"Dist.Removed");
    auto victim = std::make_unique<RecordingInbox>(L"Dist.Removed.Victim");
    RecordingInbox remover(L"Dist.Removed.Remover");
    // "Dist.Removed" sorts after "*": the remover runs first and destroys the victim.
    remover.subscribe(L"*");
    victim->subscribe(L"Dist.Removed");
    remover.hook = [&](const Base::String&, const Base::Message&) { victim.reset(); };
    outbox().transmitMessage(L"Dist.Removed");  // ASan reports a call into the destroyed inbox
    EXPECT_EQ(remover.getDeliveries().size(), 1u);
    EXPECT_EQ(victim, nullptr);

    // An inbox may withdraw itself from inside its own call without waiting for itself.
    RecordingInbox self(L"Dist.Removed.Self");
    self.subscribe(L"Dist.Removed");
    self.hook = [&](const Base::String&, const Base::Message&) { self.unsubscribe(L"Dist.Removed"); };
    // The remover still holds "*" and goes on receiving, but the victim is gone and its hook has
    // nothing left to do.
    remover.hook = nullptr;
    outbox().transmitMessage(L"Dist.Removed");
    outbox().transmitMessage(L"Dist.Removed");
    // The first transmission is recorded and then withdraws the subscription, so the second one no
    // longer finds this inbox and the count stays at 1.
    EXPECT_EQ(self.getDeliveries().size(), 1u);
}

TEST_F(DistributionTest, RemovalWaitsForACallUnderWayOnAnotherThread)
{
    outbox().registerType(L"Dist.Busy");
    RecordingInbox inbox(L"Dist.Busy.In");
    inbox.subscribe(L"Dist.Busy");
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> callEnded{false};
    // Three threads take part: the sender is held in this hook, the remover waits in unsubscribe,
    // and the test thread decides when the hook may go on. The hook must run just once, since a
    // second set_value on the same promise would throw.
    inbox.hook = [&](const Base::String&, const Base::Message&) {
        entered.set_value();
        released.wait();
        callEnded = true;
    };
    auto sender = std::async(std::launch::async, [&] { outbox().transmitMessage(L"Dist.Busy"); });
    // Unsubscribing before the call has begun would find nothing to wait for, so the remover
    // starts after the hook has reported its entry.
    entered.get_future().wait();

    auto remover = std::async(std::launch::async, [&] {
        inbox.unsubscribe(L"Dist.Busy");
        return callEnded.load();
    });
    // A timeout is the wanted result here: the remover is still held while the hook waits.
    EXPECT_EQ(remover.wait_for(200ms), std::future_status::timeout);
    release.set_value();
    // The flag is set as the hook's last step, so reading true right after unsubscribe shows that
    // the removal outlasted the call.
    EXPECT_TRUE(remover.get());
    sender.get();
}

TEST_F(DistributionTest, QueuedMessagesArriveInOrderOnTheDistributionThread)
{
    outbox().registerType(L"Dist.Queue.1");
    outbox().registerType(L"Dist.Queue.2");
    outbox().registerType(L"Dist.Queue.3");
    // The promise and its future are declared before the inbox and so are destroyed after it. The
    // inbox's destructor may still be waiting for a hook that uses them.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    RecordingInbox inbox(L"Dist.Queue.In");
    inbox.subscribe(L"Dist.Queue.*");
    inbox.hook = [&](const Base::String&, const Base::Message&) { released.wait(); };

    outbox().enqueueMessage(L"Dist.Queue.1");
    outbox().enqueueMessage(L"Dist.Queue.2");
    outbox().enqueueMessage(L"Dist.Queue.3");
    // The first delivery is blocked in the inbox, so enqueueMessage cannot have delivered them.
    release.set_value();
    ASSERT_TRUE(inbox.waitForCount(3));
    const auto deliveries = inbox.getDeliveries();
    EXPECT_EQ(inbox.getTypes(), (std::vector<std::wstring>{L"Dist.Queue.1", L"Dist.Queue.2", L"Dist.Queue.3"}));
    for (const Delivery& delivery : deliveries) {
        EXPECT_NE(delivery.thread, Base::Thread::currentThread());
        // The thread's name was looked up during the call, on the receiving thread itself.
        EXPECT_EQ(delivery.threadName, L"ServiceBus_Xmit");
    }
}

TEST_F(DistributionTest, FailedQueuedDeliveryLeavesLaterMessagesForTheNextEnqueue)
{
    outbox().registerType(L"Dist.Fail.Good");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    RecordingInbox inbox(L"Dist.Fail.In");
    inbox.subscribe(L"Dist.Fail.*");
    // Holding the first message keeps the distribution thread busy until all three are queued.
    // Once released, the shared future stays ready, so later messages of this type pass without
    // waiting.
    inbox.hook = [&](const Base::String&, const Base::Message& message) {
        if (message.getType() == L"Dist.Fail.Good") {
            released.wait();
        }
    };

    outbox().enqueueMessage(L"Dist.Fail.Good");
    outbox().enqueueMessage(L"Dist.Fail.Unregistered");  // accepted here, refused on the thread
    outbox().enqueueMessage(Base::Message(L"Dist.Fail.Good", L"n", new Base::VString(L"behind")));
    release.set_value();
    ASSERT_TRUE(inbox.waitForCount(1));
    // The message behind the failed one stays queued until something else is queued.
    EXPECT_FALSE(inbox.waitForCount(2, 300ms));

    // This enqueue sets the distribution going again: the message left behind is delivered first
    // and the new one after it, which brings the count from 1 to 3.
    outbox().enqueueMessage(L"Dist.Fail.Good");
    ASSERT_TRUE(inbox.waitForCount(3));
    EXPECT_EQ(inbox.getTypes(), (std::vector<std::wstring>{L"Dist.Fail.Good", L"Dist.Fail.Good", L"Dist.Fail.Good"}));
}

}  // namespace
