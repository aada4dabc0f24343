// Relations between the bricklets of a result set: repetition links, removal of an older copy of a
// data file, and references by location; and a scenario that compares the indexed bookkeeping with
// the plain walks over the list.
#include "ResultSetFixtures.h"

#include "Support/LogCapture.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using namespace ResultSetFixtures;
using Store::BrickletDescriptor;
using Store::ExpResult;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Entry = RecordingListener::Entry;

// The display strings of a descriptor's predecessor and successor, "-" for none.
std::string linksOf(const BrickletDescriptor* bricklet)
{
    const BrickletDescriptor* predecessor = bricklet->getPredecessor();
    const BrickletDescriptor* successor = bricklet->getSuccessor();
    // The neighbours are dereferenced for their names, so the result shows which descriptors are
    // linked and not just that a link exists. The middle of three repetitions gives "Z 5-1 < Z 5-2
    // > Z 5-3".
    return (predecessor ? narrow(predecessor->getDisplayString()) : "-") + " < " +
        narrow(bricklet->getDisplayString()) + " > " + (successor ? narrow(successor->getDisplayString()) : "-");
}

// One string per bricklet in list order, so a matcher on the vector checks the order of the list
// together with both directions of each link.
std::vector<std::string> linksOf(const ExpResult& result)
{
    std::vector<std::string> links;
    for (const BrickletDescriptor* bricklet : getBricklets(result)) {
        links.push_back(linksOf(bricklet));
    }
    return links;
}

// One row of the table below: dimensions goes into the channel data, view is the view type, and
// linked tells whether cycles 1, 2 and 3 must form one chain or stay apart.
struct RepetitionCase {
    const char* name;
    int dimensions;
    const char* view;
    std::vector<Instance> instances;
    std::vector<Parameter> parameters;
    bool linked;
};

TEST(BrickletRelations, RepetitionsOfTheLinkedKinds)
{
    // Signal over time and the ESp kinds link without any parameter. Spectra and force curves need
    // their own instance and repetition parameter: the force curve row that carries only the
    // Spectroscopy instance with Device_1_Repetitions stays unlinked, while ForceCurve with
    // Repetitions links.
    const RepetitionCase cases[] = {
        {"signal over time", 1, "CONTICRV", {}, {}, true},
        {"ESp region", 2, "CONCRVST", {}, {}, true},
        {"ESp snapshot sequence", 3, "CONCRVST", {}, {}, true},
        {"spectroscopy without repetitions", 1, "1DOF3DSC", {}, {}, false},
        {"spectroscopy with repetitions",
         1,
         "1DOF3DSC",
         {Instance{u"Spec", u"Spectroscopy", {}}},
         {Parameter{u"Spec", u"Device_1_Repetitions", u"", u"3"}},
         true},
        {"force curve without repetitions",
         1,
         "FRCCURVE",
         {Instance{u"Spec", u"Spectroscopy", {}}},
         {Parameter{u"Spec", u"Device_1_Repetitions", u"", u"3"}},
         false},
        {"force curve with repetitions",
         1,
         "FRCCURVE",
         {Instance{u"Force", u"ForceCurve", {}}},
         {Parameter{u"Force", u"Repetitions", u"", u"3"}},
         true},
        {"1D curve", 1, "1DSIMPLE", {}, {}, false},
    };
    for (const RepetitionCase& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        const int64_t z = dataId('Z', 5);
        chain.meta(u"2.1.5").structure(test.instances);
        // A row without parameters writes no parameter step at all, which is a different input
        // from a step with an empty list.
        if (!test.parameters.empty()) {
            chain.parameters(test.parameters);
        }
        chain.ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", test.dimensions}});
        // The single marker stands before all three files, so every row has the same location
        // throughout and a missing link cannot come from differing locations.
        chain.view(test.view, 10, u"v").marker(stsMarker(z, 1));
        // The cycles arrive in ascending order without gaps, so each file finds its predecessor,
        // one cycle less, as the newest bricklet before it. Only the kind of data decides whether
        // the link is made.
        chain.dataFile("B--5_1.Z_zelb", brickletBody(z, 1));
        chain.dataFile("B--5_2.Z_zelb", brickletBody(z, 2));
        chain.dataFile("B--5_3.Z_zelb", brickletBody(z, 3));
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        if (test.linked) {
            EXPECT_THAT(linksOf(result),
                        ElementsAre("- < Z 5-1 > Z 5-2", "Z 5-1 < Z 5-2 > Z 5-3", "Z 5-2 < Z 5-3 > -"));
        } else {
            EXPECT_THAT(linksOf(result), ElementsAre("- < Z 5-1 > -", "- < Z 5-2 > -", "- < Z 5-3 > -"));
        }
    }
}

