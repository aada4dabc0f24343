/*
 * Exercises a ZCLUTData set in memory: voltage limits, sources with their assignment numbers, and
 * LUTs keyed by a full name such as "1: x", a number plus a plane name. Nearly every test changes
 * the set, then compares both the resulting state and the exact list of events a RecordingListener
 * received, so a superfluous event fails a test just as a missing one does. Tests clear that list
 * after their preparation when only later events matter. Refused operations are checked for their
 * message and, in several tests, for leaving names and events untouched.
 */
#include "LUTTestSupport.h"

#include "Base/LookUpTables/ZCLUTData.h"
#include "Base/Values/Value.h"

#include <gtest/gtest.h>

using Base::ILUTData;
using Base::ILUTListener;
using Base::String;
using Base::ZCLUTData;
using LUTTest::RecordingListener;

namespace {

using Events = std::vector<ILUTListener::LUTEvents>;

// GoogleTest builds a fresh fixture for each test, so numbering and events start from nothing. The
// listener is declared after the set and is therefore destroyed first; TearDown detaches it while
// both still exist.
class ZCLUTDataTest : public ::testing::Test {
protected:
    void SetUp() override { set.addListener(listener); }
    void TearDown() override { set.removeListener(listener); }

    ZCLUTData set;
    RecordingListener listener;
};

TEST_F(ZCLUTDataTest, LimitsStartAtTheirDefaultsAndReportRealChanges)
{
    EXPECT_EQ(-2000.0, set.minV2());
    EXPECT_EQ(200.0, set.maxV2());
    EXPECT_EQ(-2000.0, set.minV3());
    EXPECT_EQ(2000.0, set.maxV3());

    // Writing the value already held is not a change and must stay silent.
    set.setMinV2(-2000.0);
    set.setMaxV2(200.0);
    set.setMinV3(-2000.0);
    set.setMaxV3(2000.0);
    EXPECT_TRUE(listener.events.empty());

    set.setMinV2(-1.0);
    set.setMaxV2(2.0);
    set.setMinV3(-3.0);
    set.setMaxV3(4.0);
    // One event per setter, not one for the group.
    EXPECT_EQ(Events(4, ILUTListener::VoltagesChanged), listener.events);
    EXPECT_EQ(-1.0, set.minV2());
    EXPECT_EQ(2.0, set.maxV2());
    EXPECT_EQ(-3.0, set.minV3());
    EXPECT_EQ(4.0, set.maxV3());
}

TEST_F(ZCLUTDataTest, SourcesAreMatchedWithoutCaseAndGetThreeNumbersPerAperture)
{
    set.addSource(L"early");
    // The assignment is sized when the source is added: 3 numbers times 0 apertures gives an empty
    // vector.
    EXPECT_TRUE(set.assignment(L"EARLY").empty());

    set.setNumApertures(2);
    set.addSource(L"abc");
    EXPECT_EQ(std::vector<int>(6, 0), set.assignment(L"abc"));
    // Raising the aperture count does not resize the assignments of sources already present.
    EXPECT_TRUE(set.assignment(L"early").empty());
    EXPECT_TRUE(set.hasSource(L"ABC"));
    EXPECT_TRUE(set.hasSource(L"aBc"));
    EXPECT_FALSE(set.hasSource(L"abd"));
    // Names come back in upper case and sorted, not in the order they were added.
    EXPECT_EQ((std::vector<String>{L"ABC", L"EARLY"}), set.sourceNames());

    // This is the source "abc" again, so nothing is added and the count stays at the two events
    // from "early" and "abc".
    set.addSource(L"ABC");
    EXPECT_EQ(Events(2, ILUTListener::SourcesChanged), listener.events);

    // The non-const assignment() hands out the stored vector itself, so writes through it change
    // the set but raise no event.
    set.assignment(L"abc")[0] = 5;
    EXPECT_EQ(5, static_cast<const ZCLUTData&>(set).assignment(L"ABC")[0]);
    EXPECT_EQ(2u, listener.events.size());

    set.removeSource(L"Early");
    // Removing an unknown source is silently ignored; the third event comes from "Early" alone.
    set.removeSource(L"missing");
    EXPECT_EQ((std::vector<String>{L"ABC"}), set.sourceNames());
    EXPECT_EQ(Events(3, ILUTListener::SourcesChanged), listener.events);

    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.assignment(L"missing"); }));
}

