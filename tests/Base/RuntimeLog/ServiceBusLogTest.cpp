/*
 * Drives outboxes and inboxes of the service bus through registration, subscription, direct
 * transmission and queued distribution, and checks the exact error-log lines each action leaves.
 * Direct calls are checked in the calling thread, where a failure is both thrown and logged.
 * Queued messages are handled on another thread, so that test polls the log until the awaited line
 * appears before it compares. The registry is reached through process-wide instances, so names are
 * distinct per test and registrations are withdrawn at the end.
 */
#include "RuntimeLogTexts.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/MessageHandler.h"
#include "Base/Bus/Outbox.h"
#include "Base/Bus/ServiceBusException.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using LogTexts::errloggedWithoutHeartbeat;
using RuntimeLog::contains;
using RuntimeLog::errlogged;

// Counts deliveries and ignores their content, so a test can tell that a message really arrived
// and was not merely reported as transferred.
class CountingInbox : public Base::Inbox {
public:
    explicit CountingInbox(const Base::String& name) : Base::Inbox(name) { }
    // Withdraws whatever subscriptions are left, so a test that stops early at a failed assertion
    // does not leave the bus with subscriptions of a destroyed inbox.
    ~CountingInbox() override { Base::MessageHandler::getInstance().unsubscribeAll(this); }
    void receiveMessage(Base::String, const Base::Message&) override { ++received; }
    // Atomic because a queued message is delivered on a distribution thread while the test's own
    // thread reads the count.
    std::atomic<int> received{0};
};

