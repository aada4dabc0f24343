// The five curve groups: which records form one curve, in which order, and what a refused call does.
#include "PlugIns/Utilities/Curves/CurveGroups.h"

#include "CurveRecords.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <type_traits>
#include <string>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using testing::ElementsAre;
using testing::MatchesRegex;
using Values = CurveRecords::Values;

// Each TYPED_TEST below is compiled and run once for each of the five group types, with TypeParam
// as the group. Such a test may use only what all five offer, and its records must suit the rules
// of all five.
template <class Group> class EveryGroupTest : public testing::Test { };
using Groups = testing::Types<PlugIn::SPSCurves, PlugIn::AtMaCurves, PlugIn::SignalOverTimeCurves,
                              PlugIn::PhaseAmplitudeCurves, PlugIn::UnspecificCurves>;
TYPED_TEST_SUITE(EveryGroupTest, Groups);

TYPED_TEST(EveryGroupTest, EmptyGroupsAndMemberAccess)
{
    TypeParam group;
    EXPECT_EQ(group.getCurveCount(), 0);
    EXPECT_EQ(group.getBrickletCount(), 0);
    group.sortCurves();
    EXPECT_EQ(group.getCurveCount(), 0);

    CurveRecords records;
    BrickletInfo* first = records.make(Values{});
    group.addBrickletInfo(first);
    ASSERT_EQ(group.getCurveCount(), 1);
    // A reference into the group's own list of curves. It must not be used once clear() has run
    // further down.
    const auto& curve = group.getCurves().front();
    EXPECT_EQ(curve.getBrickletInfo(0), first);
    // An index outside the curve gives nullptr and no error, both below zero and at the count.
    EXPECT_EQ(curve.getBrickletInfo(-1), nullptr);
    EXPECT_EQ(curve.getBrickletInfo(curve.getBrickletCount()), nullptr);
    EXPECT_TRUE(group.containsBrickletInfo(first));
    // The new record has the same values as the first one and is still not contained, so
    // membership goes by the record itself and not by its contents.
    EXPECT_FALSE(group.containsBrickletInfo(records.make(Values{})));
    group.clear();
    EXPECT_EQ(group.getCurveCount(), 0);
    EXPECT_EQ(first->getScanCycleCount(), 0);  // the records stay
}

// Curves of run cycles 2, 0 and 1 stand as 0, 1, 2 after sorting; every kind.
TYPED_TEST(EveryGroupTest, CurvesAreSortedByRunCycle)
{
    TypeParam group;
    CurveRecords records;
    // Different run cycles give three separate curves in all five kinds, so sorting has whole
    // curves to reorder.
    for (int run : {2, 0, 1}) {
        group.addBrickletInfo(records.make(Values{run, 5}));
    }
    group.sortCurves();
    std::vector<int> runs;
    for (const auto& curve : group.getCurves()) {
        runs.push_back(curve.getRunCycleCount());
    }
    EXPECT_THAT(runs, ElementsAre(0, 1, 2));
}

// A refused call reports itself and changes nothing: a null record everywhere, a record that a curve
// already accepts given to createCurve, a record that a curve refuses given to it directly.
TYPED_TEST(EveryGroupTest, RefusedCallsLeaveTheGroupAsItWas)
{
    using Curve = std::decay_t<decltype(TypeParam().getCurves().front())>;
    TypeParam group;
    CurveRecords records;
    // Two linked neighbours, of which only the first is filed. The second would be accepted by the
    // existing curve in all five kinds, which is what createCurve has to refuse as a duplicate.
    std::vector<BrickletInfo*> run = records.chain({true, true});
    group.addBrickletInfo(run[0]);
    // Run, scan cycle, channel and file all differ and the record is not linked, so no kind of
    // curve has a reason to accept it.
    BrickletInfo* stranger = records.make(Values{9, 9, L"Other", L"/data/Other_0001.zelb"});
    const std::string before = scanCycles(group);

    // The exception text is the same for all refusals, so the text that tells them apart is looked
    // for in the trace.
    struct Refusal {
        std::function<void()> call;
        std::string traced;
    };
    const std::string invalid = "Invalid bricklet information pointer.";
    // The last call needs the const_cast because the group hands out its curves as const. It goes
    // round the group's own search for a fitting curve, which would have opened a new curve for
    // the stranger instead of refusing it.
    const std::vector<Refusal> refusals = {
        {[&] { group.addBrickletInfo(nullptr); }, invalid},
        {[&] { group.findCurve(nullptr); }, invalid},
        {[&] { group.createCurve(nullptr); }, invalid},
        {[&] { group.getCurves().front().belongs(nullptr); }, invalid},
        {[&] { Curve curve(nullptr); }, invalid},
        {[&] { group.createCurve(run[1]); }, Base::String(Curve::duplicateText).getString(false)},
        {[&] { const_cast<Curve&>(group.getCurves().front()).addBrickletInfo(stranger); },
         Base::String(Curve::refusalText).getString(false)},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.traced);
        LogCapture capture;
        EXPECT_EQ(thrownMessage(refusal.call), L"Internal classification error.");
        std::string pattern;
        // The text becomes part of a regular expression, so full stops and parentheses are
        // escaped: "pointer." turns into "pointer\.". A text with another special character would
        // need that character added here.
        for (const char c : refusal.traced) {
            pattern += std::string(c == '.' || c == '(' || c == ')' ? "\\" : "") + c;
        }
        // The trace gets two messages in this order: the particular reason with its line and
        // source file, then the general text. The error log gets only the general one.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre(MatchesRegex("Error: " + pattern + " - line [0-9]+ in [A-Za-z]+\\.(cpp|h)"),
                                "Error: Internal classification error."));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Internal classification error."));
        EXPECT_EQ(scanCycles(group), before);
        EXPECT_EQ(group.getCurveCount(), 1);
    }
}