TEST_F(ZCLUTDataTest, NamesThatBeginWithNumbersAreOrderedByNumber)
{
    set.addSource(L"10");
    set.addSource(L"2");
    set.addSource(L"b");
    set.addSource(L"a");
    // A plain text comparison would put "10" before "2". Names without a leading number follow the
    // numbered ones.
    EXPECT_EQ((std::vector<String>{L"2", L"10", L"A", L"B"}), set.sourceNames());

    for (int i = 0; i < 10; ++i) {
        set.addLUT(String(L"plane") + String(std::to_wstring(i)));
    }
    const std::vector<String> names = set.lutNames();
    ASSERT_EQ(10u, names.size());
    // Numbers start at 1, so plane8 carries number 9 and sits at index 8. As text, "10: plane9"
    // would have sorted ahead of "2: plane1".
    EXPECT_EQ(String(L"9: plane8"), names[8]);
    EXPECT_EQ(String(L"10: plane9"), names[9]);
}

TEST_F(ZCLUTDataTest, RenamingASource)
{
    set.setNumApertures(1);
    set.addSource(L"abc");
    set.assignment(L"abc") = {1, 2, 3};
    set.addSource(L"other");
    listener.events.clear();

    // Both spellings denote the same stored name, so this is no change and not a clash with
    // itself.
    set.renameSource(L"abc", L"ABC");
    EXPECT_TRUE(listener.events.empty());

    set.renameSource(L"abc", L"new");
    EXPECT_EQ(Events{ILUTListener::SourcesChanged}, listener.events);
    EXPECT_FALSE(set.hasSource(L"abc"));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), set.assignment(L"NEW"));

    // Two refusals: the old name is no longer held, and the new name already belongs to another
    // source.
    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.renameSource(L"abc", L"x"); }));
    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.renameSource(L"new", L"Other"); }));
    EXPECT_EQ((std::vector<String>{L"NEW", L"OTHER"}), set.sourceNames());
    EXPECT_EQ(1u, listener.events.size());
}

TEST_F(ZCLUTDataTest, AddingLUTsNumbersThemByPlaneName)
{
    String fullName;
    EXPECT_EQ(1, set.addLUT(L"x", &fullName));
    EXPECT_EQ(String(L"1: x"), fullName);
    EXPECT_EQ(Events{ILUTListener::LUTsChanged}, listener.events);

    // The number in a full name is ignored: the plane name finds the LUT already there.
    EXPECT_EQ(1, set.addLUT(L"2: x", &fullName));
    EXPECT_EQ(String(L"1: x"), fullName);
    EXPECT_EQ(1u, listener.events.size());

    EXPECT_EQ(2, set.addLUT(L"y"));
    EXPECT_EQ((std::vector<String>{L"1: x", L"2: y"}), set.lutNames());

    // A new LUT has the four rows of a set's LUT and no columns yet.
    const Base::LUTData& table = set.lut(L"y");
    EXPECT_EQ((std::vector<String>{L"mv2", L"cv2", L"mv3", L"cv3"}), table.getHeaderData(ILUTData::Vertical));
    EXPECT_EQ(0, table.getCount(ILUTData::Horizontal));
    // Plane name, full name and number all lead to the same table object, not to copies.
    EXPECT_EQ(&table, &set.lut(L"2: y"));
    EXPECT_EQ(&table, &set.lut(2));
    EXPECT_EQ(Events(2, ILUTListener::LUTsChanged), listener.events);
}

TEST_F(ZCLUTDataTest, FindingLUTsByPlaneNameFullNameAndNumber)
{
    set.addLUT(L"front");
    set.addLUT(L"back");
    int number = 0;
    String fullName;
    EXPECT_TRUE(set.hasLUT(L"back", &number));
    EXPECT_EQ(2, number);
    EXPECT_TRUE(set.hasLUT(L"1: front", &number));
    EXPECT_EQ(1, number);
    // Unlike source names, plane names are case-sensitive.
    EXPECT_FALSE(set.hasLUT(L"Front"));
    // A full name must match as a whole: "front" exists, but under number 1.
    EXPECT_FALSE(set.hasLUT(L"2: front"));
    EXPECT_TRUE(set.hasLUT(2, &fullName));
    EXPECT_EQ(String(L"2: back"), fullName);
    EXPECT_FALSE(set.hasLUT(3));

    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.lut(L"side"); }));
    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.lut(L"3: back"); }));
    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.lut(7); }));
}