// Every report of the registry and the distribution is an Info line of the error log, every
// failure an Error line with the text that is thrown.
TEST(ServiceBusLogTest, ReportsAndFailuresOfRegistryAndDistribution)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Info);
    Base::MessageBoxManager& boxes = Base::MessageBoxManager::getInstance();
    Base::MessageHandler& handler = Base::MessageHandler::getInstance();
    // Stays null until the first step assigns it. The later steps capture the variable by
    // reference and therefore see the outbox created there.
    Base::Outbox* outbox = nullptr;
    CountingInbox inbox(L"RL.In");
    CountingInbox twin(L"RL.Twin");
    // Two inboxes may carry the same name as long as neither is registered. Constructing them logs
    // nothing; the clash shows only when the second one subscribes while the first is registered.
    CountingInbox twinToo(L"RL.Twin");

    // The steps form one scenario and depend on their order: each relies on the registrations left
    // by those before it. For example, dropping the only subscription of RL.In also unregisters
    // the inbox, yet the following unsubscribeAll still reports. Likewise RL.Twin is registered by
    // its first subscription, which makes the second inbox of that name fail. Moving or removing a
    // step changes the lines expected from others.
    const struct {
        std::function<void()> operation;
        bool fails;
        // The exact lines the step adds, in order; empty when it must stay silent. A failing step
        // needs at least one entry, because the expected exception text is taken from the last.
        std::vector<std::string> logged;
    } steps[] = {
        {[&] { outbox = boxes.createOutbox(L"RL.Out"); }, false, {"Info: Outbox >RL.Out< has been created"}},
        {[&] { boxes.createOutbox(L"RL.Out"); },
         true,
         {"Error: Service bus name clash: The message outbox >RL.Out< has already been created"}},
        {[&] { outbox->registerType(L"RL.Ping"); }, false, {"Info: Outbox >RL.Out< has added message type >RL.Ping<"}},
        // A held pair is left alone without a report.
        {[&] { outbox->registerType(L"RL.Ping"); }, false, {}},
        {[&] { outbox->registerType(L"RL.*"); },
         true,
         {"Error: Registering wildcard messages (>RL.*<) is not supported by the service bus"}},
        {[&] { inbox.subscribe(L"RL.*"); },
         false,
         {"Info: Inbox >RL.In< has been registered", "Info: Inbox >RL.In< has subscribed to message type >RL.*<"}},
        {[&] { outbox->transmitMessage(L"RL.Ping"); },
         false,
         {"Info: Distributing message type >RL.Ping< to subscribers",
          "Info: Transferring message >RL.Ping< to subscriber >RL.In< (subscription >RL.*<)",
          "Info: Message type >RL.Ping< distribution done"}},
        {[&] { outbox->transmitMessage(L"RL.Nobody"); },
         true,
         {"Error: Cannot transmit message of unregistered type >RL.Nobody<"}},
        {[&] { outbox->transmitMessage(L"RL.P*"); },
         true,
         {"Error: Transmitting wildcard messages (>RL.P*<) is not supported by the service bus"}},
        {[&] { inbox.unsubscribe(L"RL.Other"); },
         true,
         {"Error: Inbox >RL.In< has not been subscribed to message type >RL.Other<, cannot unsubscribe"}},
        {[&] { inbox.unsubscribe(L"RL.*"); },
         false,
         {"Info: Inbox >RL.In< has unsubscribed message type >RL.*<", "Info: Inbox >RL.In< has been unregistered"}},
        {[&] { handler.unsubscribeAll(&inbox); }, false, {"Info: Inbox >RL.In< has unsubscribed all message types"}},
        {[&] { outbox->unregisterType(L"RL.Other"); },
         true,
         {"Error: Outbox >RL.Out< has not registered message type >RL.Other<, cannot unregister"}},
        {[&] { outbox->unregisterType(L"RL.Ping"); },
         false,
         {"Info: Outbox >RL.Out< has unregistered message type >RL.Ping<"}},
        {[&] { boxes.unregisterInbox(L"RL.Ghost"); },
         true,
         {"Error: The message inbox >RL.Ghost< has not been registered and thus cannot be unregistered"}},
        {[&] { boxes.registerInbox(L"RL.Declared", &inbox); },
         true,
         {"Error: Inbox naming inconsistency: Declared name >RL.Declared< does not match internal name >RL.In<"}},
        {[&] { twin.subscribe(L"RL.Ping"); },
         false,
         {"Info: Inbox >RL.Twin< has been registered",
          "Info: Inbox >RL.Twin< has subscribed to message type >RL.Ping<"}},
        {[&] { twinToo.subscribe(L"RL.Ping"); },
         true,
         {"Error: Service bus name clash: The message inbox >RL.Twin< has already been registered"}},
        {[&] { twin.unsubscribe(L"RL.Ping"); },
         false,
         {"Info: Inbox >RL.Twin< has unsubscribed message type >RL.Ping<",
          "Info: Inbox >RL.Twin< has been unregistered"}},
        {[&] { outbox->registerType(L"RL.Pong"); }, false, {"Info: Outbox >RL.Out< has added message type >RL.Pong<"}},
        // The outbox withdraws its registrations as it goes.
        {[&] { boxes.deleteOutbox(L"RL.Out"); },
         false,
         {"Info: Outbox >RL.Out< has unregistered all message types", "Info: Outbox >RL.Out< has been deleted"}},
        {[&] { boxes.deleteOutbox(L"RL.Out"); },
         true,
         {"Error: The message outbox >RL.Out< has not been created and thus cannot be deleted"}},
    };
    // Number of lines already in the log when a step begins. The capture spans the whole scenario,
    // so this is what separates the lines of one step from the earlier ones.
    size_t before = 0;
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // A failure throws the text of its one Error line.
        EXPECT_EQ(thrownText<Base::ServiceBusException>(step.operation),
                  step.fails ? step.logged.back().substr(std::strlen("Error: ")) : nothingThrownText);
        // Read after the operation has run, since the comparison of the thrown text above is what
        // executes it.
        const std::vector<std::string> all = errloggedWithoutHeartbeat(capture);
        // Compares only the lines added by this step. The first three steps log one line each, so
        // the fourth starts at 3 and, being silent, yields an empty slice. The minimum keeps the
        // start inside the vector should the log ever come back shorter than before; the
        // comparison then fails normally instead of forming an invalid iterator.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end()),
                  step.logged);
        before = all.size();
    }
    // Only the one successful transmission of RL.Ping, matched by the wildcard subscription,
    // reaches the inbox. The refused transmissions deliver nothing.
    EXPECT_EQ(inbox.received.load(), 1);
}