TEST(CurveGroupsTest, TheTextsOfTheKinds)
{
    using PlugIn::AtMaCurve;
    using PlugIn::PhaseAmplitudeCurve;
    using PlugIn::SignalOverTimeCurve;
    using PlugIn::SPSCurve;
    using PlugIn::UnspecificCurve;
    // The wording cannot be built from one pattern. The found text names the group for
    // signal-over-time and phase/amplitude curves but the single curve for the other three, and
    // only AtMaCurve takes "An".
    const std::vector<std::wstring> texts = {
        SPSCurve::refusalText,          SPSCurve::duplicateText,          SPSCurve::foundText,
        AtMaCurve::refusalText,         AtMaCurve::duplicateText,         AtMaCurve::foundText,
        SignalOverTimeCurve::refusalText, SignalOverTimeCurve::duplicateText, SignalOverTimeCurve::foundText,
        PhaseAmplitudeCurve::refusalText, PhaseAmplitudeCurve::duplicateText, PhaseAmplitudeCurve::foundText,
        UnspecificCurve::refusalText,   UnspecificCurve::duplicateText,   UnspecificCurve::foundText,
    };
    EXPECT_THAT(texts,
                ElementsAre(L"Given BrickletInfo does not belong to this SPSCurve object.",
                            L"A SPSCurve object for given BrickletInfo already exists in SPSCurves",
                            L"Given BrickletInfo does not belong to the found SPSCurve object.",
                            L"Given BrickletInfo does not belong to this AtMaCurve object.",
                            L"An AtMaCurve object for given BrickletInfo already exists in AtMaCurves",
                            L"Given BrickletInfo does not belong to the found AtMaCurve object.",
                            L"Given BrickletInfo does not belong to this SignalOverTimeCurve object.",
                            L"A SignalOverTimeCurve object for given BrickletInfo already exists in SignalOverTimeCurves",
                            L"Given BrickletInfo does not belong to the found SignalOverTimeCurves object.",
                            L"Given BrickletInfo does not belong to this PhaseAmplitudeCurve object.",
                            L"A PhaseAmplitudeCurve object for given BrickletInfo already exists in PhaseAmplitudeCurves",
                            L"Given BrickletInfo does not belong to the found PhaseAmplitudeCurves object.",
                            L"Given BrickletInfo does not belong to this UnspecificCurve object.",
                            L"A UnspecificCurve object for given BrickletInfo already exists in UnspecificCurves",
                            L"Given BrickletInfo does not belong to the found UnspecificCurve object."));
}