// Whether spectra are repetitions follows the structure and the parameters as they change within
// the chain: a parameter change, new parameters and a new structure each take effect at once.
TEST(BrickletRelations, SpectroscopyRepetitionsFollowTheParametersAsTheyChange)
{
    const Parameter repetitions{u"Spec", u"Device_1_Repetitions", u"", u"3"};
    const Parameter other{u"Spec", u"Device_1_Points", u"", u"7"};
    // The change runs between cycles 2 and 3, and links lists the expected strings for cycles 1 to
    // 4. A link is decided when the later bricklet is added: after repetitions are switched on,
    // 5-3 links back to 5-2 but 5-1 and 5-2 stay apart, and after they are switched off the link
    // from 5-1 to 5-2 remains.
    const struct {
        const char* name;
        std::vector<Parameter> before;
        std::function<void(Chain&)> change;
        std::vector<const char*> links;
    } cases[] = {
        {"added by a parameter change",
         {other},
         [&](Chain& chain) { chain.parameterChange(repetitions); },
         {"- < Z 5-1 > -", "- < Z 5-2 > Z 5-3", "Z 5-2 < Z 5-3 > Z 5-4", "Z 5-3 < Z 5-4 > -"}},
        {"left out by new parameters",
         {repetitions},
         [&](Chain& chain) { chain.parameters({other}); },
         {"- < Z 5-1 > Z 5-2", "Z 5-1 < Z 5-2 > -", "- < Z 5-3 > -", "- < Z 5-4 > -"}},
        {"a structure without the spectroscopy instance",
         {repetitions},
         [&](Chain& chain) {
             // The instance keeps the name Spec and the parameters are untouched; only its type
             // differs. The name alone is therefore not enough for the spectra to count as
             // repetitions.
             chain.structure({Instance{u"Spec", u"LarkspanScanner", {}}});
         },
         {"- < Z 5-1 > Z 5-2", "Z 5-1 < Z 5-2 > -", "- < Z 5-3 > -", "- < Z 5-4 > -"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        const int64_t z = dataId('Z', 5);
        chain.meta(u"2.1.5").structure({Instance{u"Spec", u"Spectroscopy", {}}}).parameters(test.before);
        chain.ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
        chain.view("1DOF3DSC", 10, u"v").marker(stsMarker(z, 1));
        chain.dataFile("B--5_1.Z_zelb", brickletBody(z, 1)).dataFile("B--5_2.Z_zelb", brickletBody(z, 2));
        // Two files lie on each side of the change, so every row shows one pair entirely before
        // it, one pair entirely after it and one pair across it.
        test.change(chain);
        chain.dataFile("B--5_3.Z_zelb", brickletBody(z, 3)).dataFile("B--5_4.Z_zelb", brickletBody(z, 4));
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        EXPECT_THAT(linksOf(result), testing::ElementsAreArray(test.links));
        // The type is 0 for every bricklet, linked or not, so the differing links cannot be
        // explained by a differing bricklet type.
        for (const BrickletDescriptor* bricklet : getBricklets(result)) {
            EXPECT_EQ(bricklet->getBrickletType(), 0) << linksOf(bricklet);
        }
    }
}

TEST(BrickletRelations, RepetitionWalkStopsAtTheNewestOfTheMeasurement)
{
    TemporaryFolder folder;
    Chain chain(folder);
    // Both ids belong to channel Z and have the same view, so the two measurements differ only in
    // the data id and its run, 5 against 6.
    const int64_t z = dataId('Z', 5);
    const int64_t other = dataId('Z', 6);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}},
                             {ChannelData{z, 10, u"Z", 1}, ChannelData{other, 10, u"Z", 1}});
    chain.view("CONTICRV", 10, u"v");
    // Cycle 3 after cycle 1: no predecessor. Cycle 2 after 4 does not look further back to 1.
    chain.dataFile("B--5_1.Z_zelb", brickletBody(z, 1)).dataFile("B--5_3.Z_zelb", brickletBody(z, 3));
    chain.dataFile("B--5_4.Z_zelb", brickletBody(z, 4)).dataFile("B--5_2.Z_zelb", brickletBody(z, 2));
    // Another channel-data id or run does not count as the same measurement.
    chain.dataFile("B--6_5.Z_zelb", brickletBody(other, 5)).dataFile("B--5_5.Z_zelb", brickletBody(z, 5));
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    // Cycle 5 of run 5 passes over Z 6-5 and stops at Z 5-2, the newest of its own measurement.
    // Since 2 is not 5 - 1 it gets no predecessor, although Z 5-4 is still further back in the
    // list. Z 5-4 itself linked because Z 5-3 was the newest when it arrived.
    EXPECT_THAT(linksOf(result),
                ElementsAre("- < Z 5-1 > -", "- < Z 5-3 > Z 5-4", "Z 5-3 < Z 5-4 > -", "- < Z 5-2 > -", "- < Z 6-5 > -",
                            "- < Z 5-5 > -"));
}

