/*
 * Checks that each constructor of a parameter event accepts a single event type, that the typed
 * accessors refuse events of another type, and that an event keeps its payload apart from the
 * objects it was built from. Constructors come in pairs, with and without the name of the emitting
 * instance, and both forms are tried. Messages are compared in full where they are fixed and by
 * their beginning where they also carry a source line.
 */
#include "Base/Parameters/ParameterEvent.h"
#include "Base/Values/Double.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Base::ParameterEvent;
using Base::UnitType;

TEST(ParameterEventTest, ConstructorsRefuseEveryOtherTypeNamingTheRequiredOne)
{
    const Base::Integer value(1);
    const Base::EnumRangeList list;
    // The cast relies on the event types being numbered 0 to 3. Each constructor thus meets its
    // own type once and the other three as refusals.
    for (int type = 0; type < 4; ++type) {
        const auto t = static_cast<ParameterEvent::Type>(type);
        SCOPED_TRACE(type);
        // Runs one construction and expects success exactly when the loop's type is the required
        // one.
        const auto expect = [&](ParameterEvent::Type required, const std::function<void()>& make) {
            const std::wstring message = thrownMessage(make);
            if (t == required) {
                EXPECT_EQ(message, nothingThrown);
            } else {
                // rfind with start position 0 can match only at the beginning, so a result of 0
                // means "starts with". The type named after this prefix is checked further down.
                EXPECT_EQ(message.rfind(L"The selected constructor requires event type ", 0), 0u) << message;
            }
        };
        expect(ParameterEvent::VALUE_CHANGED, [&] { ParameterEvent(L"P", UnitType::Volt, t, value); });
        expect(ParameterEvent::VALUE_CHANGED, [&] { ParameterEvent(L"P", L"I", UnitType::Volt, t, value); });
        expect(ParameterEvent::RANGE_CHANGED, [&] { ParameterEvent(L"P", UnitType::Volt, t, value, value); });
        expect(ParameterEvent::RANGE_CHANGED, [&] { ParameterEvent(L"P", L"I", UnitType::Volt, t, value, value); });
        expect(ParameterEvent::LOCK_CHANGED, [&] { ParameterEvent(L"P", UnitType::Volt, t, true); });
        expect(ParameterEvent::LOCK_CHANGED, [&] { ParameterEvent(L"P", L"I", UnitType::Volt, t, true); });
        expect(ParameterEvent::CONSTRAINTS_CHANGED,
               [&] { ParameterEvent(L"P", t, list, ParameterEvent::CONSTRAINT_RANGES); });
        expect(ParameterEvent::CONSTRAINTS_CHANGED,
               [&] { ParameterEvent(L"P", L"I", t, list, ParameterEvent::CONSTRAINT_RANGES); });
    }

    const auto lock = ParameterEvent::LOCK_CHANGED;
    EXPECT_EQ(thrownMessage([&] { ParameterEvent(L"P", UnitType::Volt, lock, value); }),
              L"The selected constructor requires event type VALUE_CHANGED");
    EXPECT_EQ(thrownMessage([&] { ParameterEvent(L"P", L"I", UnitType::Volt, lock, value, value); }),
              L"The selected constructor requires event type RANGE_CHANGED");
    EXPECT_EQ(thrownMessage([&] { ParameterEvent(L"P", UnitType::Volt, ParameterEvent::VALUE_CHANGED, false); }),
              L"The selected constructor requires event type LOCK_CHANGED");
    // The constraint constructors carry the source position in the message itself.
    for (const std::wstring& text :
         {thrownMessage([&] { ParameterEvent(L"P", lock, list, ParameterEvent::CONSTRAINT_RANGES); }),
          thrownMessage([&] { ParameterEvent(L"P", L"I", lock, list, ParameterEvent::CONSTRAINT_RANGES); })}) {
        EXPECT_EQ(text.rfind(L"The selected constructor requires event type CONSTRAINTS_CHANGED - line ", 0), 0u)
            << text;
        // The line number changes whenever the source is edited, so only the text on either side
        // of it is compared.
        EXPECT_NE(text.find(L" in ParameterEvent"), std::wstring::npos) << text;
    }
}

