#include "Base/Parameters/ParameterException.h"
#include "Base/Parameters/ParameterImpl.h"
#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Values/Double.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"

#include "LockSetting.h"
#include "Recorders.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>

namespace {

using Base::Double;
using Base::Integer;
using Base::ParameterImpl;
using Base::ParameterTriggerImpl;
using ParameterTests::ParameterRecorder;
using ParameterTests::RaisingLockExceptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ParameterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parameter.setParent(L"Owner");
        parameter.setUnit(Base::UnitType::Volt);
        parameter.addParameterListener(recorder);
    }

    ParameterImpl parameter{L"P"};
    ParameterRecorder recorder;
};

TEST_F(ParameterTest, StartsEmptyUnlockedWithNoneUnitAndTypeAndAnEmptyIntegerConstraintList)
{
    const ParameterImpl fresh(L"Fresh");
    ParameterImpl copy(fresh);
    EXPECT_EQ(copy.getType(), Base::ValueNone);
    EXPECT_EQ(copy.getUnit(), Base::UnitType::None);
    EXPECT_EQ(copy.getUnitString(), Base::UnitTypeConverter().getUnitName(Base::UnitType::None));
    EXPECT_EQ(parameter.getUnitSymbol(), L"V");
    EXPECT_FALSE(fresh.isLocked());
    EXPECT_FALSE(fresh.isMonitored());
    EXPECT_EQ(copy.peekValue(), nullptr);
    EXPECT_TRUE(fresh.getConstraintsRangeList().empty());
    EXPECT_EQ(fresh.getConstraintsRangeList().getType(), L"Integer");
    EXPECT_NE(dynamic_cast<const Base::EnumRangeList*>(&fresh.getConstraintsRangeList()), nullptr);
    EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { fresh.getValue(); }),
              L"Cannot return value for parameter >Fresh<");
    EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { fresh.getMinimum(); }),
              L"Cannot return minimum for parameter >Fresh<");
    EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { fresh.getMaximum(); }),
              L"Cannot return maximum value for parameter >Fresh<");
}

TEST_F(ParameterTest, AnnouncesOnlyValuesThatDiffer)
{
    parameter.setValue(Integer(5));
    parameter.setValue(Integer(5));
    parameter.setValue(Integer(6));
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=5", "VALUE_CHANGED P=6"));
    const Base::ParameterEvent& event = *recorder.events.back();
    EXPECT_EQ(event.getEmittingInstanceName(), L"Owner");
    EXPECT_EQ(event.getParameterUnit(), Base::UnitType::Volt);
}

TEST_F(ParameterTest, ComparesTextsAsTextsButParsesThemIntoTheHeldValue)
{
    parameter.setValue(Integer(5));
    recorder.clear();
    parameter.setValue(Base::String(L"5"));
    EXPECT_THAT(recorder.lines, IsEmpty());
    parameter.setValue(Base::String(L"05"));
    parameter.setValue(Base::String(L"8"));
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=5", "VALUE_CHANGED P=8"));
    EXPECT_EQ(parameter.getValue().toInt(), 8);
    EXPECT_THROW(parameter.setValue(Base::String(L"eight")), Base::ValueException);
    EXPECT_EQ(recorder.lines.size(), 2u);
}

TEST_F(ParameterTest, TextIsRefusedWhileNoValueIsHeld)
{
    EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { parameter.setValue(Base::String(L"1")); }),
              L"Parameter >P< is empty");
    EXPECT_THAT(recorder.lines, IsEmpty());
}

TEST_F(ParameterTest, TheFirstValueFixesTheKindAndTheGivenValueDecidesEquality)
{
    parameter.setType(Base::ValueString);
    parameter.setValue(Double(2.5));
    parameter.setValue(Integer(7));
    EXPECT_EQ(parameter.getValue().getTypeCode(), Base::ValueDouble);
    EXPECT_DOUBLE_EQ(parameter.getValue().toDouble(), 7.0);

    // The Integer on the left reads the held 7.5 as 7, so the write counts as no change.
    parameter.setValue(Double(7.5));
    recorder.clear();
    parameter.setValue(Integer(7));
    EXPECT_DOUBLE_EQ(parameter.getValue().toDouble(), 7.5);
    EXPECT_THAT(recorder.lines, IsEmpty());
}