// The same cycles and markers are fed twice, once as bricklets inside the result file and once as
// separate data files. Only the embedded ones compare the location before linking.
TEST(BrickletRelations, EmbeddedRepetitionsNeedTheSameStsLocation)
{
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "embedded" : "data files");
        TemporaryFolder folder;
        Chain chain(folder);
        const int64_t z = dataId('Z', 5);
        chain.meta(u"2.1.5").structure({Instance{u"Spec", u"Spectroscopy", {}}});
        chain.parameters({Parameter{u"Spec", u"Device_1_Repetitions", u"", u"3"}});
        chain.ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
        chain.view("1DOF3DSC", 10, u"v").marker(stsMarker(z, 9));
        for (int32_t cycle = 1; cycle <= 3; ++cycle) {
            // A marker holds for the bricklets after it until the next one. Cycles 1 and 2 share
            // the location Z 5-9, and cycle 3 gets Z 5-8, which breaks the embedded chain between
            // 2 and 3 but leaves the data files linked.
            if (cycle == 3) {
                chain.marker(stsMarker(z, 8));
            }
            if (embedded) {
                chain.bricklet(z, cycle);
            } else {
                chain.dataFile("B--5_" + std::to_string(cycle) + ".Z_zelb", brickletBody(z, cycle));
            }
        }
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        if (embedded) {
            EXPECT_THAT(linksOf(result), ElementsAre("- < Z 5-1 > Z 5-2", "Z 5-1 < Z 5-2 > -", "- < Z 5-3 > -"));
        } else {
            EXPECT_THAT(linksOf(result),
                        ElementsAre("- < Z 5-1 > Z 5-2", "Z 5-1 < Z 5-2 > Z 5-3", "Z 5-2 < Z 5-3 > -"));
        }
    }
}

// Channels "Amp" and "Phase" of one group view of type "AmplPhase_V3": their atomic numbers 0 and 1.
Chain& startPhaseAmplitude(Chain& chain)
{
    // Amp has channel data for runs 1 and 2, Phase only for run 1. The second Amp run serves the
    // case in which two bricklets must not be linked because their runs differ.
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Amp"}, Channel{11, 1, u"Phase"}},
                             {ChannelData{dataId('A', 1), 10, u"Amp", 1}, ChannelData{dataId('P', 1), 11, u"Phase", 1},
                              ChannelData{dataId('A', 2), 10, u"Amp", 1}});
    chain.view("NONDESCR", 10, u"Amp").view("NONDESCR", 11, u"Phase");
    return chain.view("PHASEAMP", 0, u"AP", u"VIEW:Amp;Phase");
}