// Linked records: a curve is one run of selected bricklets that follow each other, whatever the
// filing order; an unselected bricklet splits a chain.
TEST(CurveGroupsTest, LinkedCurvesAreRunsOfSelectedNeighbours)
{
    // The flags describe one chain of linked bricklets, and filingOrder gives indices into it. It
    // may name only selected positions, because chain() can hold nullptr at the others. In the
    // expected text a bar separates curves and a comma separates scan cycles, which count from 1
    // along the chain.
    struct Case {
        const char* name;
        std::vector<bool> selected;
        std::vector<size_t> filingOrder;
        std::string expected;
    };
    // In "middle last" scan cycles 1 and 3 share a curve before 2 is filed, so the link through
    // the selected neighbour counts and not what the curve already holds. In "split runs filed
    // across" 5 opens the first curve, 1 the second, then 4 joins the first and 2 the second.
    // Sorting orders the members, but both curves have the same run cycle and keep their order,
    // which gives "4,5|1,2".
    const std::vector<Case> cases = {
        {"in order", {true, true, true}, {0, 1, 2}, "1,2,3"},
        {"last first", {true, true, true}, {2, 1, 0}, "1,2,3"},
        {"middle last", {true, true, true}, {0, 2, 1}, "1,2,3"},
        {"alone between unselected neighbours", {true, false, true, false, true, true}, {0, 2, 4, 5}, "1|3|5,6"},
        {"split runs filed across", {true, true, false, true, true}, {4, 0, 3, 1}, "4,5|1,2"},
        {"not linked at all", {true}, {0}, "1"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        CurveRecords records;
        const std::vector<BrickletInfo*> run = records.chain(entry.selected);
        PlugIn::SPSCurves sps;
        PlugIn::PhaseAmplitudeCurves phaseAmplitude;
        for (size_t index : entry.filingOrder) {
            sps.addBrickletInfo(run[index]);
            phaseAmplitude.addBrickletInfo(run[index]);
        }
        sps.sortCurves();
        EXPECT_EQ(scanCycles(sps), entry.expected);
        EXPECT_EQ(sps.getBrickletCount(), static_cast<int>(entry.filingOrder.size()));
        // For the phase/amplitude group only the number of curves is compared, because its members
        // are sorted by channel name first and not by scan cycle.
        EXPECT_EQ(phaseAmplitude.getCurveCount(), sps.getCurveCount());
    }
}

// Atom-manipulation and unspecific curves: one run cycle in one result file, whatever the channel.
TEST(CurveGroupsTest, KeyedCurvesGatherARunCycleOfAFile)
{
    // Four keys in six records: run 1 and run 2 of /a, run 1 of /b and run 1 of /A. Upper and
    // lower case make different files, and channel "I" joins the "Ztip" records of its run.
    const std::vector<Values> filed = {
        {1, 3, L"Ztip", L"/a_0001.zelb"},  {1, 1, L"I", L"/a_0001.zelb"},  {2, 1, L"Ztip", L"/a_0001.zelb"},
        {1, 2, L"Ztip", L"/b_0001.zelb"},  {1, 2, L"Ztip", L"/a_0001.zelb"}, {1, 1, L"Ztip", L"/A_0001.zelb"},
    };
    CurveRecords records;
    PlugIn::AtMaCurves atoms;
    PlugIn::UnspecificCurves unspecific;
    for (const Values& values : filed) {
        BrickletInfo* record = records.make(values);
        atoms.addBrickletInfo(record);
        unspecific.addBrickletInfo(record);
    }
    // Before sorting: curves in the order of their first records, members in filing order.
    EXPECT_EQ(scanCycles(atoms), "3,1,2|1|2|1");
    atoms.sortCurves();
    unspecific.sortCurves();
    // Sorted by run cycle, the three curves of run 1 come first in the order in which they were
    // created (/a, /b, /A), and run 2 of /a moves from second place to last.
    EXPECT_EQ(scanCycles(atoms), "1,2,3|2|1|1");
    EXPECT_EQ(scanCycles(unspecific), scanCycles(atoms));
    EXPECT_EQ(atoms.getCurves().front().getParentResultFileSpec(), L"/a_0001.zelb");
    EXPECT_EQ(atoms.getBrickletCount(), 6);
}

// Signal over time: a curve takes only the record that continues it.
TEST(CurveGroupsTest, SignalOverTimeCurvesContinueInFilingOrder)
{
    // The member expecting lists, curve by curve, the scan cycle that the curve would take next
    // once all records are filed.
    struct Case {
        const char* name;
        std::vector<Values> filed;
        std::string expected;
        std::vector<long long> expecting;
    };
    // With 1, 3, 2 the first curve waits for 2, so 3 opens a second curve. Then 2 continues the
    // first, which now waits for 3, but the two curves are not joined. In the last case the
    // expectation after 2147483647 is 2147483648, beyond int. That is why it is a long long, and
    // the smallest int opens a new curve instead of continuing through an overflow.
    const std::vector<Case> cases = {
        {"1, 2, 3", {{0, 1}, {0, 2}, {0, 3}}, "1,2,3", {4}},
        {"1, 3, 2", {{0, 1}, {0, 3}, {0, 2}}, "1,2|3", {3, 4}},
        {"two channels", {{0, 1, L"A"}, {0, 2, L"B"}, {0, 2, L"A"}}, "1,2|2", {3, 3}},
        {"two files", {{0, 1, L"A", L"/x"}, {0, 2, L"A", L"/y"}}, "1|2", {2, 3}},
        {"two runs", {{0, 1}, {1, 2}}, "1|2", {2, 3}},
        {"a gap", {{0, 1}, {0, 3}, {0, 4}}, "1|3,4", {2, 5}},
        {"the last scan cycle", {{0, 2147483647}, {0, -2147483647 - 1}}, "2147483647|-2147483648",
         {2147483648LL, -2147483647}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        CurveRecords records;
        PlugIn::SignalOverTimeCurves group;
        for (const Values& values : entry.filed) {
            // The group is not sorted afterwards, so the expected text shows the curves as filing
            // created them.
            group.addBrickletInfo(records.make(values));
        }
        EXPECT_EQ(scanCycles(group), entry.expected);
        std::vector<long long> expecting;
        for (const PlugIn::SignalOverTimeCurve& curve : group.getCurves()) {
            expecting.push_back(curve.getExpectedScanCycleCount());
        }
        EXPECT_EQ(expecting, entry.expecting);
    }
    // Adding a member again changes nothing, the expectation included.
    CurveRecords records;
    BrickletInfo* first = records.make({0, 1});
    PlugIn::SignalOverTimeCurve curve(first);
    BrickletInfo* second = records.make({0, 2});
    curve.addBrickletInfo(second);
    // The curve holds scan cycles 1 and 2 and waits for 3, so the record with 2 no longer
    // continues it and is refused.
    EXPECT_EQ(thrownMessage([&] { curve.addBrickletInfo(second); }), L"Internal classification error.");
    EXPECT_EQ(curve.getBrickletCount(), 2);
    EXPECT_EQ(curve.getExpectedScanCycleCount(), 3);
}

TEST(CurveGroupsTest, PhaseAndAmplitudeMembersByChannelName)
{
    CurveRecords records;
    std::vector<BrickletInfo*> run = records.chain({true, true, true, true, true});
    // The names are given in filing order and set after the chain is made. Links alone decide the
    // curve, so five different channels still form one.
    const std::vector<std::wstring> names = {L"phase", L"amp", L"Amp", L"Am", L"Phase"};
    for (size_t i = 0; i < run.size(); ++i) {
        run[i]->setChannelName(names[i]);
    }
    PlugIn::PhaseAmplitudeCurves group;
    for (BrickletInfo* record : run) {
        group.addBrickletInfo(record);
    }
    group.sortCurves();
    ASSERT_EQ(group.getCurveCount(), 1);
    const PlugIn::PhaseAmplitudeCurve& curve = group.getCurves().front();
    std::vector<std::wstring> sorted;
    for (int i = 0; i < curve.getBrickletCount(); ++i) {
        sorted.push_back(curve.getBrickletInfo(i)->getChannelName());
    }
    // The comparison goes by character code: capitals come before small letters, and a shorter
    // name comes before a longer one that begins with it.
    EXPECT_THAT(sorted, ElementsAre(L"Am", L"Amp", L"Phase", L"amp", L"phase"));
    // This is the scan cycle of the record filed first, "phase", although "Am" with scan cycle 4
    // now stands at the front.
    EXPECT_EQ(curve.getScanCycleCount(), 1);
}

// Equal keys keep their filing order, so that two exports of one selection agree.
TEST(CurveGroupsTest, EqualKeysKeepTheirFilingOrder)
{
    CurveRecords records;
    PlugIn::UnspecificCurves group;
    std::vector<BrickletInfo*> filed;
    // Scan cycles alternate between 0 and 1, so each key occurs twenty times. A handful of records
    // would prove little, since a sort that is not stable can leave a short list in order by
    // chance.
    for (int i = 0; i < 40; ++i) {
        filed.push_back(records.make({0, i % 2}));
        group.addBrickletInfo(filed.back());
    }
    group.sortCurves();
    const PlugIn::UnspecificCurve& curve = group.getCurves().front();
    // Records with scan cycle 0 take positions 0 to 19 and those with 1 take 20 to 39. Position 3
    // must hold filed[6] and position 23 must hold filed[7].
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(curve.getBrickletInfo(i), filed[static_cast<size_t>(2 * i)]);
        EXPECT_EQ(curve.getBrickletInfo(20 + i), filed[static_cast<size_t>(2 * i + 1)]);
    }
}

// The groups find a record's curve through an index; what they build is what a walk over every curve
// in order, asking each whether it takes the record, would build. Random chains, runs, channels and
// files, filed in random order, sorted, then filed again.
template <class Curve> std::string members(const std::vector<Curve>& curves)
{
    // Records are written by address, so two with equal values cannot be mistaken for each other.
    // The bar in front of each curve shows where it starts: curves of two and one members read
    // "|a,b,|c,".
    std::string text;
    for (const Curve& curve : curves) {
        text += "|";
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            text += std::to_string(reinterpret_cast<uintptr_t>(curve.getBrickletInfo(i))) + ",";
        }
    }
    return text;
}

