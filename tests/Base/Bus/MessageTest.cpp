/*
 * Checks how a message stores named values and who owns them. Values are added as objects or as
 * pointers, and a pointer belongs to the message once it has been accepted. A subclass of Integer
 * that counts its destructions makes that ownership visible when a message is destroyed or given a
 * new property map.
 */
#include "BusTestSupport.h"

#include "Base/Bus/Message.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Counts its destructions, so that ownership of a message's values can be followed.
class CountedInteger : public Base::Integer {
public:
    // The counter is held by reference, so it must be declared before the message or value that
    // uses it.
    CountedInteger(int value, int& destroyed) : Base::Integer(value), m_destroyed(destroyed) { }
    ~CountedInteger() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(MessageTest, PropertiesAreStoredAndRefusedWithTheirTexts)
{
    Base::Message message(L"A.B");
    EXPECT_EQ(message.getPropertyCount(), 0u);
    EXPECT_EQ(thrownMessage([&] { message.getProperty(L"x"); }), L"Property >x< is not part of message >A.B<");

    message.addProperty(L"x", new Base::Integer(7));
    message.addProperty(L"y", Base::VString(L"text"));
    EXPECT_EQ(message.getPropertyCount(), 2u);
    EXPECT_EQ(message.getProperty(L"x")->toString(), L"7");
    EXPECT_EQ(message.getProperty(L"y")->toString(), L"text");

    EXPECT_EQ(thrownMessage([&] { message.addProperty(L"x", Base::Integer(1)); }),
              L"Property >x< has already been added to message >A.B<");
    // The refused value 1 did not replace the stored 7.
    EXPECT_EQ(message.getProperty(L"x")->toString(), L"7");
}

TEST(MessageTest, RefusedPointerStaysTheCallersAndStoredOnesAreDeletedWithTheMessage)
{
    int destroyed = 0;
    // This value lives on the stack, so a message that kept or deleted the refused pointer would
    // destroy an object it must not delete.
    CountedInteger refused(1, destroyed);
    {
        Base::Message message(L"T", L"v", new CountedInteger(2, destroyed));
        EXPECT_EQ(thrownMessage([&] { message.addProperty(L"v", &refused); }),
                  L"Property >v< has already been added to message >T<");
        EXPECT_EQ(destroyed, 0);
    }
    // The one destruction is that of the stored value 2, since the refused value lives until the
    // end of the test.
    EXPECT_EQ(destroyed, 1);
}

TEST(MessageTest, CopiesOwnTheirValues)
{
    auto source = std::make_unique<Base::Message>(L"Copy.Me");
    source->addProperty(L"d", Base::Double(1.5));
    Base::Message copy(*source);
    Base::Message assigned(L"Other", L"old", new Base::Integer(3));
    assigned = *source;
    // Different pointers show that the value itself was copied, so the copies can still be read
    // after the source is destroyed.
    EXPECT_NE(copy.getProperty(L"d"), source->getProperty(L"d"));
    source.reset();

    for (Base::Message* message : {&copy, &assigned}) {
        EXPECT_EQ(message->getType(), L"Copy.Me");
        EXPECT_EQ(message->getPropertyCount(), 1u);
        EXPECT_EQ(message->getProperty(L"d")->toString(), Base::Double(1.5).toString());
    }
    assigned = std::as_const(assigned);  // assignment to itself
    EXPECT_EQ(assigned.getProperty(L"d")->toString(), Base::Double(1.5).toString());
}

TEST(MessageTest, SetPropertiesKeepsValuesThatTheNewMapStillHolds)
{
    int destroyed = 0;
    Base::Message message(L"T");
    message.addProperty(L"kept", new CountedInteger(1, destroyed));
    message.addProperty(L"dropped", new CountedInteger(2, destroyed));

    // The local map holds the same pointers as the message, not copies of the values.
    Base::Message::PropertyMap properties = message.getProperties();
    properties.erase(L"dropped");
    properties[L"new"] = new CountedInteger(3, destroyed);
    message.setProperties(properties);
    // Of the three values only "dropped" is missing from the new map, so it alone is deleted.
    // Deleting "kept" as well would leave a dangling pointer in the map just set.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(message.getProperty(L"kept")->toString(), L"1");
    EXPECT_EQ(message.getProperty(L"new")->toString(), L"3");
}

}  // namespace
