/*
 * Pins down how inboxes and outboxes register with the message box manager, how they are refused,
 * and who owns a transmitted value. The manager is one instance shared by all these tests, so each
 * test uses names of its own and removes the outboxes it had the manager create, while inboxes
 * leave by unsubscribing or being destroyed. Refusals are compared with their full message text,
 * which makes the wording part of what is tested.
 */
#include "BusTestSupport.h"

#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Bus/ServiceBusException.h"
#include "Base/Values/Integer.h"

#include <gtest/gtest.h>

namespace {

using Base::MessageBoxManager;
using Base::ServiceBusException;

// Two inboxes of one name may exist side by side, since construction does not claim the name. The
// first subscription does, and the clash shows only when the second inbox subscribes.
TEST(BoxTest, InboxesOfOneNameClashOnlyWhenBothSubscribe)
{
    RecordingInbox first(L"Box.Clash");
    RecordingInbox second(L"Box.Clash");
    first.subscribe(L"Box.Clash.Type");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { second.subscribe(L"Box.Clash.Type"); }),
              L"Service bus name clash: The message inbox >Box.Clash< has already been registered");

    // The refused inbox stayed unsubscribed: it is not called and its destruction is quiet.
    Base::Outbox* outbox = MessageBoxManager::getInstance().createOutbox(L"Box.Clash.Sender");
    outbox->registerType(L"Box.Clash.Type");
    // One transmission should reach the first inbox exactly once; a delivery to the second would
    // mean that the refused subscription had left something behind.
    outbox->transmitMessage(L"Box.Clash.Type");
    EXPECT_EQ(first.getDeliveries().size(), 1u);
    EXPECT_TRUE(second.getDeliveries().empty());
    MessageBoxManager::getInstance().deleteOutbox(outbox);
}

TEST(BoxTest, RegistryRefusalsCarryTheirTexts)
{
    MessageBoxManager& manager = MessageBoxManager::getInstance();
    RecordingInbox inbox(L"Box.Named");
    // The inbox never subscribes, so the manager does not know it. The refusal over differing
    // names must not register it under either one, which the next check confirms for its own name.
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { manager.registerInbox(L"Box.Other", &inbox); }),
              L"Inbox naming inconsistency: Declared name >Box.Other< does not match internal name >Box.Named<");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { manager.unregisterInbox(L"Box.Named"); }),
              L"The message inbox >Box.Named< has not been registered and thus cannot be unregistered");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { manager.deleteOutbox(L"Box.Missing"); }),
              L"The message outbox >Box.Missing< has not been created and thus cannot be deleted");
    // Looking up an unknown outbox gives null, whereas deleting one throws.
    EXPECT_EQ(manager.getOutbox(L"Box.Missing"), nullptr);

    Base::Outbox* outbox = manager.createOutbox(L"Box.Out");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { manager.createOutbox(L"Box.Out"); }),
              L"Service bus name clash: The message outbox >Box.Out< has already been created");
    EXPECT_EQ(manager.getOutbox(L"Box.Out"), outbox);

    // An outbox that merely carries the name is not the registry's to delete.
    Base::Outbox lookalike(L"Box.Out");
    // Deletion by pointer goes by identity, not by name: the lookalike has the right name but
    // another address. The registered outbox must still be found afterwards.
    EXPECT_THROW(manager.deleteOutbox(&lookalike), ServiceBusException);
    EXPECT_EQ(manager.getOutbox(L"Box.Out"), outbox);
    manager.deleteOutbox(outbox);
    EXPECT_EQ(manager.getOutbox(L"Box.Out"), nullptr);
}

TEST(BoxTest, SubscriptionCountKeepsTheInboxRegisteredUntilDestroyed)
{
    MessageBoxManager& manager = MessageBoxManager::getInstance();
    {
        RecordingInbox inbox(L"Box.Counted");
        inbox.subscribe(L"Box.Counted.Type");
        // Subscribing twice to one type raises the count to 2, but the type itself is held once.
        // The single unsubscribe removes the type and leaves the count at 1, so the next one is
        // refused although the inbox is still registered.
        inbox.subscribe(L"Box.Counted.Type");
        inbox.unsubscribe(L"Box.Counted.Type");
        EXPECT_EQ(
            thrownMessage<ServiceBusException>([&] { inbox.unsubscribe(L"Box.Counted.Type"); }),
            L"Inbox >Box.Counted< has not been subscribed to message type >Box.Counted.Type<, cannot unsubscribe");
        // Still registered: a second inbox of the name clashes.
        RecordingInbox twin(L"Box.Counted");
        EXPECT_THROW(twin.subscribe(L"Any"), ServiceBusException);
    }
    // Destroyed: the name is free again, and a count back at 0 unregisters at once.
    RecordingInbox again(L"Box.Counted");
    again.subscribe(L"X");
    // Here the count goes from 0 to 1 and back to 0, so the manager has already dropped the inbox
    // and an explicit unregister has nothing left to remove.
    again.unsubscribe(L"X");
    EXPECT_THROW(manager.unregisterInbox(L"Box.Counted"), ServiceBusException);
}