// Curves of one group are linked by their number in the view, not by their arrival, so a bricklet
// that comes later can become the predecessor of an earlier one.
TEST(BrickletRelations, PhaseAmplitudeCurvesOrderedByAtomicNumber)
{
    // The pairs give the letter of the channel and the cycle, in the order of feeding. The links
    // are listed in that same order, not along the chain: with the phase first, the first string
    // is the phase with Amp 1-1 already before it. An empty links list marks the case with two
    // runs.
    const struct {
        const char* name;
        std::vector<std::pair<char, int32_t>> bricklets;
        std::vector<const char*> links;
    } cases[] = {
        {"amplitude first", {{'A', 1}, {'P', 1}}, {"- < Amp 1-1 > Phase 1-1", "Amp 1-1 < Phase 1-1 > -"}},
        {"phase first", {{'P', 1}, {'A', 1}}, {"Amp 1-1 < Phase 1-1 > -", "- < Amp 1-1 > Phase 1-1"}},
        {"equal numbers: the new one first", {{'A', 1}, {'A', 2}}, {"Amp 1-2 < Amp 1-1 > -", "- < Amp 1-2 > Amp 1-1"}},
        {"another run is not linked", {{'A', 1}, {'A', 2}}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        startPhaseAmplitude(chain);
        const bool otherRun = test.links.empty();
        for (const auto& bricklet : test.bricklets) {
            // Only the case without links moves its second bricklet to run 2, giving Amp 1-1 and
            // Amp 2-2. In the case of equal numbers the same pairs stay in run 1 and become Amp
            // 1-1 and Amp 1-2, so the run is the only difference between the two cases.
            const int32_t run = otherRun && bricklet.second == 2 ? 2 : 1;
            chain.bricklet(dataId(bricklet.first, run), bricklet.second);
        }
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        const auto bricklets = getBricklets(result);
        // An assertion that ends the test, because the elements are accessed by index right after
        // it.
        ASSERT_EQ(bricklets.size(), 2u);
        EXPECT_EQ(bricklets[0]->getBrickletType(), 3);
        if (otherRun) {
            EXPECT_THAT(linksOf(result), ElementsAre("- < Amp 1-1 > -", "- < Amp 2-2 > -"));
        } else {
            EXPECT_THAT(linksOf(result), ElementsAre(test.links[0], test.links[1]));
        }
    }
}

// The same file is fed twice in a row. The test follows the replacement through the events, the
// list, the status texts and the log.
TEST(BrickletRelations, DataFileReadTwiceKeepsTheSecond)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    startChain(chain).dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    RecordingListener listener;
    std::vector<const BrickletDescriptor*> added;
    // Starts at a value no count can have, so a removal event that never came would not pass for
    // an empty list.
    int countAtRemoval = -1;
    listener.setAction([&](const Store::ExpResultsEvent& event) {
        // The pointers are kept for comparison only. The first one is freed during the feed and
        // must not be dereferenced afterwards.
        if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded) {
            added.push_back(event.getBrickletDescriptor());
        }
        if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletBeginRemove) {
            // Already out of the list, the new one not yet in.
            countAtRemoval = result.getBrickletCount(nullptr);
            EXPECT_EQ(event.getBrickletDescriptor(), added.front());
        }
    });
    result.addListener(listener);
    LogCapture capture;
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Warning);
    chain.feed(result);
    const std::string spec = folder.file("B--1_1.Z_zelb");
    // The removal falls between the two additions: the first copy is added, its removal is
    // announced under its display string, the next entry carries the path of the file instead, and
    // only then is the second copy reported as added.
    EXPECT_EQ(listener.getEntries(), (std::vector<Entry>{{2, "Z 1-1"}, {3, "Z 1-1"}, {4, spec}, {2, "Z 1-1"}}));
    EXPECT_EQ(countAtRemoval, 0);
    const auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 1u);
    // Both copies have the same display string, so only the address tells which of them stayed.
    EXPECT_EQ(bricklets[0], added.back());
    const std::string message = "First occurrence of result data file " + spec + " removed";
    EXPECT_THAT(getStatusTexts(result), ElementsAre(message));
    EXPECT_THAT(capture.getErrlogMessages(Base::Warning), ElementsAre("ExpResult >B_0001.zelb<: " + message));
    // The listener is declared after the result and is therefore destroyed before it, so it is
    // taken off while both still exist.
    result.removeListener(listener);
}

// A bricklet's problem stays among the status texts after the bricklet was removed (its data file
// read again); the texts are asked for only then, when the descriptor is long freed.
TEST(BrickletRelations, StatusTextOfARemovedBricklet)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 3);
    // The view is for spectra but no marker follows, so each copy reports a missing sample
    // location when it is read.
    startChain(chain).view("1DOF3DSC", 10, u"spectrum");
    chain.dataFile("B--3_7.Z_zelb", brickletBody(z, 7)).dataFile("B--3_7.Z_zelb", brickletBody(z, 7));
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    std::vector<const BrickletDescriptor*> added;
    RecordingListener listener;
    listener.setAction([&](const Store::ExpResultsEvent& event) {
        if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletAdded) {
            added.push_back(event.getBrickletDescriptor());
        }
    });
    result.addListener(listener);
    chain.feed(result);
    result.removeListener(listener);
    const auto bricklets = getBricklets(result);
    ASSERT_EQ(bricklets.size(), 1u);
    // Two additions but one remaining bricklet show that the first copy was really in the list
    // before it went, and that its status text has outlived it.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(bricklets[0], added.back());
    const std::string missing = "Data object >Z 3-7<: STS sample location is missing";
    const std::string removed = "First occurrence of result data file " + folder.file("B--3_7.Z_zelb") + " removed";
    // The second copy's problem is found before the first copy is removed.
    EXPECT_THAT(getStatusTexts(result), ElementsAre(missing, missing, removed));
    // The single status is the latest of the texts, here the message about the removal and not the
    // earlier problems.
    EXPECT_EQ(narrow(result.getStatus()), removed);
    // Cleared, the texts go with the bricklets.
    result.clearData();
    EXPECT_THAT(getStatusTexts(result), IsEmpty());
    EXPECT_EQ(narrow(result.getStatus()), "");
}

