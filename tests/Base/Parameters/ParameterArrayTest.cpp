/*
 * Checks how a parameter array creates, moves, renames and removes its elements and which events
 * it sends meanwhile. The fixture builds an empty array from a template, fill() gives the elements
 * distinct values so that each can be recognised after a move, and names() reads the result back.
 * Recorders turn events into text lines, and the tests compare whole sequences, so the order of
 * events counts as much as their content. Refusals are compared by their message or by the fact
 * that something was thrown.
 */
#include "Base/Parameters/ParameterArrayImpl.h"
#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Values/Integer.h"
#include "Base/Values/Void.h"

#include "Recorders.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Base::Integer;
using Base::ParameterArrayImpl;
using Base::ParameterImpl;
using ParameterTests::ArrayRecorder;
using ParameterTests::ParameterRecorder;
using ParameterTests::SharedLogRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Attaches a log recorder to every element once the elements have their new places, so that
// new elements are heard too.
class AttachingRecorder : public ArrayRecorder {
public:
    // The inherited log and the element recorder write to the same vector, so events of the array
    // and of its elements appear in one sequence, in the order in which they were sent.
    AttachingRecorder(ParameterArrayImpl& array, std::vector<std::string>& shared)
        : m_array(array), m_elementRecorder(shared)
    {
        log = &shared;
    }
    void parameterArrayChanged(const Base::ParameterArrayEvent& event) override
    {
        ArrayRecorder::parameterArrayChanged(event);
        // This event comes after the new elements exist and before their VALUE_CHANGED is sent, so
        // attaching here misses none of those. Elements present at an earlier change get the same
        // recorder again.
        if (event.getType() == Base::ParameterArrayEvent::ENTRIES_CHANGED) {
            for (unsigned int i = 0; i < m_array.size(); ++i) {
                m_array.getParameter(i)->addParameterListener(m_elementRecorder);
            }
        }
    }

private:
    ParameterArrayImpl& m_array;
    SharedLogRecorder m_elementRecorder;
};

// Every test starts with an empty integer array named Bias whose template is value 5 with bounds 0
// and 9.
class ParameterArrayTest : public ::testing::Test {
protected:
    ParameterArrayTest()
    {
        const Integer value(5), minimum(0), maximum(9);
        array = std::make_unique<ParameterArrayImpl>(L"Bias", L"Bias voltage", L"Owner", Base::UnitType::Volt,
                                                     Base::ValueInteger, &value, &minimum, &maximum);
    }

    // Elements holding 10, 11, 12, ... in their order.
    void fill(unsigned int count)
    {
        // Meant for an empty array: the new entries go in at position 0 and the loop then writes
        // elements 0 to count - 1. The values lie above the template's maximum of 9 and are still
        // kept, so none can be mistaken for a new element holding 5.
        array->addEntries(count, 0);
        for (unsigned int i = 0; i < count; ++i) {
            array->getParameter(i)->setValue(Integer(static_cast<int>(10 + i)));
        }
    }

    // Joins name and value, as in "Bias.0=10", so that one comparison covers position, renaming
    // and content.
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (unsigned int i = 0; i < array->size(); ++i) {
            result.push_back(array->getParameter(i)->getName().getString(false) + "=" +
                             array->getParameter(i)->getValue().toString().getString(false));
        }
        return result;
    }

    std::unique_ptr<ParameterArrayImpl> array;
};

TEST_F(ParameterArrayTest, InsertionMovesElementsUpRenamesThemAndNotifiesInOrder)
{
    fill(3);
    ParameterImpl* formerOne = array->getParameter(1);
    ParameterImpl* formerTwo = array->getParameter(2);
    std::vector<std::string> log;
    AttachingRecorder listener(*array, log);
    array->addParameterArrayListener(listener);

    // Two entries at position 1 push the old elements 1 and 2 to 3 and 4. The moved elements
    // report from the top down, 4 before 3, and then the new ones report upwards, 1 before 2.
    array->addEntries(2, 1);
    EXPECT_THAT(log,
                ElementsAre("ENTRIES_CHANGING Bias 1 3->5", "ENTRIES_CHANGED Bias 1 3->5", "VALUE_CHANGED Bias.4=12",
                            "VALUE_CHANGED Bias.3=11", "VALUE_CHANGED Bias.1=5", "VALUE_CHANGED Bias.2=5",
                            "ENTRIES_CHANGE_DONE Bias 1 3->5"));
    // Insertion moves the objects themselves, so pointers taken earlier still lead to the same
    // elements under their new names. Removal works differently, as a later test shows.
    EXPECT_EQ(array->getParameter(3), formerOne);
    EXPECT_EQ(array->getParameter(4), formerTwo);
    EXPECT_THAT(names(), ElementsAre("Bias.0=10", "Bias.1=5", "Bias.2=5", "Bias.3=11", "Bias.4=12"));
}