// With the default level of the error log (Error) the reports are not written; the failures are.
TEST(ServiceBusLogTest, ReportsNeedTheInfoLevel)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Error);
    Base::Outbox outbox(L"RL.Quiet");
    outbox.registerType(L"RL.Quiet.Ping");
    // Nobody subscribes to this type, and transmitting it still succeeds because the type is
    // registered with the outbox.
    outbox.transmitMessage(L"RL.Quiet.Ping");
    EXPECT_EQ(thrownText<Base::ServiceBusException>([&] { outbox.transmitMessage(L"RL.Quiet.Nobody"); }),
              "Cannot transmit message of unregistered type >RL.Quiet.Nobody<");
    // Done before the log is read, so the comparison below also covers the report of the
    // unregistration.
    outbox.unregisterType(L"RL.Quiet.Ping");
    // Comparing the whole log, not just searching it, shows that registering, transmitting and
    // unregistering left no line at this level.
    EXPECT_EQ(errlogged(capture),
              std::vector<std::string>{"Error: Cannot transmit message of unregistered type >RL.Quiet.Nobody<"});
}

// Queued messages are reported by the caller and the distribution thread; a failed queued
// transmission is logged and then reported by the pool thread that ran the distribution.
TEST(ServiceBusLogTest, QueuedDistributionAndItsFailure)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Info);
    Base::Outbox outbox(L"RL.Queue");
    outbox.registerType(L"RL.Queue.Ping");
    CountingInbox inbox(L"RL.Queue.In");
    inbox.subscribe(L"RL.Queue.Ping");
    // Skips the lines written by the registration and the subscription above, so that the
    // comparison starts with the queued message.
    const size_t start = errloggedWithoutHeartbeat(capture).size();

    outbox.enqueueMessage(L"RL.Queue.Ping");
    // Enqueueing does not wait for the delivery. The awaited line is the last one of a
    // distribution, so once it is there the earlier ones can be compared as well.
    ASSERT_TRUE(RuntimeLog::waitFor([&] {
        return contains(errloggedWithoutHeartbeat(capture), "Info: Message type >RL.Queue.Ping< distribution done");
    }));
    std::vector<std::string> all = errloggedWithoutHeartbeat(capture);
    // The full sequence is certain here because this message starts from an idle queue and a new
    // distribution thread has to be launched for it.
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<long>(start), all.end()),
        (std::vector<std::string>{
            "Info: Message >RL.Queue.Ping< queued for distribution",
            "Info: Service bus is launching distribution thread ...",
            "Info: Service bus distribution thread running",
            "Info: Distributing message type >RL.Queue.Ping< to subscribers",
            "Info: Transferring message >RL.Queue.Ping< to subscriber >RL.Queue.In< (subscription >RL.Queue.Ping<)",
            "Info: Message type >RL.Queue.Ping< distribution done",
        }));

    // The pool thread puts the text of the exception between quotes, so this line differs from the
    // Error line of the failure itself.
    const std::string bugcheck =
        "Error: Thread experienced bugcheck: 'Cannot transmit message of unregistered type >RL.Queue.Lost<'";
    // The first thread may still be about to leave its loop: it may take the next message
    // itself, without launching a new thread, so only the lines below are certain.
    const size_t middle = errloggedWithoutHeartbeat(capture).size();
    // This type was never registered with the outbox. The call itself does not throw; the failure
    // surfaces later, on the thread that distributes the message.
    outbox.enqueueMessage(L"RL.Queue.Lost");
    // Waits for the later of the two Error lines, so both are present when the log is read again.
    ASSERT_TRUE(RuntimeLog::waitFor([&] { return contains(errloggedWithoutHeartbeat(capture), bugcheck); }));
    all = errloggedWithoutHeartbeat(capture);
    const std::vector<std::string> failed(all.begin() + static_cast<long>(middle), all.end());
    EXPECT_THAT(failed,
                ::testing::IsSupersetOf(std::vector<std::string>{
                    "Info: Message >RL.Queue.Lost< queued for distribution",
                    "Error: Cannot transmit message of unregistered type >RL.Queue.Lost<", bugcheck}));
    // The failure is logged before the pool thread reports it.
    const auto failure =
        std::find(failed.begin(), failed.end(), "Error: Cannot transmit message of unregistered type >RL.Queue.Lost<");
    // Compares positions within the same slice. A missing failure line would get the position past
    // the end and fail the check too.
    EXPECT_LT(failure - failed.begin(), std::find(failed.begin(), failed.end(), bugcheck) - failed.begin());
    // Still one: RL.Queue.Ping was delivered once, and the lost message never reached a
    // subscriber.
    EXPECT_EQ(inbox.received.load(), 1);
    inbox.unsubscribe(L"RL.Queue.Ping");
    outbox.unregisterType(L"RL.Queue.Ping");
}

}  // namespace