// Files the records into the curves as a walk over them in order would.
template <class Curve> void walkFiling(std::vector<Curve>& curves, const std::vector<BrickletInfo*>& filed)
{
    // The first curve that accepts a record gets it, and the break keeps it out of later curves
    // that would accept it too. A new curve is added only after the inner loop, because growing
    // the vector would invalidate the references used there.
    for (BrickletInfo* record : filed) {
        bool taken = false;
        for (Curve& curve : curves) {
            if (curve.belongs(record)) {
                curve.addBrickletInfo(record);
                taken = true;
                break;
            }
        }
        if (!taken) {
            curves.emplace_back(record);
        }
    }
}

// Random runs of linked bricklets with random run cycles, scan cycles, channels and files.
std::vector<BrickletInfo*> randomRecords(CurveRecords& records, std::mt19937& random)
{
    // Six chains of one to eight bricklets, each selected with a chance of three in four. Run,
    // channel and file are common to a chain and have only twelve combinations, so chains often
    // share them and the keyed groups have to merge their records.
    std::vector<BrickletInfo*> filed;
    for (int chain = 0; chain < 6; ++chain) {
        std::vector<bool> selected;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i) {
            selected.push_back(random() % 4 != 0);
        }
        Values values;
        values.run = static_cast<int>(random() % 3);
        values.channel = random() % 2 ? L"A" : L"B";
        values.file = random() % 2 ? L"/x" : L"/y";
        for (BrickletInfo* record : records.chain(selected, values)) {
            // Unselected places in the chain have no record to file.
            if (record != nullptr) {
                // Only five values are possible, so repeated scan cycles, gaps and steps backwards
                // are common. Signal-over-time curves then often break off and start again.
                record->setScanCycleCount(static_cast<int>(random() % 5));
                filed.push_back(record);
            }
        }
    }
    std::shuffle(filed.begin(), filed.end(), random);
    return filed;
}