// An older copy goes only if the version contains 2.1, the bricklet comes from a data file, and no
// other file of the same channel lies between. Each row varies one of these; kept counts the
// bricklets left at the end, and in two of the rows one copy does go.
TEST(BrickletRelations, WhenBothCopiesStay)
{
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    const struct {
        const char* name;
        std::u16string version;
        std::function<void(Chain&)> bricklets;
        size_t kept;
    } cases[] = {
        {"version without 2.1", u"2.0.5",
         [&](Chain& chain) {
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
         },
         2},
        {"version containing 2.1 anywhere", u"12.1.7",
         [&](Chain& chain) {
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
         },
         1},
        {"inside the result file", u"2.1.5", [&](Chain& chain) { chain.bricklet(z, 1).bricklet(z, 1); }, 2},
        {"another channel between", u"2.1.5",
         [&](Chain& chain) {
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_1.I_zelb", brickletBody(i, 1));
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
         },
         2},
        {"another file of the channel between", u"2.1.5",
         [&](Chain& chain) {
             // Here the walk back meets cycle 2 of channel Z first. It is another file of the same
             // channel, which ends the search, so the first copy is not reached and all three
             // bricklets stay.
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1)).dataFile("B--1_2.Z_zelb", brickletBody(z, 2));
             chain.dataFile("B--1_1.Z_zelb", brickletBody(z, 1));
         },
         3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        Chain chain(folder);
        startChain(chain, test.version);
        test.bricklets(chain);
        ExpResult result(Base::String(chain.getFirstFilePath(), false));
        chain.feed(result);
        EXPECT_EQ(static_cast<size_t>(result.getBrickletCount(nullptr)), test.kept);
    }
}

TEST(BrickletRelations, RemovedCopyLeavesNoLinksBehind)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 5);
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}}, {ChannelData{z, 10, u"Z", 1}});
    chain.view("CONTICRV", 10, u"v");
    // The second copy of cycle 2 looks for its predecessor while the first copy is still in the
    // list. The newest cycle is then 2 and not 1, so it gets none; were the first copy removed
    // earlier, the search would reach cycle 1 and link to it.
    for (int32_t cycle : {1, 2, 2, 3}) {
        chain.dataFile("B--5_" + std::to_string(cycle) + ".Z_zelb", brickletBody(z, cycle));
    }
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    // The first copy of the middle one went: cycle 1 no longer points at it (the walk of linksOf
    // would read freed memory), and the second copy, which found the first as the newest of its
    // measurement, is linked only to cycle 3.
    EXPECT_THAT(linksOf(result), ElementsAre("- < Z 5-1 > -", "- < Z 5-2 > Z 5-3", "Z 5-2 < Z 5-3 > -"));
}

// A 2-D image of channel Z and spectra of channel I that point at it.
Chain& startReferences(Chain& chain, const std::u16string& version)
{
    chain.meta(version).ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}},
                            {ChannelData{dataId('Z', 1), 10, u"Z", 2}, ChannelData{dataId('I', 1), 11, u"I", 1},
                             ChannelData{dataId('I', 2), 11, u"I", 2}});
    return chain.view("2DSIMPLE", 10, u"image").view("1DOF3DSC", 11, u"spectrum");
}