TEST_F(ParameterTest, TheValueReferenceFollowsLaterWrites)
{
    parameter.setValue(Integer(1));
    const Base::Value& held = parameter.getValue();
    parameter.setValue(Integer(2));
    parameter.enforceValue(Integer(3));
    EXPECT_EQ(held.toInt(), 3);
    EXPECT_EQ(parameter.peekValue(), &held);
}

TEST_F(ParameterTest, EnforcedValuesPassTheLockButNotEquality)
{
    parameter.setValue(Integer(1));
    parameter.lock(true);
    recorder.clear();
    parameter.enforceValue(Integer(2));
    parameter.enforceValue(Integer(2));
    EXPECT_EQ(parameter.getValue().toInt(), 2);
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=2"));
}

// Ignored writes still announce the unchanged value: listeners count on hearing every write.
TEST_F(ParameterTest, LockedWritesAreIgnoredButAnnouncedWhileLockExceptionsAreOff)
{
    parameter.setValue(Integer(1));
    parameter.lock(true);
    recorder.clear();
    parameter.setValue(Integer(2));
    parameter.setValue(Integer(1));
    parameter.setValue(Base::String(L"3"));
    EXPECT_EQ(parameter.getValue().toInt(), 1);
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=1", "VALUE_CHANGED P=1", "VALUE_CHANGED P=1"));
}

TEST_F(ParameterTest, LockedWritesThrowWhileLockExceptionsAreOn)
{
    parameter.setValue(Integer(1));
    parameter.lock(true);
    recorder.clear();
    const RaisingLockExceptions raising;
    EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter.setValue(Integer(2)); }),
              L"Parameter >P< is locked");
    // Even the held value's own text is refused; the held value itself passes as no change.
    EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter.setValue(Base::String(L"1")); }),
              L"Parameter >P< is locked");
    EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter.setValue(Integer(1)); }), nothingThrown);
    EXPECT_EQ(parameter.getValue().toInt(), 1);
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=1"));
}

TEST_F(ParameterTest, LockedWritesWithoutValueFailOnTheMissingValueUnlessTheTextLockMessageThrowsFirst)
{
    parameter.lock(true);
    recorder.clear();
    for (bool raise : {false, true}) {
        SCOPED_TRACE(raise);
        ParameterTests::setRaiseLockExceptions(raise);
        EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { parameter.setValue(Integer(2)); }),
                  L"Cannot return value for parameter >P<");
    }
    ParameterTests::setRaiseLockExceptions(false);
    EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter.setValue(Base::String(L"2")); }),
              L"<other exception> Cannot return value for parameter >P<");
    {
        const RaisingLockExceptions raising;
        EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter.setValue(Base::String(L"2")); }),
                  L"Parameter >P< is locked");
    }
    EXPECT_EQ(parameter.peekValue(), nullptr);
    EXPECT_THAT(recorder.lines, IsEmpty());
}

TEST_F(ParameterTest, RangeIsAnnouncedOnceBothBoundsAreHeld)
{
    parameter.setMinimum(Integer(0));
    EXPECT_THAT(recorder.lines, IsEmpty());
    parameter.setMaximum(Integer(9));
    parameter.setMaximum(Integer(9));
    parameter.setMinimum(Integer(0));
    parameter.setMinimum(Integer(12));
    EXPECT_THAT(recorder.lines, ElementsAre("RANGE_CHANGED P [0, 9]", "RANGE_CHANGED P [12, 9]"));
}

TEST_F(ParameterTest, SetRangeOrdersTheBoundsAndSkipsTheHeldRange)
{
    parameter.lock(true);
    recorder.clear();
    parameter.setRange(Integer(10), Integer(1));
    parameter.setRange(Integer(1), Integer(10));
    parameter.setRange(Integer(1), Integer(1));
    EXPECT_THAT(recorder.lines, ElementsAre("RANGE_CHANGED P [1, 10]", "RANGE_CHANGED P [1, 1]"));
    EXPECT_EQ(parameter.getMinimum().toInt(), 1);
    EXPECT_EQ(parameter.getMaximum().toInt(), 1);
}

