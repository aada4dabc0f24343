/*
 * Covers the property store and the small event, listener and exception types around it. The store
 * maps names to values and copies them on the way in and on the way out, so neither the caller's
 * objects nor fetched values are tied to its contents. Properties can be pushed to another store
 * or pulled from one, and both directions merge. The other tests check the texts exceptions carry,
 * also when read through a base class, and what listeners do when a method isn't overridden.
 */
#include "Base/Components/ComponentMaster.h"
#include "Base/Parameters/Parameter.h"
#include "Base/Parameters/ParameterException.h"
#include "Base/Values/Integer.h"
#include "Base/Values/PropertyStore.h"
#include "Base/Values/VString.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Base::PropertyException;
using Base::PropertyStore;
using Base::String;

TEST(PropertyTest, ExceptionTextsFollowTheReason)
{
    // The reason selects the text and the property name is appended to it. The number 7 has no
    // text of its own and falls back to a general one that leaves out the name.
    const struct {
        int reason;
        const wchar_t* message;
    } rows[] = {{0, L"No such property available: gain"},
                {1, L"Wrong type for property gain"},
                {2, L"Missing implementation for >propertyHolderDies< gain"},
                {7, L"Unknown error."}};
    for (const auto& row : rows) {
        const PropertyException e(static_cast<PropertyException::Reason>(row.reason), L"gain");
        EXPECT_EQ(e.getMessage(), row.message);
        std::wostringstream printed;
        e.printToStream(printed);
        EXPECT_EQ(printed.str(), row.message);
        // Handlers often catch the root type, so the finished text must be available there too.
        const Base::Exception& asRoot = e;
        EXPECT_EQ(asRoot.getMessage(), row.message);
    }
}

TEST(PropertyTest, DefaultHolderDeathNoticeThrows)
{
    // Overrides the change notice and leaves propertyHolderDies at its default, which throws. The
    // event is empty, so the message ends in a blank where the property name would follow.
    class Listener : public Base::PropertyListener {
    public:
        void propertyChanged(const Base::PropertyEvent&) override { }
    } listener;
    EXPECT_TRUE(throwsWith<PropertyException>([&] { listener.propertyHolderDies(Base::PropertyEvent()); },
                                              [](const PropertyException& e) {
                                                  EXPECT_EQ(e.getMessage(),
                                                            L"Missing implementation for >propertyHolderDies< ");
                                                  EXPECT_EQ(e.getReason(), PropertyException::MissingImplementation);
                                              }));
}

TEST(PropertyTest, StoreKeepsItsOwnCopies)
{
    PropertyStore store;
    Base::Integer gain(1);
    store.setProperty(L"gain", gain);
    // Changing the caller's object after storing must not reach the store. The second set then
    // replaces the value under the same name, which is why 2 is read back and not 1 or 9.
    gain = Base::Integer(9);
    store.setProperty(L"gain", Base::Integer(2));
    store.setProperty(L"Alpha", Base::VString(L"a"));
    EXPECT_EQ(store.getPropertyNames(), (std::vector<String>{L"Alpha", L"gain"}));
    auto fetched = store.getProperty(L"gain");
    EXPECT_EQ(fetched->toInt(), 2);
    // The fetched value belongs to the caller, so changing it to 3 leaves the stored 2 alone. A
    // change takes effect only through setProperty.
    fetched->assign(Base::Integer(3));
    EXPECT_EQ(store.getProperty(L"gain")->toInt(), 2);
    EXPECT_EQ(thrownMessage<PropertyException>([&] { store.getProperty(L"missing"); }),
              L"No such property available: missing");

    // The copy lives on the heap so that it can be destroyed before the assigned store is read.
    // Values shared between the two would be gone by then. The names also show that assignment
    // replaces the old contents, since "old" no longer appears.
    auto* copy = new PropertyStore(store);
    PropertyStore assigned;
    assigned.setProperty(L"old", Base::Integer(0));
    assigned = *copy;
    delete copy;
    EXPECT_EQ(assigned.getPropertyNames(), store.getPropertyNames());
    EXPECT_EQ(assigned.getProperty(L"Alpha")->toString(), L"a");
    store.clear();
    EXPECT_TRUE(store.getPropertyNames().empty());
}

// storeTo writes the source's properties into the target, and storeFrom reads in the opposite
// direction. Both overwrite matching names and keep the rest: a changes from 1 to 7 while b and c
// stay. Pulling from an empty store leaves the target's three names and doesn't throw, although
// getProperty throws for a missing name.
TEST(PropertyTest, StoreToAndFrom)
{
    PropertyStore source;
    source.setProperty(L"a", Base::Integer(1));
    source.setProperty(L"b", Base::VString(L"x"));
    PropertyStore target;
    target.setProperty(L"c", Base::Integer(3));
    source.storeTo(target);
    EXPECT_EQ(target.getPropertyNames(), (std::vector<String>{L"a", L"b", L"c"}));
    EXPECT_EQ(target.getProperty(L"b")->toString(), L"x");

    PropertyStore other;
    other.setProperty(L"a", Base::Integer(7));
    target.storeFrom(other);
    EXPECT_EQ(target.getProperty(L"a")->toInt(), 7);
    EXPECT_EQ(target.getPropertyNames().size(), 3u) << "names the source lacks stay";
    PropertyStore none;
    target.storeFrom(none);
    EXPECT_EQ(target.getPropertyNames().size(), 3u);
}

TEST(PropertyTest, ComponentMasterEventsAndExceptions)
{
    // An event can be built from numbers, texts, a number with a real value, or a list of indexes.
    // The fields checked here that a constructor isn't given stay zero or empty, so a receiver can
    // read them without knowing how the event was made.
    const Base::ComponentMasterEvent numbers;
    EXPECT_EQ(numbers.value1, 0u);
    EXPECT_EQ(numbers.value2, 0u);
    EXPECT_EQ(numbers.value3, 0u);
    const Base::ComponentMasterEvent texts(String(L"one"), String(L"two"));
    EXPECT_TRUE(texts.indexes.empty());
    EXPECT_EQ(texts.text2, L"two");
    const Base::ComponentMasterEvent real(4u, 2.5);
    EXPECT_EQ(real.realValue, 2.5);
    const Base::ComponentMasterEvent list(std::vector<unsigned int>{1, 2});
    EXPECT_EQ(list.indexes.size(), 2u);
    EXPECT_TRUE(list.text1.empty());

    // Overrides nothing, which compiles only while the listener interface has no pure virtual
    // methods. The call below must simply return, unlike the default death notice of a property
    // listener.
    class Quiet final : public Base::ComponentMasterListener {
    } quiet;
    quiet.cmDataChanged(numbers);

    const Base::ParameterLockedException locked(L"locked");
    // The message must survive access through the base class, as handlers for parameter errors
    // would read it.
    const Base::ParameterException& asParameter = locked;
    EXPECT_EQ(asParameter.getMessage(), L"locked");
    EXPECT_EQ(Base::TreeException(L"t").getMessage(), L"t");
}

}  // namespace
