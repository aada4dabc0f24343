/*
 * Exercises a parameter set that keeps single parameters, reached by name or index, next to
 * parameter arrays, whose elements are reached by names such as "Bias.1". Many tests ask which of
 * the two an operation looks in: some split the name at the full stop and go to an array, others
 * take the whole name as that of a single parameter. The rest cover refusals, locks, listeners and
 * copies. Error texts and event sequences are mostly compared exactly, so a changed wording or
 * order fails here.
 */
#include "Base/Parameters/ParameterSet.h"
#include "Base/Parameters/ParameterException.h"
#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/RangeSelector.h"
#include "Base/Values/VString.h"

#include "LockSetting.h"
#include "Recorders.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Base::Integer;
using Base::ParameterSet;
using Base::UnitType;
using ParameterTests::ArrayRecorder;
using ParameterTests::ParameterRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ParameterSetTest : public ::testing::Test {
protected:
    ParameterSetTest()
    {
        // After name and description come the index 1, the value 5 and the bounds 0 and 10. An
        // array takes no index: the 3 in the next call is the template value, followed by its
        // bounds -5 and 5.
        set.addIntegerParameter(L"Count", L"counts", 1, 5, 0, 10, UnitType::Count, L"Owner");
        set.addIntegerParameterArray(L"Bias", L"bias", 3, -5, 5, UnitType::Volt, L"Owner");
        set.addEntriesToParameterArray(L"Bias", 3, 0);
    }

    ParameterSet set{L"Component"};
};

TEST_F(ParameterSetTest, BuildsEachKindOfSingleParameter)
{
    set.addDoubleParameter(L"D", L"d", 2, 1.5, 0.5, 2.5, UnitType::ElectronVolt, L"Owner");
    set.addBooleanParameter(L"B", L"b", 3, true, L"Owner");
    set.addTriggerParameter(L"T", L"t", 4, L"Owner");
    set.addStringParameter(L"S", L"s", 5, L"text", L"Owner");
    // The selection counts from zero, so 2 picks "high".
    set.addEnumParameter(L"E", L"e", 6, {L"low", L"mid", L"high"}, 2, L"Owner");
    set.addRangeSelectorParameter(L"R", L"r", 7, {Base::XYPair(0, 1), Base::XYPair(2, 3)}, 1, L"Owner");
    set.addPairParameter(L"P", L"p", 8, Base::XYPair(1, 2), -1, 3, -2, 4, UnitType::Meter, L"Owner");
    set.addDoubleVectorParameter(L"DV", L"dv", 9, UnitType::Second, L"Owner");
    set.addUchar8VectorParameter(L"UV", L"uv", 10, UnitType::Count, L"Owner");
    set.addDoubleArrayParameter(L"DA", L"da", 11, {2, 3}, L"Owner");

    // One row per parameter with the properties it must report. A null value means that the text
    // form is not compared, and hasBounds tells whether a minimum can be read at all.
    const struct {
        const wchar_t* name;
        Base::ValueType type;
        UnitType unit;
        const wchar_t* value;
        bool hasBounds;
    } rows[] = {
        {L"Count", Base::ValueInteger, UnitType::Count, L"5", true},
        {L"D", Base::ValueDouble, UnitType::ElectronVolt, L"1.5", true},
        {L"B", Base::ValueBoolean, UnitType::None, L"true", true},
        {L"T", Base::ValueVoid, UnitType::None, L"void", true},
        {L"S", Base::ValueString, UnitType::None, L"text", false},
        {L"E", Base::ValueEnumeration, UnitType::None, L"high", false},
        {L"P", Base::ValueXYPair, UnitType::Meter, nullptr, true},
        {L"R", Base::ValueEnumeration, UnitType::None, nullptr, false},
        {L"DV", Base::ValueDoubleVector, UnitType::Second, nullptr, true},
        {L"UV", Base::ValueUchar8Vector, UnitType::Count, nullptr, true},
        {L"DA", Base::ValueDoubleArray, UnitType::None, nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Base::String(row.name).getString(false));
        Base::ParameterImpl& parameter = *set.getParameter(Base::String(row.name));
        EXPECT_EQ(parameter.getType(), row.type);
        EXPECT_EQ(parameter.getUnit(), row.unit);
        EXPECT_EQ(parameter.getParent(), L"Owner");
        if (row.value != nullptr) {
            EXPECT_EQ(parameter.getValue().toString(), row.value);
        }
        EXPECT_EQ(parameter.peekValue() != nullptr, true);
        // Bounds are probed through the exception: a parameter without a minimum throws when asked
        // for it.
        EXPECT_EQ(thrownMessage([&] { parameter.getMinimum(); }) == nothingThrown, row.hasBounds);
    }
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(set.getParameter(4)), nullptr);
    EXPECT_EQ(set.getParameter(L"R")->getValue().toInt(), 1);
    // A range selector declares the enumeration type, as its row above shows, while the value it
    // holds has a type code of its own.
    EXPECT_EQ(set.getParameter(L"R")->getValue().getTypeCode(), Base::ValueRangeSelector);
    // The last of the four bounds passed for P is the maximum of y, hence 4.
    EXPECT_EQ(set.getParameter(L"P")->getMaximum().toXYPair().getY(), 4);
    EXPECT_EQ(set.getParameter(L"DA")->getValue().getTypeCode(), Base::ValueDoubleArray);
    // Names come back sorted and not in the order of addition: B stands before Count although
    // Count was there first. The array Bias is not listed.
    EXPECT_THAT(set.getParameterNames(),
                ElementsAre(L"B", L"Count", L"D", L"DA", L"DV", L"E", L"P", L"R", L"S", L"T", L"UV"));
}