// The references that getMinimum and getMaximum hand out may come back as the new bounds,
// also where the new minimum replaces the held bound that becomes the new maximum.
TEST_F(ParameterTest, SetRangeTakesTheHeldBoundsThemselves)
{
    parameter.setRange(Integer(5), Integer(10));
    recorder.clear();
    parameter.setRange(parameter.getMinimum(), Integer(1));
    EXPECT_EQ(parameter.getMinimum().toInt(), 1);
    EXPECT_EQ(parameter.getMaximum().toInt(), 5);
    parameter.setRange(Integer(0), parameter.getMinimum());
    EXPECT_EQ(parameter.getMinimum().toInt(), 0);
    EXPECT_EQ(parameter.getMaximum().toInt(), 1);
    parameter.setRange(parameter.getMaximum(), parameter.getMinimum());
    EXPECT_EQ(parameter.getMinimum().toInt(), 0);
    EXPECT_EQ(parameter.getMaximum().toInt(), 1);
    EXPECT_THAT(recorder.lines,
                ElementsAre("RANGE_CHANGED P [1, 5]", "RANGE_CHANGED P [0, 1]", "RANGE_CHANGED P [0, 1]"));
}

TEST_F(ParameterTest, LockAnnouncesChangesOnlyAndMonitoringNothing)
{
    parameter.lock(true);
    parameter.lock(true);
    parameter.setMonitored(true);
    parameter.lock(false);
    EXPECT_TRUE(parameter.isMonitored());
    EXPECT_FALSE(parameter.isLocked());
    EXPECT_THAT(recorder.lines, ElementsAre("LOCK_CHANGED P locked", "LOCK_CHANGED P unlocked"));
}

TEST_F(ParameterTest, EveryConstraintListIsAnnouncedWithACopyOfItsOwn)
{
    Base::EnumRangeList list;
    list.addRange(1u, 3u);
    parameter.setConstraintsRangeList(list);
    parameter.setConstraintsRangeList(list);
    ASSERT_THAT(recorder.lines, ElementsAre("CONSTRAINTS_CHANGED P", "CONSTRAINTS_CHANGED P"));
    const Base::RangeList& held = parameter.getConstraintsRangeList();
    const Base::RangeList& announced = recorder.events.back()->getConstraintList();
    EXPECT_NE(&held, &announced);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(recorder.events.back()->getEmittingInstanceName(), L"Owner");
    EXPECT_NE(dynamic_cast<const Base::EnumRangeList*>(&held), nullptr);
}

TEST_F(ParameterTest, AssignmentCopiesDescriptiveFieldsValueAndBoundsThroughTheWriters)
{
    ParameterImpl source(L"Source");
    source.setParent(L"Other");
    source.setDescription(L"Bias voltage");
    source.setUnit(Base::UnitType::ElectronVolt);
    source.setType(Base::ValueInteger);
    source.setValue(Integer(4));
    source.setMinimum(Integer(-1));
    source.setMaximum(Integer(8));
    source.setMonitored(true);
    source.lock(true);
    parameter.setValue(Integer(3));
    recorder.clear();

    parameter = source;
    EXPECT_EQ(parameter.getName(), L"P");
    EXPECT_EQ(parameter.getParent(), L"Other");
    EXPECT_EQ(parameter.getDescription(), L"Bias voltage");
    EXPECT_EQ(parameter.getUnit(), Base::UnitType::ElectronVolt);
    EXPECT_EQ(parameter.getType(), Base::ValueInteger);
    EXPECT_FALSE(parameter.isLocked());
    EXPECT_FALSE(parameter.isMonitored());
    EXPECT_EQ(parameter.getMaximum().toInt(), 8);
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED P=4", "RANGE_CHANGED P [-1, 8]"));
    EXPECT_EQ(recorder.events.front()->getEmittingInstanceName(), L"Other");
}

TEST_F(ParameterTest, AssignmentIntoALockedParameterCopiesNothing)
{
    ParameterImpl source(L"Source");
    source.setDescription(L"new");
    source.setValue(Integer(4));
    parameter.setValue(Integer(3));
    parameter.lock(true);
    recorder.clear();
    parameter = source;
    EXPECT_TRUE(parameter.getDescription().empty());
    EXPECT_EQ(parameter.getValue().toInt(), 3);
    {
        const RaisingLockExceptions raising;
        EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { parameter = source; }),
                  L"Parameter >P< is locked");
    }
    EXPECT_THAT(recorder.lines, IsEmpty());
}