// The group and the plain walk are given the same records in the same order, and curves, members
// and their order must agree after each of two filings. An ASSERT that fails leaves only this
// function, so the caller goes on with the next kind of group.
template <class Group> void checkAgainstTheWalk(std::mt19937& random, int rounds)
{
    using Curve = std::decay_t<decltype(Group().getCurves().front())>;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        CurveRecords records;
        const std::vector<BrickletInfo*> filed = randomRecords(records, random);
        Group group;
        for (BrickletInfo* record : filed) {
            group.addBrickletInfo(record);
        }
        std::vector<Curve> walked;
        walkFiling(walked, filed);
        ASSERT_EQ(members(group.getCurves()), members(walked));
        // Sorted, the index follows the new order of the curves when more records come.
        group.sortCurves();
        // The walk starts its second part from a copy of the sorted curves, so both sides have the
        // same order of curves before more records come. An index that still pointed to positions
        // from before the sorting would put records into the wrong curves and show up in the
        // comparison below.
        walked = group.getCurves();
        // These come from the same CurveRecords object but form new chains. For the linked kinds
        // they open curves of their own, while the keyed kinds can add them to curves that already
        // exist.
        const std::vector<BrickletInfo*> more = randomRecords(records, random);
        for (BrickletInfo* record : more) {
            group.addBrickletInfo(record);
        }
        walkFiling(walked, more);
        ASSERT_EQ(members(group.getCurves()), members(walked));
    }
}

TEST(CurveGroupsTest, TheIndexFindsWhatTheWalkFinds)
{
    // The fixed seed makes a failing round repeatable. All five calls draw from this one
    // generator, so changing a number of rounds, the order of the calls or the draws in
    // randomRecords() gives the later kinds different records.
    std::mt19937 random(52);
    checkAgainstTheWalk<PlugIn::SPSCurves>(random, 200);
    checkAgainstTheWalk<PlugIn::AtMaCurves>(random, 200);
    checkAgainstTheWalk<PlugIn::SignalOverTimeCurves>(random, 200);
    checkAgainstTheWalk<PlugIn::PhaseAmplitudeCurves>(random, 200);
    checkAgainstTheWalk<PlugIn::UnspecificCurves>(random, 200);
}

}  // namespace