TEST_F(ZCLUTDataTest, ChangesOfAHeldLUTReachTheSetsListeners)
{
    set.addLUT(L"x");
    listener.events.clear();
    Base::LUTData& table = set.lut(L"x");
    table.addHeader(ILUTData::Horizontal, L"1", 0, false, ILUTData::Ascending);
    table.setData(0, 0, L"5");
    table.setHeaderData(ILUTData::Horizontal, 0, L"2");
    // Two events for three calls: adding the header this way is silent, while setData and
    // setHeaderData each report.
    EXPECT_EQ(Events(2, ILUTListener::LUTsChanged), listener.events);
}

// Removing renumbers the rest 1, 2, ... and rewrites the assignments: numbers of remaining LUTs
// follow them, any other becomes 1 when above the new count and 0 otherwise.
TEST_F(ZCLUTDataTest, RemovingALUTRenumbersTheRestAndRewritesAssignments)
{
    struct Case {
        const wchar_t* removed;
        std::vector<String> names;
        std::vector<int> assignment;
    };
    // Each row starts from {1, 2, 3, 0, 9}. Removing "1: a" turns b from 2 into 1 and c from 3
    // into 2; the removed 1 is not above the new count of 2 and becomes 0, 0 stays, and 9 becomes
    // 1. Removing "3: c" leaves 1 and 2 alone, but the removed 3 is above 2 and so becomes 1.
    const Case cases[] = {
        {L"1: a", {L"1: b", L"2: c"}, {0, 1, 2, 0, 1}},
        {L"2: b", {L"1: a", L"2: c"}, {1, 0, 2, 0, 1}},
        {L"3: c", {L"1: a", L"2: b"}, {1, 2, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        ZCLUTData lutSet;
        lutSet.addLUT(L"a");
        lutSet.addLUT(L"b");
        lutSet.addLUT(L"c");
        // The single column marks c's table, so that it can be recognised after c has been
        // renumbered.
        lutSet.lut(L"c").addHeader(ILUTData::Horizontal, L"marker", 0, false, ILUTData::Ascending);
        lutSet.setNumApertures(1);
        lutSet.addSource(L"s");
        // Five numbers are stored although one aperture gives three; the rewriting covers the
        // whole vector whatever its length.
        lutSet.assignment(L"s") = {1, 2, 3, 0, 9};
        RecordingListener events;
        lutSet.addListener(events);

        lutSet.removeLUT(c.removed);
        EXPECT_EQ(c.names, lutSet.lutNames()) << c.removed;
        EXPECT_EQ(c.assignment, lutSet.assignment(L"s")) << c.removed;
        EXPECT_EQ(Events{ILUTListener::LUTsChanged}, events.events) << c.removed;

        // Tables move with their names and keep reporting to the set.
        if (lutSet.hasLUT(L"c")) {
            EXPECT_EQ(1, lutSet.lut(L"c").getCount(ILUTData::Horizontal)) << c.removed;
            lutSet.lut(L"c").setData(0, 0, L"1");
            EXPECT_EQ(2u, events.events.size()) << c.removed;
        }
        // The listener dies before lutSet at the end of each round, so it has to be detached here.
        lutSet.removeListener(events);
    }
}

TEST_F(ZCLUTDataTest, RemovingNeedsAFullName)
{
    set.addLUT(L"a");
    listener.events.clear();
    // Names that match no LUT are ignored, with or without a number. Only the bare plane name of a
    // LUT that is held throws.
    set.removeLUT(L"missing");
    set.removeLUT(L"4: a");
    EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.removeLUT(L"a"); }));
    EXPECT_EQ((std::vector<String>{L"1: a"}), set.lutNames());
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ZCLUTDataTest, RenamingALUT)
{
    set.addLUT(L"a");
    set.addLUT(L"b");
    listener.events.clear();

    EXPECT_EQ(String(L"1: a"), set.renameLUT(L"1: a", L"1: a"));
    EXPECT_TRUE(listener.events.empty());

    // In order: an old name without its number, a new name without one, an old name not held, a
    // new name already taken, and "02: b", which differs from "2: b" only in how the number is
    // written.
    const wchar_t* const refused[][2] = {
        {L"a", L"3: a"}, {L"1: a", L"x"}, {L"5: z", L"6: z"}, {L"1: a", L"2: b"}, {L"1: a", L"02: b"},
    };
    for (const auto& names : refused) {
        EXPECT_EQ(String(L"Internal Error."), thrownMessage([&] { set.renameLUT(names[0], names[1]); })) << names[0];
    }
    EXPECT_EQ((std::vector<String>{L"1: a", L"2: b"}), set.lutNames());

    // Renaming may leave gaps in the numbers, and the list is sorted again by the new number.
    EXPECT_EQ(String(L"7: front"), set.renameLUT(L"1: a", L"7: front"));
    EXPECT_EQ((std::vector<String>{L"2: b", L"7: front"}), set.lutNames());
    EXPECT_EQ(Events{ILUTListener::LUTsChanged}, listener.events);
    set.lut(7).addHeader(ILUTData::Horizontal, L"1", 0, false, ILUTData::Ascending);
    // The renamed table still reports to the set: the rename gave the first event, this cell the
    // second.
    set.lut(7).setData(0, 0, L"x");
    EXPECT_EQ(2u, listener.events.size());

    // New numbers continue after the largest one held.
    EXPECT_EQ(8, set.addLUT(L"c"));
}