TEST_F(ParameterSetTest, RefusesTakenNamesBeforeTakenIndexes)
{
    // The first row collides in both name and index and has to report the name, which fixes the
    // order of the two checks. The rows that add "Other" with index 1 collide in the index alone.
    const struct {
        std::function<void()> add;
        const wchar_t* expected;
    } rows[] = {
        {[&] { set.addIntegerParameter(L"Count", L"", 1, 0, 0, 0, UnitType::None, L""); },
         L"A parameter >Count< is already present ><, cannot add integer parameter of same name"},
        {[&] { set.addDoubleVectorParameter(L"Count", L"", 9, UnitType::None, L""); },
         L"A parameter >Count< is already present ><, cannot add integer parameter of same name"},
        {[&] { set.addUchar8VectorParameter(L"Count", L"", 9, UnitType::None, L""); },
         L"A parameter >Count< is already present ><, cannot add Uchar8 parameter of same name"},
        {[&] { set.addDoubleArrayParameter(L"Count", L"", 9, {1}, L""); },
         L"A parameter >Count< is already present, cannot add double-precision floating point parameter of same "
         L"name"},
        {[&] { set.addTriggerParameter(L"Count", L"", 1, L""); },
         L"A parameter >Count< is already present, cannot add void parameter of same name"},
        {[&] { set.addRangeSelectorParameter(L"Count", L"", 9, {}, 0, L""); },
         L"A parameter >Count< is already present, cannot add range selector parameter of same name"},
        {[&] { set.addBooleanParameter(L"Other", L"", 1, true, L""); },
         L"A parameter with the assigned index >1< is already present, cannot add boolean parameter >Other<"},
        {[&] { set.addDoubleParameter(L"Other", L"", 1, 0, 0, 0, UnitType::None, L""); },
         L"A parameter with the assigned index >1< is already present, cannot add double-precision floating point "
         L"parameter >Other<"},
        {[&] { set.addPairParameter(L"Other", L"", 1, Base::XYPair(), 0, 0, 0, 0, UnitType::None, L""); },
         L"A parameter with the assigned index >1< is already present, cannot add pair parameter >Other<"},
        {[&] { set.addUchar8VectorParameter(L"Other", L"", 1, UnitType::None, L""); },
         L"A parameter with the assigned index >1< is already present, cannot add Uchar8 parameter >Other<"},
        // The selection is checked only once the name and index are known to be free.
        {[&] { set.addEnumParameter(L"Count", L"", 9, {L"a"}, 5, L""); },
         L"A parameter >Count< is already present, cannot add enum parameter of same name"},
        {[&] { set.addEnumParameter(L"Other", L"", 9, {L"a"}, 5, L""); }, L"New enumeration value is out of range"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(thrownMessage(row.add), row.expected);
    }
    // A refused addition leaves nothing behind. This matters most for the last row, whose name and
    // index were both free and which failed on its selection only.
    EXPECT_THAT(set.getParameterNames(), ElementsAre(L"Count"));
    EXPECT_EQ(set.getParameter(1)->getValue().toInt(), 5);
}

TEST_F(ParameterSetTest, LockedSingleParametersIgnoreSetValueSilently)
{
    ParameterRecorder recorder;
    set.getParameter(L"Count")->addParameterListener(recorder);
    set.lock(L"Count");
    EXPECT_TRUE(set.isLocked(L"Count"));
    // Drops what the lock itself reported, so that the later comparison starts from an empty list.
    recorder.clear();
    {
        // Not even lock exceptions reach the caller: the set does not write to a locked parameter.
        const ParameterTests::RaisingLockExceptions raising;
        set.setValue(L"Count", Integer(7));
        // The unsigned literal selects the overload that takes an index; both ways of addressing
        // respect the lock.
        set.setValue(1u, Integer(7));
    }
    EXPECT_EQ(set.getParameter(L"Count")->getValue().toInt(), 5);
    EXPECT_THAT(recorder.lines, IsEmpty());
    // enforceValue writes in spite of the lock, so 8 arrives while Count is still locked. Ordinary
    // writes work again only after the unlock, as the 9 shows.
    set.enforceValue(L"Count", Integer(8));
    set.unlock(L"Count");
    set.setValue(1u, Integer(9));
    EXPECT_THAT(recorder.lines,
                ElementsAre("VALUE_CHANGED Count=8", "LOCK_CHANGED Count unlocked", "VALUE_CHANGED Count=9"));
}

TEST_F(ParameterSetTest, ForwardsBoundsAndRefusesUnknownNames)
{
    const Integer one(1), two(2);
    // The bounds are passed the wrong way round, 2 before 1, and come back in order as minimum 1
    // and maximum 2.
    set.setRange(L"Count", &two, &one);
    EXPECT_EQ(set.getMinimum(L"Count").toInt(), 1);
    EXPECT_EQ(set.getMaximum(L"Count").toInt(), 2);
    // Minimum and maximum may be equal.
    set.setMinimum(L"Count", &two);
    set.setMaximum(L"Count", &two);
    EXPECT_EQ(set.getMinimum(L"Count").toInt(), 2);

    // Each row names something the set does not have in the place where the call looks. Bias.1
    // exists as an element, yet getMinimum and getMaximum search single parameters only and refuse
    // it. getParameter does look into arrays, so its row needs Bias.7, which lies past the end.
    const struct {
        std::function<void()> call;
        const wchar_t* expected;
    } rows[] = {
        {[&] { set.setValue(L"None", Integer(1)); }, L"Parameter >None< is unsupported -- can't assign value"},
        {[&] { set.enforceValue(L"None", one); }, L"Parameter >None< is unsupported -- can't enforce value"},
        {[&] { set.setMinimum(L"None", &one); }, L"Parameter >None< is unsupported -- can't set minimum value"},
        {[&] { set.setMaximum(L"None", &one); }, L"Parameter >None< is unsupported -- can't set maximum value"},
        {[&] { set.setRange(L"None", &one, &two); }, L"Parameter >None< is unsupported -- can't set value range"},
        {[&] { set.getMinimum(L"None"); }, L"Parameter >None< is unsupported -- cannot obtain minimum value"},
        {[&] { set.getMinimum(L"Bias.1"); }, L"Parameter >Bias.1< is unsupported -- cannot obtain minimum value"},
        {[&] { set.getMaximum(L"Bias.1"); }, L"Parameter >Bias.1< is unsupported -- cannot obtain maximum value"},
        {[&] { set.lock(L"None"); }, L"Parameter >None< is unsupported -- can't enable lock"},
        {[&] { set.unlock(L"None"); }, L"Parameter >None< is unsupported -- can't disable lock"},
        {[&] { set.isLocked(L"None"); }, L"Parameter >None< is unsupported -- can't disable lock"},
        {[&] { set.getParameter(L"None"); }, L"Parameter >None< is unsupported"},
        {[&] { set.getParameter(L"Bias.7"); }, L"Parameter >Bias.7< is unsupported"},
        {[&] { set.setValue(4u, one); }, L"Parameter index >4< does not specify a supported parameter"},
        {[&] { set.getParameter(4u); }, L"A parameter with the assigned index >4< is unsupported"},
        {[&] { set.removeParameterArray(L"None"); }, L"Parameter array >None< does not exist"},
        {[&] { set.getParameterArraySize(L"None"); }, L"Parameter array >None< is unsupported"},
        {[&] { set.getParameterArrayValue(L"None", 0); }, L"Parameter array >None< is unsupported"},
        {[&] { set.addEntriesToParameterArray(L"None", 1, 0); }, L"Parameter array >None< is unsupported"},
        {[&] { set.removeEntriesFromParameterArray(L"None", 1, 0); }, L"Parameter array >None< is unsupported"},
        {[&] { set.lockParameterArray(L"None", true); }, L"Parameter array >None< is unsupported"},
        {[&] { set.isParameterArrayLocked(L"None"); }, L"Parameter array >None< is unsupported"},
        {[&] { set.getParameterArrayMinimum(L"None"); }, L"Parameter array >None< is unsupported"},
        {[&] { set.getParameterArrayMaximum(L"None"); }, L"Parameter array >None< is unsupported"},
        {[&] { set.getParameterArray(L"None"); }, L"Parameter array >None< is unsupported"},
        {[&] {
             ArrayRecorder listener;
             set.addParameterArrayListener(L"None", listener);
         },
         L"Parameter array >None< is unsupported"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(thrownMessage(row.call), row.expected);
    }
}

TEST_F(ParameterSetTest, ElementNamesRouteToArrays)
{
    EXPECT_TRUE(set.isParameterArrayValue(L"Bias.2"));
    EXPECT_FALSE(set.isParameterArrayValue(L"Bias"));
    EXPECT_EQ(set.getParameter(L"Bias.2"), set.getParameterArray(L"Bias").getParameter(2));
    // Each of these gets null and no exception: an index past the end, an unknown array, a name
    // without a full stop, one without an index, and one made of full stops alone.
    EXPECT_EQ(set.getParameterFromPArray(L"Bias.3"), nullptr);
    EXPECT_EQ(set.getParameterFromPArray(L"Other.0"), nullptr);
    EXPECT_EQ(set.getParameterFromPArray(L"Bias"), nullptr);
    EXPECT_EQ(set.getParameterFromPArray(L"Bias."), nullptr);
    EXPECT_EQ(set.getParameterFromPArray(L".."), nullptr);
    // Whatever follows a second full stop is ignored, so this still means element 1.
    EXPECT_EQ(set.getParameterFromPArray(L"Bias.1.x"), set.getParameterArray(L"Bias").getParameter(1));
    // hasParameter asks about single parameters only.
    EXPECT_FALSE(set.hasParameter(L"Bias.1"));

    set.setValue(L"Bias.1", Integer(4));
    // Index 9 and the array Other do not exist, and both writes are dropped silently. An index
    // that is not a number, as in Bias.x, throws instead.
    set.setValue(L"Bias.9", Integer(4));
    set.setValue(L"Other.1", Integer(4));
    EXPECT_THROW(set.setValue(L"Bias.x", Integer(4)), Base::ValueException);
    EXPECT_EQ(set.getParameterArrayValue(L"Bias", 1)->toInt(), 4);
    EXPECT_EQ(set.getParameterArrayValue(L"Bias", 3), nullptr);

    // Bounds by element name address an array of that whole name, which does not exist.
    const Integer one(1);
    // The call neither throws, as it does for a plain unknown name, nor touches the element, whose
    // minimum stays -5.
    set.setMinimum(L"Bias.1", &one);
    EXPECT_EQ(set.getParameter(L"Bias.1")->getMinimum().toInt(), -5);
    // Names are composed without a lookup: index 7 is past the end, and the array Missing does not
    // exist at all.
    EXPECT_EQ(set.getParameterName(L"Bias", 7), L"Bias.7");
    EXPECT_EQ(set.getParameterName(L"Missing", 0), L"Missing.0");
}

TEST_F(ParameterSetTest, ElementWritesTellTheArrayWhenTheValueDiffers)
{
    ArrayRecorder listener;
    set.addParameterArrayListener(L"Bias", listener);
    // The elements start at 3, so this write changes nothing and sends no event. The next one is
    // reported as 3->4.
    set.setValue(L"Bias.2", Integer(3));
    set.setValue(L"Bias.2", Integer(4));
    set.lockParameterArray(L"Bias", true);
    // Kept on purpose: the array hears of the requested value although the locked element kept
    // its own.
    set.setValue(L"Bias.2", Integer(1));
    EXPECT_EQ(set.getParameter(L"Bias.2")->getValue().toInt(), 4);
    // With true as the last argument the write gets past the lock set above, and Bias.0 goes from
    // 3 to -1.
    EXPECT_TRUE(set.setParameterArrayValue(L"Bias.0", Integer(-1), true));
    // A missing element and a name without an index are answered with false, not with an
    // exception, and tell the listener nothing.
    EXPECT_FALSE(set.setParameterArrayValue(L"Bias.5", Integer(-1), true));
    EXPECT_FALSE(set.setParameterArrayValue(L"Bias", Integer(-1), true));
    EXPECT_EQ(set.getParameter(L"Bias.0")->getValue().toInt(), -1);
    EXPECT_THAT(listener.lines,
                ElementsAre("ELEMENT_VALUE_CHANGED Bias 2 3->4", "ELEMENT_VALUE_CHANGED Bias 2 4->1",
                            "ELEMENT_VALUE_CHANGED Bias 0 3->-1"));
}

TEST_F(ParameterSetTest, ASingleParameterWithAFullStopIsReachedOnlyByTheUnroutedOperations)
{
    // Now "Bias.1" names two things: this single parameter with value 50 and index 2, and the
    // second element of the array.
    set.addIntegerParameter(L"Bias.1", L"", 2, 50, 0, 100, UnitType::None, L"");
    // setValue sends a name with a full stop to the array, so the element takes 60, although its
    // maximum is 5, and the single parameter keeps 50.
    set.setValue(L"Bias.1", Integer(60));
    EXPECT_EQ(set.getParameterArrayValue(L"Bias", 1)->toInt(), 60);
    EXPECT_EQ(set.getParameter(2u)->getValue().toInt(), 50);
    // Reading bounds, locking and hasParameter use the whole name and find the single parameter:
    // 100 is its maximum, not the element's.
    EXPECT_EQ(set.getMaximum(L"Bias.1").toInt(), 100);
    set.lock(L"Bias.1");
    EXPECT_TRUE(set.isLocked(L"Bias.1"));
    // getParameter prefers the array element when both exist. The single parameter can still be
    // fetched by its index.
    EXPECT_EQ(set.getParameter(L"Bias.1"), set.getParameterArray(L"Bias").getParameter(1));
    EXPECT_TRUE(set.hasParameter(L"Bias.1"));
}

TEST_F(ParameterSetTest, ArraysAreBuiltFromTheirTemplateAndReplacedByName)
{
    set.addBooleanParameterArray(L"Flags", L"", true, L"Owner");
    set.addDoubleParameterArray(L"Gain", L"", 1.5, 0, 3, UnitType::Decibel, L"Owner");
    set.addTriggerParameterArray(L"Go", L"", L"Owner");
    set.addStringParameterArray(L"Labels", L"", L"label", L"Owner");
    set.addEnumParameterArray(L"Modes", L"", {L"a", L"b", L"c"}, 1, L"Owner");
    set.addRangeSelectorParameterArray(L"Ranges", L"", {Base::XYPair(0, 1), Base::XYPair(2, 3)}, 1, L"Owner");
    set.addPairParameterArray(L"Points", L"", Base::XYPair(1, 1), 0, 2, 0, 2, UnitType::Meter, L"Owner");
    // Seven arrays are added above, and Bias comes from the fixture.
    EXPECT_EQ(set.getParameterArrayCount(), 8u);
    EXPECT_EQ(set.getParameterArray(L"Modes").getValue().toString(), L"b");
    EXPECT_EQ(set.getParameterArray(L"Modes").getValueType(), Base::ValueEnumeration);
    EXPECT_EQ(set.getParameterArray(L"Ranges").getValue().toInt(), 1);
    EXPECT_EQ(set.getParameterArrayMaximum(L"Points").toXYPair().getX(), 2);
    // A string array has a minimum, unlike a single string parameter, whose getMinimum throws. An
    // array needs value, minimum and maximum before it can create entries.
    EXPECT_EQ(set.getParameterArrayMinimum(L"Labels").toString(), L"");
    set.addEntriesToParameterArray(L"Go", 2, 0);
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(set.getParameter(L"Go.1")), nullptr);

    // One label leaves 0 as the only selection, so 1 is refused, and no array may remain under the
    // name.
    EXPECT_EQ(thrownMessage([&] { set.addEnumParameterArray(L"Bad", L"", {L"a"}, 1, L""); }),
              L"New enumeration value is out of range");
    EXPECT_FALSE(set.hasParameterArray(L"Bad"));

    // Adding an array under a name in use replaces the old one together with its three elements,
    // whereas a single parameter with a taken name is refused.
    set.addIntegerParameterArray(L"Bias", L"new", 0, 0, 1, UnitType::None, L"");
    EXPECT_EQ(set.getParameterArraySize(L"Bias"), 0u);
    EXPECT_EQ(set.getParameterArray(L"Bias").getDescription(), L"new");
    set.removeParameterArray(L"Bias");
    EXPECT_FALSE(set.hasParameterArray(L"Bias"));
}

TEST_F(ParameterSetTest, ArrayTemplatesAndListenersByName)
{
    const Integer low(-9), high(9);
    EXPECT_TRUE(set.setParameterArrayRange(L"Bias", low, high));
    // The template setters expect the name of an array. An element name finds none and yields
    // false.
    EXPECT_FALSE(set.setParameterArrayMinimum(L"Bias.0", low));
    EXPECT_TRUE(set.setParameterArrayMaximum(L"Bias", Integer(8)));
    EXPECT_EQ(set.getParameterArrayMinimum(L"Bias").toInt(), -9);
    EXPECT_EQ(set.getParameterArrayMaximum(L"Bias").toInt(), 8);
    // Elements made earlier keep their own maximum of 5; just the template changed to 8.
    EXPECT_EQ(set.getParameter(L"Bias.0")->getMaximum().toInt(), 5);

    ArrayRecorder everywhere;
    // Without a name the listener is attached to the arrays present at this moment. Late is added
    // afterwards, so filling it leaves no line, and only the removal from Bias is recorded.
    set.addParameterArrayListener(&everywhere);
    set.addTriggerParameterArray(L"Late", L"", L"");
    set.addEntriesToParameterArray(L"Late", 1, 0);
    set.removeEntriesFromParameterArray(L"Bias", 1, 2);
    EXPECT_THAT(
        everywhere.lines,
        ElementsAre("ENTRIES_CHANGING Bias 2 3->2", "ENTRIES_CHANGED Bias 2 3->2", "ENTRIES_CHANGE_DONE Bias 2 3->2"));
    set.removeParameterArrayListener(&everywhere);
    set.addEntriesToParameterArray(L"Bias", 1, 0);
    // Still the three lines of the removal: the addition just made came after the listener was
    // taken off.
    EXPECT_EQ(everywhere.lines.size(), 3u);
    EXPECT_THROW(set.addParameterArrayListener(nullptr), Base::Exception);
    // The cast selects the overload that takes a pointer, which refuses null by throwing.
    EXPECT_THROW(set.setValue(L"Count", static_cast<const Base::Value*>(nullptr)), Base::Exception);
}

TEST_F(ParameterSetTest, ACopyOwnsItsParametersAndArrays)
{
    set.addTriggerParameter(L"Fire", L"", 20, L"");
    set.addTriggerParameterArray(L"Go", L"", L"Owner");
    set.addEntriesToParameterArray(L"Go", 1, 0);
    ParameterSet copy(set);
    // Each parameter is copied as its own kind.
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(copy.getParameter(L"Fire")), nullptr);
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(copy.getParameter(L"Go.0")), nullptr);
    EXPECT_EQ(dynamic_cast<Base::ParameterTriggerImpl*>(copy.getParameter(L"Count")), nullptr);
    copy.setValue(L"Count", Integer(9));
    copy.setValue(L"Bias.0", Integer(1));
    copy.addEntriesToParameterArray(L"Bias", 1, 0);
    EXPECT_EQ(set.getParameter(L"Count")->getValue().toInt(), 5);
    EXPECT_EQ(set.getParameter(L"Bias.0")->getValue().toInt(), 3);
    EXPECT_EQ(set.getParameterArraySize(L"Bias"), 3u);
    // The 9 was written by name and is read by index. Both lookups of the copy must therefore lead
    // to the same new object, while the source still holds 5.
    EXPECT_EQ(copy.getParameter(1u)->getValue().toInt(), 9);
    ParameterSet assigned(L"Other");
    assigned.addTriggerParameter(L"T", L"", 7, L"");
    // Assignment replaces the former contents instead of merging: T is gone, and Bias has four
    // elements because the copy received one more than the source.
    assigned = copy;
    EXPECT_FALSE(assigned.hasParameter(L"T"));
    EXPECT_EQ(assigned.getParameterArraySize(L"Bias"), 4u);
}

}  // namespace