TEST(BrickletRelations, ReferencesByLocationBothWays)
{
    TemporaryFolder folder;
    Chain chain(folder);
    const int64_t z = dataId('Z', 1);
    const int64_t i = dataId('I', 1);
    startReferences(chain, u"2.1.5");
    // A spectrum pointing at an image still to come, then the image, then a spectrum pointing back
    // at it, and one pointing nowhere.
    chain.marker(stsMarker(z, 2)).bricklet(i, 1).bricklet(z, 2).bricklet(i, 3);
    chain.marker(stsMarker(z, 77)).bricklet(i, 4);
    // This bricklet stands under a multi-point marker naming the same image, but the exact match
    // on the dependants of b[1] expects only the two spectra I 1-1 and I 1-3.
    chain.marker(multiPointMarker(z, 2)).bricklet(dataId('I', 2), 5);
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    const auto b = getBricklets(result);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_THAT(namesOf(result.getDependantBricklets(b[1])), UnorderedElementsAre("I 1-1", "I 1-3"));
    EXPECT_THAT(namesOf(result.getReferencedBricklets(b[0])), ElementsAre("Z 1-2"));
    EXPECT_THAT(namesOf(result.getReferencedBricklets(b[2])), ElementsAre("Z 1-2"));
    EXPECT_THAT(namesOf(result.getReferencedBricklets(b[3])), IsEmpty());
    EXPECT_THAT(namesOf(result.getReferencedBricklets(b[1])), IsEmpty());
    EXPECT_THAT(namesOf(result.getDependantBricklets(b[0])), IsEmpty());
    // The same lookup by identity alone, data id and sequence number, without a descriptor that
    // points there.
    Store::DataIdInfo id;
    id.dataId = z;
    id.sequenceNumber = 2;
    EXPECT_THAT(namesOf(result.getReferencedBricklets(&id)), ElementsAre("Z 1-2"));
    // The casts choose the overload, since a bare nullptr would fit both pointer types. Either
    // kind of null gives an empty list.
    EXPECT_THAT(result.getReferencedBricklets(static_cast<const Store::DataIdInfo*>(nullptr)), IsEmpty());
    EXPECT_THAT(result.getReferencedBricklets(static_cast<const BrickletDescriptor*>(nullptr)), IsEmpty());
    // The descriptor's own view of the same bookkeeping.
    EXPECT_THAT(namesOf(b[1]->getDependantBricklets()), UnorderedElementsAre("I 1-1", "I 1-3"));

    TemporaryFolder oldFolder;
    Chain old(oldFolder);
    // The first steps are the same as above, but with version 1.0.3 no reference is recorded in
    // either direction, although the marker names an image that is present.
    startReferences(old, u"1.0.3");
    old.marker(stsMarker(z, 2)).bricklet(i, 1).bricklet(z, 2).bricklet(i, 3);
    ExpResult oldResult(Base::String(old.getFirstFilePath(), false));
    old.feed(oldResult);
    for (const BrickletDescriptor* bricklet : getBricklets(oldResult)) {
        EXPECT_THAT(oldResult.getReferencedBricklets(bricklet), IsEmpty());
        EXPECT_THAT(oldResult.getDependantBricklets(bricklet), IsEmpty());
    }
}

// The plain walks over the list, step by step, against what the result set recorded with its
// indexes, on a generated chain with repetitions, copies read twice and references both ways.
class PlainWalk {
public:
    // Only a reference is kept, so the result set must outlive this object. Call before() ahead of
    // each step and after() once it is done; a step may add at most one bricklet.
    explicit PlainWalk(const ExpResult& result) : m_result(result) { }

    // Before a step: the list as it is, and what the walks read of each descriptor (a removed one
    // is freed by the step).
    void before()
    {
        m_before = getBricklets(m_result);
        // The facts are keyed by address, and a freed address can be given to a new descriptor.
        // Without clearing, old facts could be taken for those of another bricklet.
        m_facts.clear();
        for (const BrickletDescriptor* bricklet : m_before) {
            m_facts[bricklet] = factsOf(bricklet);
        }
    }