TEST(BoxTest, DeletingAnOutboxWithdrawsItsRegistrations)
{
    MessageBoxManager& manager = MessageBoxManager::getInstance();
    RecordingInbox inbox(L"Box.Withdrawn.In");
    // The pattern matches both types used below, so any message that slips through under either
    // one would show up in the list checked at the end.
    inbox.subscribe(L"Box.Withdrawn.*");
    Base::Outbox* first = manager.createOutbox(L"Box.Withdrawn.First");
    Base::Outbox* second = manager.createOutbox(L"Box.Withdrawn.Second");
    first->registerType(L"Box.Withdrawn.Shared");
    first->registerType(L"Box.Withdrawn.Own");
    second->registerType(L"Box.Withdrawn.Shared");

    // Registrations belong to a single outbox: the first one holds this type, but the second can
    // neither withdraw it nor, further down, transmit it.
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { second->unregisterType(L"Box.Withdrawn.Own"); }),
              L"Outbox >Box.Withdrawn.Second< has not registered message type >Box.Withdrawn.Own<, cannot unregister");
    manager.deleteOutbox(L"Box.Withdrawn.First");

    // Both outboxes had registered the shared type. Deleting the first takes away only its own
    // registration, so the second can still send.
    second->transmitMessage(L"Box.Withdrawn.Shared");
    EXPECT_EQ(thrownMessage<ServiceBusException>([&] { second->transmitMessage(L"Box.Withdrawn.Own"); }),
              L"Cannot transmit message of unregistered type >Box.Withdrawn.Own<");
    second->unregisterType(L"Box.Withdrawn.Shared");
    EXPECT_THROW(second->transmitMessage(L"Box.Withdrawn.Shared"), ServiceBusException);
    // Of three attempts to transmit, only the first was allowed, so exactly one type is recorded.
    EXPECT_EQ(inbox.getTypes(), std::vector<std::wstring>{L"Box.Withdrawn.Shared"});
    manager.deleteOutbox(second);
}

TEST(BoxTest, TransmittedPointerValueIsDeletedWhenTheTransmissionEnds)
{
    // Counts its destructions in a variable outside the object, so the count can still be read
    // once the object is gone. It must outlive the value.
    class CountedInteger : public Base::Integer {
    public:
        CountedInteger(int& destroyed) : Base::Integer(5), m_destroyed(destroyed) { }
        ~CountedInteger() override { ++m_destroyed; }

    private:
        int& m_destroyed;
    };

    int destroyed = 0;
    RecordingInbox inbox(L"Box.Value.In");
    inbox.subscribe(L"Box.Value");
    int seen = 0;
    // Starts at -1 so that a hook that never ran cannot be mistaken for one that saw 0
    // destructions.
    int destroyedDuringCall = -1;
    inbox.hook = [&](const Base::String&, const Base::Message& message) {
        seen = message.getProperty(L"n")->toInt();
        destroyedDuringCall = destroyed;
    };
    Base::Outbox outbox(L"Box.Value.Out");
    outbox.registerType(L"Box.Value");
    // Passing a pointer hands the value over to the transmission. It must be alive while the hook
    // runs (0 destructions) and deleted once by the time the call returns (1), so the caller must
    // not delete it.
    outbox.transmitMessage(L"Box.Value", L"n", new CountedInteger(destroyed));
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(destroyedDuringCall, 0);
    EXPECT_EQ(destroyed, 1);

    // A value passed by reference is cloned and stays the caller's.
    Base::Integer six(6);
    // This value lives on the stack, so the bus must not delete it; the hook sees 6 and the
    // original is still usable after the call.
    outbox.transmitMessage(L"Box.Value", L"n", six);
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(six.toInt(), 6);
}

}  // namespace
