// The region multipoint processor through its facade over sets of the fake session.
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "SpectraFixture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SpectraFixture;
using PlugIn::ESpRegionMPProcessor;
using testing::ElementsAreArray;

// Snapshot points of four channels; the region names of region 1 announce the sweeps.
FakeSession::Bricklet snapshotPointShape(const std::wstring& sweeps)
{
    // Current_Acquisition_Region and ID.1 carry the same 5, which ties the entries ending in .1 to
    // the current region. The sweep count is the one text that changes between the cases.
    const Texts region = {{L"Current_Acquisition_Region", L"5"},
                          {L"ID.1", L"5"},
                          {L"Start_Energy.1", L"100"},
                          {L"End_Energy.1", L"101"},
                          {L"Step_Energy.1", L"1"},
                          {L"CAE_CRR_Mode.1", L"0"},
                          {L"CAE_CRR_Value.1", L"20"},
                          {L"Enable_Divide_By_10_Mode.1", L"0"},
                          {L"Dwell_Time.1", L"1"},
                          {L"Sweeps.1", sweeps}};
    return shapeOf({SpectrumAxis{L"Channel number", 4}, SpectrumAxis{L"Energy_Index", 1}}, region,
                   Kestrelle::Session::BTC_ESpSnapshotSequence);
}

// Blocks of four received a b c d in position order d c b a.
std::vector<double> reversedBlocks(const Contents& values)
{
    // The length must be a multiple of four, because a partial last block would be read past its
    // end.
    std::vector<double> out;
    for (size_t start = 0; start < values.size(); start += 4) {
        // The test runs before the decrement, so the body sees j = 3, 2, 1, 0 and the unsigned
        // index ends the loop without a further pass. The values 0 1 2 3 come out as 3 2 1 0.
        for (size_t j = 4; j-- > 0;) {
            out.push_back(values[start + j]);
        }
    }
    return out;
}