    // After a step: what the walks expect of the bricklet added and of a copy removed.
    void after(bool version21, bool skip)
    {
        const auto now = getBricklets(m_result);
        const BrickletDescriptor* added = nullptr;
        for (const BrickletDescriptor* bricklet : now) {
            // The new bricklet is recognised by its address, not by its name, since a copy read
            // again has the same display string as the first.
            if (std::find(m_before.begin(), m_before.end(), bricklet) == m_before.end()) {
                added = bricklet;
            }
        }
        // A marker adds no bricklet, so there is nothing to compare and the step ends here.
        if (!added) {
            return;
        }
        ++m_bound;
        const Facts mine = factsOf(added);
        // References: over the list before the step.
        std::set<const BrickletDescriptor*>& referenced = m_referenced[added];
        std::set<const BrickletDescriptor*>& dependant = m_dependant[added];
        for (const BrickletDescriptor* other : m_before) {
            const Facts& theirs = m_facts[other];
            // The two tests are independent, as two bricklets may point at each other. Each match
            // is entered in both maps, which keeps them mirror images: whatever is in the
            // referenced set of one has that one in its dependant set.
            if (mine.hasLocation && theirs.identity == mine.location) {
                referenced.insert(other);
                m_dependant[other].insert(added);
            }
            if (theirs.hasLocation && theirs.location == mine.identity) {
                dependant.insert(other);
                m_referenced[other].insert(added);
            }
        }
        // Duplicates: from the newest, a copy of the same file goes unless the channel comes first.
        const BrickletDescriptor* removed = nullptr;
        if (version21 && !skip) {
            for (auto other = m_before.rbegin(); other != m_before.rend(); ++other) {
                // The file is compared before the channel name. A copy of the same file also has
                // the same channel name, so with the tests reversed the walk would stop at the
                // copy and never report it.
                if (m_facts[*other].fileSpec == mine.fileSpec) {
                    removed = *other;
                    break;
                }
                if (m_facts[*other].channelName == mine.channelName) {
                    break;
                }
            }
        }
        // A replacement takes one out and puts one in, so 8 bricklets stay 8; without a removal
        // they become 9.
        EXPECT_EQ(now.size(), m_before.size() + (removed ? 0 : 1));
        if (removed) {
            ++m_removed;
            EXPECT_EQ(std::find(now.begin(), now.end(), removed), now.end());
            // The removed copy took part in the matching above because it was still in the list
            // before the step. It now has to leave the sets of all others as well as its own
            // entries, or the comparison in check() would expect a freed descriptor.
            for (auto& entry : m_referenced) {
                entry.second.erase(removed);
            }
            for (auto& entry : m_dependant) {
                entry.second.erase(removed);
            }
            m_referenced.erase(removed);
            m_dependant.erase(removed);
        }
        // Repetitions of signal over time: the newest of the measurement, one cycle less.
        const BrickletDescriptor* expected = nullptr;
        if (mine.type == 4 && mine.cycle > 1) {
            // The walk goes over the list before the step, including a copy that was removed in
            // it. A cycle 2 read twice in a row thus meets its own first copy and expects no
            // predecessor.
            for (auto other = m_before.rbegin(); other != m_before.rend(); ++other) {
                const Facts& theirs = m_facts[*other];
                if (theirs.type == mine.type && theirs.run == mine.run &&
                    theirs.identity.first == mine.identity.first) {
                    if (theirs.cycle == mine.cycle - 1) {
                        expected = *other;
                    }
                    // Ends at the first bricklet of the same measurement whether or not its cycle
                    // fits. With cycles 1, 3 and then 2, the walk stops at 3 and expects nothing.
                    break;
                }
            }
            EXPECT_EQ(added->getPredecessor(), expected) << narrow(added->getDisplayString());
        }
        // The address of the removed copy is only compared here; the descriptor behind it is
        // already freed.
        if (removed) {
            // Nobody still points at the removed copy.
            for (const BrickletDescriptor* bricklet : now) {
                EXPECT_NE(bricklet->getPredecessor(), removed);
                EXPECT_NE(bricklet->getSuccessor(), removed);
            }
        }
        check();
    }

    // Goes over the whole list after each addition, since one new bricklet can change the
    // references and dependants of older ones.
    void check() const
    {
        for (const BrickletDescriptor* bricklet : getBricklets(m_result)) {
            const auto referenced = m_result.getReferencedBricklets(bricklet);
            const auto dependant = m_result.getDependantBricklets(bricklet);
            // Compared as sets, so neither the order of the returned lists nor a repeated element
            // counts as a difference.
            EXPECT_EQ(std::set<const BrickletDescriptor*>(referenced.begin(), referenced.end()),
                      find(m_referenced, bricklet))
                << narrow(bricklet->getDisplayString());
            EXPECT_EQ(std::set<const BrickletDescriptor*>(dependant.begin(), dependant.end()),
                      find(m_dependant, bricklet))
                << narrow(bricklet->getDisplayString());
        }
    }

    int getBoundCount() const { return m_bound; }
    int getRemovedCount() const { return m_removed; }

private:
    using Identity = std::pair<int64_t, int32_t>;
    using Map = std::map<const BrickletDescriptor*, std::set<const BrickletDescriptor*>>;

    // A bricklet without an entry counts as one with an empty set. Looking it up with find keeps
    // the map unchanged, which operator[] would not.
    static std::set<const BrickletDescriptor*> find(const Map& map, const BrickletDescriptor* bricklet)
    {
        const auto found = map.find(bricklet);
        return found == map.end() ? std::set<const BrickletDescriptor*>() : found->second;
    }
    struct Facts {
        Identity identity;
        // Needed because a default location is the pair 0, 0, which could otherwise be matched
        // like a real one.
        bool hasLocation = false;
        Identity location;
        Base::String fileSpec;
        Base::String channelName;
        int type = -1;
        int run = 0;
        int cycle = 0;
    };