// A key whose number cannot be read makes every operation that reads numbers fail, without
// harming the set.
TEST_F(ZCLUTDataTest, KeysWithoutANumberRefuseNumberReading)
{
    set.addLUT(L"a");
    set.addLUT(L"b");
    // Renaming accepts a number part that is not a number; the failure appears only once an
    // operation has to read it.
    set.renameLUT(L"2: b", L"x: b");
    EXPECT_THROW(set.addLUT(L"c"), Base::ValueException);
    // Even a plain query throws here instead of answering false.
    EXPECT_THROW(set.hasLUT(5), Base::ValueException);
    // The removal fails before anything is taken out, as the unchanged names below show.
    EXPECT_THROW(set.removeLUT(L"1: a"), Base::ValueException);
    EXPECT_EQ((std::vector<String>{L"1: a", L"x: b"}), set.lutNames());
}

TEST_F(ZCLUTDataTest, CopiesOwnTheirLUTsAndReportToTheirOwnListeners)
{
    set.addLUT(L"a");
    set.lut(L"a").addHeader(ILUTData::Horizontal, L"1", 0, false, ILUTData::Ascending);
    set.setNumApertures(1);
    set.addSource(L"s");
    set.setMaxV3(5.0);
    listener.events.clear();

    ZCLUTData copy(set);
    ZCLUTData assigned;
    assigned = set;
    for (ZCLUTData* other : {&copy, &assigned}) {
        EXPECT_EQ(set.lutNames(), other->lutNames());
        EXPECT_EQ(LUTTest::dump(set.lut(1)), LUTTest::dump(other->lut(1)));
        EXPECT_EQ(5.0, other->maxV3());
        EXPECT_EQ(std::vector<int>(3, 0), other->assignment(L"s"));

        // The copy carries the original's listeners, and its tables report to the copy.
        RecordingListener own;
        other->addListener(own);
        other->lut(1).setData(0, 0, L"9");
        EXPECT_EQ(Events{ILUTListener::LUTsChanged}, own.events);
        // The copies outlive this loop-local listener, so it is detached before the round ends.
        other->removeListener(own);
        // The cell written in the copy is still empty in the original, so the tables are not
        // shared.
        EXPECT_EQ(String(), set.lut(1).getData(0, 0));
    }
    // The fixture's listener was carried into both copies and heard one cell change from each.
    EXPECT_EQ(Events(2, ILUTListener::LUTsChanged), listener.events);

    listener.events.clear();
    set.lut(1).setData(0, 0, L"1");
    // Exactly one event: the copies hold the same listener, so a table still tied to them would
    // add more.
    EXPECT_EQ(Events{ILUTListener::LUTsChanged}, listener.events);
}

}  // namespace