// Runs a fresh set through the facade for each case and checks two parallel lists: the values of
// the points and the region records that refer to them.
TEST(ESpRegionMultiPointTest, PointsAreProcessedPerKind)
{
    const Contents first = ramp(0, 40);
    const Contents second = ramp(40, 40);
    // Two snapshots of 40 values joined make 80 values, or 20 blocks of four channels.
    Contents both = first;
    both.insert(both.end(), second.begin(), second.end());
    struct Case {
        const char* name;
        FakeSession::Bricklet shape;
        // The outer list runs over the points of the set, the middle one over the bricklets of a
        // point, and the innermost holds the contents of one bricklet.
        std::vector<std::vector<Contents>> points;
        bool sum;
        std::vector<std::vector<double>> expected;  // per point
    };
    const Contents counts = sweepCounts();
    // In the sweep case the first point adds the same counts with factors 1, 2 and 3 and so gives
    // the table for 6; the second adds them three times unscaled and gives the table for 3.
    const std::vector<Case> cases = {
        {"sweeps: the corrected sum, no reordering",
         shapeOf(sweepAxes(), {}),
         {{counts, scaled(counts, 2), scaled(counts, 3)}, {counts, counts, counts}},
         false,
         {sweepTable(6), sweepTable(3)}},
        {"snapshots one after the other, block by block in position order",
         snapshotPointShape(L"2"),
         {{first, second}},
         false,
         {reversedBlocks(both)}},
        // Position j sums 4 b + j over the 20 blocks b: 760 + 20 j, in position order.
        {"snapshots summed into one block", snapshotPointShape(L"2"), {{first, second}}, true, {{820, 800, 780, 760}}},
        {"fewer snapshots than announced leave a zero tail", snapshotPointShape(L"3"), {{first, second}}, false, {[&] {
             std::vector<double> out = reversedBlocks(both);
             // Three announced snapshots of 40 values make 120 places. The two received fill 80 of
             // them and the last 40 stay 0.
             out.resize(120, 0.0);
             return out;
         }()}},
        {"more snapshots than announced grow the list",
         snapshotPointShape(L"1"),
         {{first, second}},
         false,
         {reversedBlocks(both)}},
        {"a longer later snapshot grows the list",
         snapshotPointShape(L"2"),
         {{ramp(0, 4), ramp(4, 8)}},
         false,
         {reversedBlocks(ramp(0, 12))}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The scenario owns the session and the set that the facade receives as plain pointers, so
        // it is declared first and outlives the facade.
        RegionSetScenario scenario(test.shape, test.points);
        ESpRegionMPProcessor facade(&scenario.session, scenario.set.get());
        ASSERT_TRUE(facade.process(test.sum));
        std::vector<PlugIn::ESpRegionParameters>& records = facade.getRegionParameters();
        std::vector<PlugIn::CountedValues>& values = facade.getPointValues();
        // Both sizes are asserted before the loop indexes the lists, so a wrong point count ends
        // the test and does not read past the end.
        ASSERT_EQ(values.size(), test.expected.size());
        ASSERT_EQ(records.size(), test.expected.size());
        for (size_t p = 0; p < test.expected.size(); ++p) {
            EXPECT_THAT(values[p].values, ElementsAreArray(test.expected[p])) << "point " << p;
            // The record points at the entry in the facade's own list and not at a copy. Any
            // reallocation of that list after the records are linked would leave the pointers
            // dangling.
            EXPECT_EQ(records[p]._values, &values[p]);
            // This counts the bricklets received and not the sweeps announced: with three
            // announced and two delivered it is 2.
            EXPECT_EQ(records[p]._brickletCount, static_cast<int>(test.points[p].size()));
            EXPECT_EQ(records[p]._supplementSizeX, 2);
            EXPECT_EQ(records[p]._supplementSizeY, 3);
            EXPECT_EQ(records[p]._reservedA, 0);
            EXPECT_EQ(records[p]._reservedB, 0);
            EXPECT_EQ(records[p]._reservedC, -1);
            EXPECT_EQ(records[p]._reservedD, 0);
        }
        // The set has several bricklets, and the facade answers with that of the first record.
        EXPECT_EQ(facade.getBricklet(), scenario.records.records.front().getBricklet());
    }
}

// The expected values are not written out. The snapshot processor runs over the spectra of each
// point, and the facade must return exactly the same numbers.
TEST(ESpRegionMultiPointTest, AStitchedSetTakesTheSnapshotProcessorsResult)
{
    Texts channelParameters;
    for (int channel = 0; channel < 8; ++channel) {
        // The factors rise from -0.2 for channel 0 to 0.15 for channel 7 in steps of 0.05, and all
        // eight channels are enabled.
        channelParameters.push_back(
            {L"Dispersion_Factor." + std::to_wstring(channel), std::to_wstring(-0.2 + 0.05 * channel)});
        channelParameters.push_back({L"Enable_Channel." + std::to_wstring(channel), L"1"});
    }
    // Three energy steps, 100, 102 and 104, make this a stitched spectrum, in contrast to the
    // single step of snapshotPointShape.
    const FakeSession::Bricklet shape = shapeOf({SpectrumAxis{L"Channel number", 8, 0, 1, channelParameters},
                                                 SpectrumAxis{L"Energy_Index",
                                                              3,
                                                              0,
                                                              1,
                                                              {{L"Start_Energy", L"100"},
                                                               {L"End_Energy", L"104"},
                                                               {L"Step_Energy", L"2"},
                                                               {L"Transmission_Value", L"10"},
                                                               {L"Detector_Energy_Range", L"4"}}},
                                                 SpectrumAxis{L"Snapshot", 2}},
                                                {}, Kestrelle::Session::BTC_ESpSnapshotSequence);
    // Each point holds 48 values: 8 channels times 3 energy steps times 2 snapshots. The two ramps
    // start at different values, so a mix-up of the points would show.
    RegionSetScenario scenario(shape, {{ramp(1, 48)}, {ramp(100, 48)}});
    ESpRegionMPProcessor facade(&scenario.session, scenario.set.get());
    ASSERT_TRUE(facade.process(false));
    for (int p = 0; p < 2; ++p) {
        PlugIn::ESpSnapshotSpectraProcessor snapshots(&scenario.session, scenario.set->getSpectra(p));
        ASSERT_TRUE(snapshots.process());
        // Without this check two empty results would compare equal and the test would pass with
        // nothing processed.
        ASSERT_FALSE(snapshots.getResult().values.empty());
        EXPECT_EQ(facade.getPointValues()[static_cast<size_t>(p)].values, snapshots.getResult().values);
    }
}

TEST(ESpRegionMultiPointTest, EmptyAndRefusedSets)
{
    // One session at a time: the session's internals are one per process.
    {
        // No set: constructs, processes nothing.
        FakeSession session;
        // A null set is accepted by the constructor; process() then reports false without
        // throwing, and the lists stay empty.
        ESpRegionMPProcessor none(&session, nullptr);
        EXPECT_FALSE(none.process(false));
        EXPECT_TRUE(none.getRegionParameters().empty());
        EXPECT_TRUE(none.getPointValues().empty());
        EXPECT_EQ(none.getBricklet(), nullptr);
    }
    {
        // No channels and sumSnapshots.
        FakeSession::Bricklet shape = snapshotPointShape(L"2");
        // The count is set to zero after the shape is built while the bricklet still gets eight
        // values, so the refusal comes from the channel count and not from missing data.
        shape.axes[L"Channel number"].valueCount = 0;
        RegionSetScenario scenario(shape, {{ramp(0, 8)}});
        ESpRegionMPProcessor facade(&scenario.session, scenario.set.get());
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { facade.process(true); }),
                  L"Invalid channel count value.");
    }

    // A point without contents.
    RegionSetScenario empty(snapshotPointShape(L"2"), {{ramp(0, 8), {}}});
    ESpRegionMPProcessor refused(&empty.session, empty.set.get());
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { refused.process(false); }), L"No raw data available.");
}

}  // namespace