TEST_F(ParameterTest, ACopyOwnsItsDataAndKeepsTheListeners)
{
    parameter.setValue(Integer(1));
    parameter.setRange(Integer(0), Integer(5));
    ParameterImpl copy(parameter);
    copy.setValue(Integer(2));
    copy.setMinimum(Integer(-3));
    EXPECT_EQ(parameter.getValue().toInt(), 1);
    EXPECT_EQ(parameter.getMinimum().toInt(), 0);
    EXPECT_NE(&copy.getConstraintsRangeList(), &parameter.getConstraintsRangeList());
    EXPECT_EQ(recorder.lines.back(), "RANGE_CHANGED P [-3, 5]");
}

TEST_F(ParameterTest, AFailingListenerSurfacesAfterTheChangeWasMade)
{
    struct Refusing : Base::ParameterListener {
        void parameterChanged(const Base::ParameterEvent&) override { throw Base::Exception(L"refused"); }
    } refusing;
    parameter.addParameterListener(refusing);
    const std::wstring message = thrownMessage<Base::Exception>([&] { parameter.setValue(Integer(9)); });
    EXPECT_EQ(message.rfind(L"[refused]", 0), 0u) << message;
    EXPECT_EQ(parameter.getValue().toInt(), 9);
    parameter.removeParameterListener(refusing);
    parameter.setValue(Integer(10));
    EXPECT_EQ(parameter.getValue().toInt(), 10);
}

TEST_F(ParameterTest, ListenersMayCallBackAndOtherThreadsWaitForThem)
{
    struct Reentrant : Base::ParameterListener {
        explicit Reentrant(ParameterImpl& p) : parameter(p) { }
        void parameterChanged(const Base::ParameterEvent& event) override
        {
            if (++inside > 1) {
                overlapped = true;
            }
            // A call back into the parameter on the notifying thread must not block.
            if (parameter.getValue().toInt() == event.getValue().toInt()) {
                ++seen;
            }
            std::this_thread::yield();
            --inside;
        }
        ParameterImpl& parameter;
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::atomic<int> seen{0};
    } reentrant(parameter);
    parameter.addParameterListener(reentrant);
    parameter.removeParameterListener(recorder);
    constexpr int writesPerThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < writesPerThread; ++i) {
                parameter.setValue(Integer(t * writesPerThread + i + 1));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_FALSE(reentrant.overlapped);
    EXPECT_EQ(reentrant.seen, 4 * writesPerThread);
}

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { trigger.addParameterListener(recorder); }

    ParameterTriggerImpl trigger{L"T"};
    ParameterRecorder recorder;
};

TEST_F(TriggerTest, AnnouncesEveryWriteAndIgnoresTexts)
{
    trigger.setValue(Integer(1));
    trigger.setValue(Integer(1));
    trigger.setValue(Base::String(L"anything"));
    EXPECT_EQ(trigger.getValue().toInt(), 1);
    trigger.enforceValue(Integer(1));
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED T=1", "VALUE_CHANGED T=1", "VALUE_CHANGED T=1"));
}

TEST_F(TriggerTest, LockedWritesAreDroppedSilentlyOrRefused)
{
    trigger.setValue(Integer(1));
    trigger.lock(true);
    recorder.clear();
    trigger.setValue(Integer(2));
    trigger.setValue(Integer(1));
    trigger.setValue(Base::String(L"x"));
    EXPECT_THAT(recorder.lines, IsEmpty());
    {
        const RaisingLockExceptions raising;
        EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { trigger.setValue(Integer(1)); }),
                  L"Parameter >T< is locked");
        EXPECT_EQ(thrownMessage<Base::ParameterLockedException>([&] { trigger.setValue(Base::String(L"x")); }),
                  L"Parameter >T< is locked");
    }
    trigger.enforceValue(Integer(3));
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED T=3"));
}

TEST_F(TriggerTest, TextOnAnEmptyTriggerFailsOnTheMissingValue)
{
    EXPECT_EQ(thrownMessage<Base::ParameterException>([&] { trigger.setValue(Base::String(L"go")); }),
              L"Cannot return value for parameter >T<");
}

TEST_F(TriggerTest, AssignmentUsesTheTriggerRule)
{
    trigger.setValue(Integer(4));
    ParameterTriggerImpl source(L"S");
    source.setValue(Integer(4));
    recorder.clear();
    trigger = source;
    EXPECT_THAT(recorder.lines, ElementsAre("VALUE_CHANGED T=4"));
}

}  // namespace