    // As the plain walks read them: the location re-parsed from the markers every time.
    static Facts factsOf(const BrickletDescriptor* bricklet)
    {
        Facts facts;
        facts.identity = Identity(bricklet->getChunkBricklet()->getChannelDataID(),
                                  bricklet->getChunkBricklet()->getBrickletSeqNumber());
        facts.fileSpec = bricklet->getFileSpec();
        facts.channelName = bricklet->getChunkBricklet()->getChannelName();
        facts.type = bricklet->getBrickletType();
        facts.run = bricklet->getRunCycle();
        facts.cycle = bricklet->getScanCycle();
        Store::SpsPosition position;
        Store::ProfileLocations locations;
        Store::MultiPointSupplementaryData points;
        // The three kinds of location are tried in turn and the first one that answers is taken.
        // Without any, hasLocation stays false and the bricklet points nowhere, though others may
        // still point at it.
        if (bricklet->getSpsPosition(&position)) {
            facts.location = Identity(position.dataIdInfo.dataId, position.dataIdInfo.sequenceNumber);
            facts.hasLocation = true;
        } else if (bricklet->getProfileLocations(&locations)) {
            facts.location = Identity(locations.dataIdInfo.dataId, locations.dataIdInfo.sequenceNumber);
            facts.hasLocation = true;
        } else if (bricklet->getMultiPointSupplementaryData(&points)) {
            facts.location = Identity(points.dataIdInfo.dataId, points.dataIdInfo.sequenceNumber);
            facts.hasLocation = true;
        }
        return facts;
    }

    const ExpResult& m_result;
    std::vector<BrickletDescriptor*> m_before;
    std::map<const BrickletDescriptor*, Facts> m_facts;
    // For each bricklet, m_referenced holds those it points at and m_dependant those that point at
    // it. Both are carried from step to step, unlike the list and the facts, which before() reads
    // anew.
    Map m_referenced;
    Map m_dependant;
    int m_bound = 0;
    int m_removed = 0;
};

TEST(BrickletRelations, IndexedBookkeepingMatchesThePlainWalks)
{
    TemporaryFolder folder;
    Chain chain(folder);
    std::vector<ChannelData> data;
    for (int32_t run = 1; run <= 3; ++run) {
        data.push_back(ChannelData{dataId('Z', run), 10, u"Z", 1});
        data.push_back(ChannelData{dataId('I', run), 11, u"I", 1});
    }
    chain.meta(u"2.1.5").ccs({Axis{1, 0, u"X"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}}, data);
    chain.view("CONTICRV", 10, u"signal").view("1DOF3DSC", 11, u"spectrum");
    // The number of steps before the first random one. The skips are padded to this length so that
    // skips[step] can be indexed with the step number of the chain; each random step must add
    // exactly one entry.
    const size_t setUp = chain.getStepCount();
    std::vector<bool> skips(setUp, false);
    // The engine's own output only, so that the chain is the same everywhere.
    std::minstd_rand random(20121);
    for (int step = 0; step < 240; ++step) {
        // The run and the cycle are drawn in every step, in this order and in statements of their
        // own, even where the cycle is not used. Adding, dropping or moving a draw changes the
        // whole chain after it.
        const int32_t run = static_cast<int32_t>(random() % 3) + 1;
        const int32_t cycle = static_cast<int32_t>(random() % 4) + 1;
        switch (random() % 4) {
        case 0:
        case 1:
            // About half of the steps write one of only 12 file names, 3 runs by 4 cycles, so the
            // same file often comes again and copies are removed.
            chain.dataFile("B--" + std::to_string(run) + "_" + std::to_string(cycle) + ".Z_zelb",
                           brickletBody(dataId('Z', run), cycle));
            skips.push_back(false);
            break;
        case 2:
            chain.bricklet(dataId('I', run), static_cast<int32_t>(random() % 6) + 1);
            // An embedded bricklet never replaces an older copy, so the walk must not look for
            // one.
            skips.push_back(true);
            break;
        default:
            // The location may name a bricklet already in the list, one still to come or none at
            // all, which exercises the references in both directions.
            chain.marker(stsMarker(dataId(random() % 2 ? 'Z' : 'I', run), cycle));
            // A marker adds no bricklet, so the value has no effect; the entry is there to keep
            // the indexes aligned.
            skips.push_back(true);
            break;
        }
    }
    ExpResult result(Base::String(chain.getFirstFilePath(), false));
    // The set-up steps are fed together, the rest one at a time, so that each bricklet can be
    // compared before the next one arrives.
    chain.feed(result, 0, setUp);
    PlainWalk walk(result);
    for (size_t step = setUp; step < chain.getStepCount(); ++step) {
        walk.before();
        chain.feed(result, step, step + 1);
        walk.after(true, skips[step]);
        // The expectations inside after() do not stop the test. Leaving at the first failing step
        // names the step that caused the difference and avoids a flood of failures that follow
        // from it.
        if (testing::Test::HasFailure()) {
            FAIL() << "at step " << step;
        }
    }
    // The scenario did what it is for.
    EXPECT_GT(walk.getBoundCount(), 150);
    EXPECT_GT(walk.getRemovedCount(), 10);
}

}  // namespace