TEST_F(ParameterArrayTest, NewElementsCarryTheWholeTemplate)
{
    // The lock belongs to what an array hands on: locked while still empty, it creates locked
    // elements.
    array->lock(true);
    array->addEntries(1, 0);
    ParameterImpl& element = *array->getParameter(0);
    EXPECT_EQ(element.getDescription(), L"Bias voltage");
    EXPECT_EQ(element.getParent(), L"Owner");
    EXPECT_EQ(element.getUnit(), Base::UnitType::Volt);
    EXPECT_EQ(element.getType(), Base::ValueInteger);
    EXPECT_EQ(element.getMinimum().toInt(), 0);
    EXPECT_EQ(element.getMaximum().toInt(), 9);
    EXPECT_EQ(element.getValue().toInt(), 5);
    EXPECT_TRUE(element.isLocked());
    EXPECT_EQ(dynamic_cast<Base::ParameterTriggerImpl*>(&element), nullptr);

    const Base::Void nothing;
    // The value type decides the class of the elements: a void array creates triggers, the integer
    // array above does not. Copying the array has to preserve that class.
    ParameterArrayImpl triggers(L"Go", L"", L"", Base::UnitType::None, Base::ValueVoid, &nothing, &nothing, &nothing);
    triggers.addEntries(1, 0);
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(triggers.getParameter(0)), nullptr);
    ParameterArrayImpl copy(triggers);
    EXPECT_NE(dynamic_cast<Base::ParameterTriggerImpl*>(copy.getParameter(0)), nullptr);
}

TEST_F(ParameterArrayTest, AppendingAndFillingAnEmptyArrayMoveNothing)
{
    std::vector<std::string> log;
    AttachingRecorder listener(*array, log);
    array->addParameterArrayListener(listener);
    array->addEntries(2, 0);
    // A position equal to the current size, here 2, is valid and appends.
    array->addEntries(1, 2);
    EXPECT_THAT(log,
                ElementsAre("ENTRIES_CHANGING Bias 0 0->2", "ENTRIES_CHANGED Bias 0 0->2", "VALUE_CHANGED Bias.0=5",
                            "VALUE_CHANGED Bias.1=5", "ENTRIES_CHANGE_DONE Bias 0 0->2", "ENTRIES_CHANGING Bias 2 2->3",
                            "ENTRIES_CHANGED Bias 2 2->3", "VALUE_CHANGED Bias.2=5",
                            "ENTRIES_CHANGE_DONE Bias 2 2->3"));
}

TEST_F(ParameterArrayTest, RemovalShiftsContentsDownIntoTheStayingObjects)
{
    fill(3);
    ParameterImpl* first = array->getParameter(0);
    ParameterRecorder firstListener;
    ParameterRecorder lastListener;
    first->addParameterListener(firstListener);
    // This object is the one that disappears, since removal always shortens the array at its end.
    array->getParameter(2)->addParameterListener(lastListener);
    array->getParameter(1)->setDescription(L"from one");
    ArrayRecorder arrayListener;
    array->addParameterArrayListener(arrayListener);

    // The contents of elements 1 and 2 are assigned to the objects 0 and 1, so the pointer to the
    // first element stays valid but now reads 11. The description travels along with the value.
    array->removeEntries(1, 0);
    EXPECT_EQ(array->getParameter(0), first);
    EXPECT_THAT(names(), ElementsAre("Bias.0=11", "Bias.1=12"));
    EXPECT_EQ(first->getDescription(), L"from one");
    // The element's own assignment announces the new content, then the array's step does.
    EXPECT_THAT(firstListener.lines, ElementsAre("VALUE_CHANGED Bias.0=11", "VALUE_CHANGED Bias.0=11"));
    // The last object is only read from, never assigned to, so its listener hears nothing.
    EXPECT_THAT(lastListener.lines, IsEmpty());
    EXPECT_THAT(
        arrayListener.lines,
        ElementsAre("ENTRIES_CHANGING Bias 0 3->2", "ENTRIES_CHANGED Bias 0 3->2", "ENTRIES_CHANGE_DONE Bias 0 3->2"));
    EXPECT_EQ(thrownMessage([&] { array->getParameter(2); }),
              L"Parameter array >Bias< does not have an element with index >2<");
}

TEST_F(ParameterArrayTest, ShiftedElementsAreUnlockedWhileTheArrayStaysLocked)
{
    fill(3);
    array->lock(true);
    // Element 2 is assigned to element 1, which comes out unlocked. Element 0 lies before the
    // position and keeps its lock.
    array->removeEntries(1, 1);
    EXPECT_TRUE(array->isLocked());
    EXPECT_TRUE(array->getParameter(0)->isLocked());
    EXPECT_FALSE(array->getParameter(1)->isLocked());
    // The array already counts as locked, so this call does not reach the elements. Only after
    // lock(false) does the next lock(true) lock both.
    array->lock(true);
    EXPECT_FALSE(array->getParameter(1)->isLocked());
    array->lock(false);
    array->lock(true);
    EXPECT_TRUE(array->getParameter(0)->isLocked());
    EXPECT_TRUE(array->getParameter(1)->isLocked());
}