TEST(ParameterEventTest, TypedAccessorsRefuseEventsOfAnotherType)
{
    // Two events are enough to provoke every refusal below: the value event for the bounds and the
    // lock state, the lock event for the value and the constraint list.
    const ParameterEvent value(L"P", L"I", UnitType::Volt, ParameterEvent::VALUE_CHANGED, Base::Integer(4));
    const ParameterEvent lock(L"P", L"I", UnitType::Volt, ParameterEvent::LOCK_CHANGED, false);
    EXPECT_EQ(thrownMessage([&] { value.getMaximum(); }), L"ParameterEvent is not of type RANGE_CHANGED");
    EXPECT_EQ(thrownMessage([&] { value.getMinimum(); }), L"ParameterEvent is not of type RANGE_CHANGED");
    EXPECT_EQ(thrownMessage([&] { value.locked(); }), L"ParameterEvent is not of type LOCK_CHANGED");
    EXPECT_EQ(thrownMessage([&] { lock.getValue(); }), L"ParameterEvent is not of type VALUE_CHANGED");
    EXPECT_EQ(thrownMessage([&] {
                  lock.getConstraintList();
              }).rfind(L"ParameterEvent is not of type CONSTRAINTS_CHANGED - line ", 0),
              0u);
    // Reading the matching payload still works, also when it is false.
    EXPECT_FALSE(lock.locked());
    EXPECT_EQ(value.getValue().toInt(), 4);
}

TEST(ParameterEventTest, CarriesNamesAndUnitAndOwnsCopiesOfItsPayload)
{
    auto minimum = std::make_unique<Base::Double>(1.5);
    auto maximum = std::make_unique<Base::Double>(9.5);
    auto original = std::make_unique<ParameterEvent>(L"P", L"Owner", UnitType::ElectronVolt,
                                                     ParameterEvent::RANGE_CHANGED, *minimum, *maximum);
    // The bounds are destroyed before the event is copied, and the original event before the copy
    // is read. Each event therefore has to hold values of its own; a plain pointer to the source
    // would dangle here.
    minimum.reset();
    maximum.reset();
    const ParameterEvent copy(*original);
    original.reset();
    EXPECT_EQ(copy.getType(), ParameterEvent::RANGE_CHANGED);
    EXPECT_EQ(copy.getParameterName(), L"P");
    EXPECT_EQ(copy.getEmittingInstanceName(), L"Owner");
    EXPECT_EQ(copy.getParameterUnit(), UnitType::ElectronVolt);
    // The payload keeps its concrete type, not just its number.
    EXPECT_EQ(copy.getMinimum().getTypeCode(), Base::ValueDouble);
    EXPECT_DOUBLE_EQ(copy.getMinimum().toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(copy.getMaximum().toDouble(), 9.5);

    const ParameterEvent anonymous(L"Q", UnitType::Volt, ParameterEvent::LOCK_CHANGED, true);
    EXPECT_TRUE(anonymous.getEmittingInstanceName().empty());
    EXPECT_TRUE(anonymous.locked());
}

TEST(ParameterEventTest, ConstraintEventKeepsTheListClassAndHasNoUnit)
{
    Base::EnumRangeList list;
    list.addRange(2u, 4u);
    const ParameterEvent event(L"P", ParameterEvent::CONSTRAINTS_CHANGED, list, ParameterEvent::CONSTRAINT_RANGES);
    // The list grows to two ranges after the event was built. The copy still reports one, so the
    // event took its own list at construction.
    list.addRange(7u, 9u);
    const ParameterEvent copy(event);
    ASSERT_EQ(copy.getConstraintList().size(), 1u);
    // clone() returns the base type, so the cast tells whether the derived class survived both
    // steps, from the list into the event and from the event into its copy.
    const std::unique_ptr<Base::RangeList> clone = copy.getConstraintList().clone();
    EXPECT_NE(dynamic_cast<Base::EnumRangeList*>(clone.get()), nullptr);
    EXPECT_NE(&copy.getConstraintList(), &event.getConstraintList());
    // The constraint constructors take no unit, and None is reported in its place.
    EXPECT_EQ(event.getParameterUnit(), UnitType::None);
    EXPECT_TRUE(event.getEmittingInstanceName().empty());
}

}  // namespace