TEST_F(ParameterArrayTest, ACountOfZeroDoesNothing)
{
    fill(2);
    ArrayRecorder listener;
    array->addParameterArrayListener(listener);
    array->addEntries(0, 1);
    array->removeEntries(0, 0);
    // A count of zero is accepted before the position is looked at: 99 is far past the size of 2,
    // yet nothing is thrown.
    array->addEntries(0, 99);
    EXPECT_THAT(listener.lines, IsEmpty());
    EXPECT_EQ(array->size(), 2u);
}

TEST_F(ParameterArrayTest, PositionsPastTheEndAreRefusedBeforeAnythingChanges)
{
    fill(3);
    ArrayRecorder listener;
    array->addParameterArrayListener(listener);
    EXPECT_EQ(thrownMessage([&] { array->addEntries(1, 4); }),
              L"Parameter array >Bias< cannot add entries at position >4< behind its last element");
    // Each pair is a count and a position. {1, 3} starts at the end, {2, 2} runs one entry past it
    // and {4, 0} exceeds the size. In the last two the 32-bit sum wraps, to 0 and to 1, so a check
    // that merely compared count + position with the size would accept them.
    for (const auto& entries :
         {std::pair<unsigned, unsigned>{1, 3}, {2, 2}, {4, 0}, {1, 0xFFFFFFFFu}, {0xFFFFFFFFu, 2}}) {
        EXPECT_NE(thrownMessage([&] { array->removeEntries(entries.first, entries.second); }), nothingThrown);
    }
    EXPECT_THAT(listener.lines, IsEmpty());
    EXPECT_THAT(names(), ElementsAre("Bias.0=10", "Bias.1=11", "Bias.2=12"));
    // peekValue answers null past the end, where getParameter throws.
    EXPECT_EQ(array->peekValue(3), nullptr);
    EXPECT_EQ(array->peekValue(2)->toInt(), 12);
}

TEST_F(ParameterArrayTest, EntriesNeedTheWholeTemplate)
{
    // A default-constructed array has a name and a value type but no value or bounds. The test
    // supplies these one at a time, and each message names the first one still absent.
    ParameterArrayImpl dummy;
    ArrayRecorder listener;
    dummy.addParameterArrayListener(listener);
    EXPECT_EQ(dummy.getName(), L"dummy");
    EXPECT_EQ(dummy.getValueType(), Base::ValueVoid);
    EXPECT_EQ(thrownMessage([&] { dummy.addEntries(1, 0); }),
              L"No default value for parameter array >dummy< available.");
    dummy.setValue(Base::Void());
    EXPECT_EQ(thrownMessage([&] { dummy.addEntries(1, 0); }),
              L"No minimum value for parameter array >dummy< available.");
    dummy.setMinimum(Base::Void());
    EXPECT_EQ(thrownMessage([&] { dummy.getMaximum(); }), L"No maximum value for parameter array >dummy< available.");
    // The template is checked before ENTRIES_CHANGING goes out, so a refused addition is invisible
    // to listeners.
    EXPECT_THAT(listener.lines, IsEmpty());
    EXPECT_EQ(dummy.size(), 0u);
    dummy.setMaximum(Base::Void());
    dummy.addEntries(1, 0);
    EXPECT_EQ(dummy.size(), 1u);
}

TEST_F(ParameterArrayTest, TheTemplateOnlyShapesLaterElements)
{
    fill(1);
    array->setValue(Integer(7));
    // The new range 2 to 3 does not contain the template value 7, and the next element still
    // starts with 7.
    array->setRange(Integer(2), Integer(3));
    array->setDescription(L"changed");
    array->addEntries(1, 1);
    EXPECT_EQ(array->getParameter(0)->getValue().toInt(), 10);
    EXPECT_EQ(array->getParameter(0)->getMaximum().toInt(), 9);
    EXPECT_EQ(array->getParameter(1)->getValue().toInt(), 7);
    EXPECT_EQ(array->getParameter(1)->getMinimum().toInt(), 2);
    EXPECT_EQ(array->getParameter(1)->getDescription(), L"changed");
    // The name is composed from the index alone; the array has just two elements here.
    EXPECT_EQ(array->getParameterName(12), L"Bias.12");
}

TEST_F(ParameterArrayTest, ACopyOwnsItsElements)
{
    fill(2);
    ParameterArrayImpl copy(*array);
    copy.getParameter(0)->setValue(Integer(99));
    copy.removeEntries(1, 1);
    EXPECT_EQ(array->getParameter(0)->getValue().toInt(), 10);
    EXPECT_EQ(array->size(), 2u);
    EXPECT_EQ(copy.getParameter(0)->getName(), L"Bias.0");
    ParameterArrayImpl assigned;
    assigned = *array;
    EXPECT_EQ(assigned.getName(), L"Bias");
    EXPECT_EQ(assigned.getParameter(1)->getValue().toInt(), 11);
    // Equal contents at different addresses show that assignment duplicated the element.
    EXPECT_NE(assigned.getParameter(1), array->getParameter(1));
}

}  // namespace
