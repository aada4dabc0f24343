// The sweep and snapshot spectra processors through their facades, over spectra of the fake
// session (which fails the test for a load without its unload).
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Main/Imaging/Channels/ChannelOrder.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "SpectraFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace SpectraFixture;
using PlugIn::ESpSnapshotSpectraProcessor;
using PlugIn::ESpSweepSpectraProcessor;
using testing::ElementsAreArray;

// Each case fixes the sum a facade must hold after a number of process calls. Results accumulate
// over sweeps and over calls: one sweep of the counts plus one of twice the counts is 1 + 2 = 3
// times the hand table, and a second process brings it to 6.
TEST(ESpSweepSpectraTest, SweepsAreMaskedCorrectedAndSummed)
{
    struct Case {
        const char* name;
        Texts extra;  // kinetic-axis parameters
        std::vector<Contents> sweeps;
        int runs;
        std::vector<double> expected;
    };
    const Contents counts = sweepCounts();
    // The fixture has four channels. Flags for just two of them, both false, are ignored as a
    // whole, so the full table is still expected. Masking takes effect in the last case, where all
    // four flags are given, here written as 0 instead of false.
    const std::vector<Case> cases = {
        {"one sweep is the hand table", {}, {counts}, 1, sweepTable(1)},
        {"two sweeps are summed element by element", {}, {counts, scaled(counts, 2)}, 1, sweepTable(3)},
        {"a second process adds again", {}, {counts, scaled(counts, 2)}, 2, sweepTable(6)},
        {"a flag list shorter than the channels masks nothing",
         {{L"Enable_Channel.0", L"false"}, {L"Enable_Channel.1", L"false"}},
         {counts},
         1,
         sweepTable(1)},
        {"every channel disabled leaves zeros",
         {{L"Enable_Channel.0", L"0"},
          {L"Enable_Channel.1", L"0"},
          {L"Enable_Channel.2", L"0"},
          {L"Enable_Channel.3", L"0"}},
         {counts, counts},
         1,
         std::vector<double>(8, 0.0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The facade is handed raw pointers into the scenario, so the scenario is declared first
        // and destroyed last.
        SpectraScenario scenario(shapeOf(sweepAxes(test.extra), {}), test.sweeps);
        ESpSweepSpectraProcessor facade(&scenario.session, scenario.spectra.get());
        EXPECT_EQ(facade.getScanParameters()._numOutputPts, 8);
        // The sweep count is the number of bricklets and is already known from construction,
        // before process has run.
        EXPECT_EQ(facade.getScanParameters()._sweepCount, static_cast<int>(test.sweeps.size()));
        for (int run = 0; run < test.runs; ++run) {
            EXPECT_TRUE(facade.process());
        }
        EXPECT_THAT(facade.getResult().values, ElementsAreArray(test.expected));
        EXPECT_EQ(facade.getResult().count, 0);  // the sweep processor leaves the count alone
        // With several sweeps the facade still answers with the handle of the first record.
        EXPECT_EQ(facade.getBricklet(), scenario.records.records.front().getBricklet());
    }
}

// A region as wide as its readouts, or one point wider where the division of its width by the step
// falls just above a whole number, merges more points than the bricklet holds readouts: its counts
// are merged, not refused as too large.
TEST(ESpSweepSpectraTest, ARegionAsWideAsItsReadoutsIsMerged)
{
    const Contents counts = sweepCounts();
    double total = 0.0;
    for (const int count : counts) {
        total += count;
    }
    // 0 eV to 10 eV: eleven points over the ten readouts of 0 eV to 9 eV.
    SpectraScenario scenario(shapeOf(sweepAxes({{L"Start_Energy", L"0"}, {L"End_Energy", L"10"}}), {}), {counts});
    ESpSweepSpectraProcessor facade(&scenario.session, scenario.spectra.get());
    // This is the premise of the test: a width of 10 eV at a step of 1 eV gives 10 + 1 = 11
    // points, one more than the ten readouts. With any other number the checks below would not
    // exercise the case, so the test stops here.
    ASSERT_EQ(facade.getScanParameters()._numOutputPts, 11);
    EXPECT_TRUE(facade.process());
    const std::vector<double>& values = facade.getResult().values;
    ASSERT_EQ(values.size(), 11u);
    double merged = 0.0;
    for (const double value : values) {
        EXPECT_GE(value, 0.0);
        merged += value;
    }
    // How the counts spread over the points is not fixed here, just the bounds. No point is
    // negative, more than half of the raw counts must arrive, and merging may not create counts
    // beyond the raw total, apart from rounding.
    EXPECT_GT(merged, 0.5 * total);
    EXPECT_LE(merged, total + 1e-9);
}

// Both cases begin with a valid sweep, so the fault lies in a later record than the first. The
// message thrown and the text logged are checked separately because they can differ, as they do
// for the null record.
TEST(ESpSweepSpectraTest, RefusalsNameTheFaultAndReleaseEveryLoad)
{
    const Contents counts = sweepCounts();
    struct Case {
        const char* name;
        std::vector<Contents> sweeps;
        // Runs after the facade is built, so that the constructor sees intact spectra and the
        // refusal has to come from process.
        std::function<void(SpectraScenario&)> edit;  // before process
        std::wstring thrown;
        std::vector<std::string> traced;
    };
    const std::vector<Case> cases = {
        {"a null record after the first",
         {counts},
         [](SpectraScenario& s) { s.spectra->appendMember(nullptr); },
         L"Invalid object information reference.",
         {"Invalid bricklet information pointer."}},
        {"a sweep without contents", {counts, {}}, nullptr, L"No raw data available.", {"No raw data available."}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(shapeOf(sweepAxes(), {}), test.sweeps);
        ESpSweepSpectraProcessor facade(&scenario.session, scenario.spectra.get());
        // A case without an edit holds an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (test.edit) {
            test.edit(scenario);
        }
        // Capturing starts after construction and the edit, so the texts found below come from
        // process.
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { facade.process(); }), test.thrown);
        const std::vector<std::string> traced = LogTexts::traced(capture);
        for (const std::string& text : test.traced) {
            // The logged text goes on with a source line number, so the comparison ends just
            // before it and survives edits that move the code.
            EXPECT_THAT(traced, testing::Contains(testing::StartsWith("Error: " + text + " - line "))) << traced[0];
        }
    }
}

// Every fault here must already be met by the constructor; process is not called. The edit
// therefore runs before construct, unlike in the refusal tests for process.
TEST(ESpSpectraFacadeTest, AFailingConstructorLeavesNoFacade)
{
    struct Case {
        const char* name;
        std::vector<SpectrumAxis> axes;
        std::function<void(SpectraScenario&)> edit;
        std::function<void(SpectraScenario&)> construct;
        std::wstring thrown;
    };
    // The facade is a local of the lambda, so a constructor that wrongly succeeded would still be
    // destroyed at once and the case would fail on its missing message.
    const auto sweep = [](SpectraScenario& s) { ESpSweepSpectraProcessor facade(&s.session, s.spectra.get()); };
    const auto snapshot = [](SpectraScenario& s) { ESpSnapshotSpectraProcessor facade(&s.session, s.spectra.get()); };
    // A null first record and a list without records are different states, but both are refused
    // with the same sweep information message.
    const auto nullFirst = [](SpectraScenario& s) { s.spectra->setMember(0, nullptr); };
    const auto empty = [](SpectraScenario& s) { s.spectra->clearMembers(); };
    // Here the record itself is present and just its bricklet handle is null, which gives the
    // object information message instead.
    const auto nullHandle = [](SpectraScenario& s) { s.records.records.front().setBricklet(nullptr); };
    // Keeps the first of the sweep axes and drops the rest, so the axis information is incomplete.
    const std::vector<SpectrumAxis> oneAxis = {sweepAxes().front()};
    const std::vector<Case> cases = {
        {"sweeps, null first record", sweepAxes(), nullFirst, sweep, L"Invalid sweep information reference."},
        {"snapshots, null first record", sweepAxes(), nullFirst, snapshot, L"Invalid sweep information reference."},
        {"sweeps, no record", sweepAxes(), empty, sweep, L"Invalid sweep information reference."},
        {"sweeps, null handle", sweepAxes(), nullHandle, sweep, L"Invalid object information reference."},
        {"snapshots, null handle", sweepAxes(), nullHandle, snapshot, L"Invalid object information reference."},
        {"sweeps, one axis", oneAxis, nullptr, sweep, L"No valid axis information found. "},
        {"snapshots, one axis", oneAxis, nullptr, snapshot, L"No valid axis information found. "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(shapeOf(test.axes, {}), {sweepCounts()});
        if (test.edit) {
            test.edit(scenario);
        }
        // Base::Exception covers both kinds thrown; LeakSanitizer checks that nothing stays behind.
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { test.construct(scenario); }), test.thrown);
    }
}

// Both facades read the same spectra, but each adds into a result of its own: two calls on the
// first give twice the table, while one call on the second still gives it once.
TEST(ESpSpectraFacadeTest, TwoFacadesOverOneSpectrumAreIndependent)
{
    SpectraScenario scenario(shapeOf(sweepAxes(), {}), {sweepCounts()});
    ESpSweepSpectraProcessor first(&scenario.session, scenario.spectra.get());
    ESpSweepSpectraProcessor second(&scenario.session, scenario.spectra.get());
    EXPECT_TRUE(first.process());
    EXPECT_TRUE(first.process());
    EXPECT_TRUE(second.process());
    EXPECT_THAT(first.getResult().values, ElementsAreArray(sweepTable(2)));
    EXPECT_THAT(second.getResult().values, ElementsAreArray(sweepTable(1)));

    // Emptied after construction: process reports false and keeps the result.
    scenario.spectra->clearMembers();
    // An empty list is refused with an exception by the constructor but is an ordinary false from
    // process. The result must stay at one table, neither cleared nor added to.
    EXPECT_FALSE(second.process());
    EXPECT_THAT(second.getResult().values, ElementsAreArray(sweepTable(1)));
    EXPECT_EQ(second.getBricklet(), nullptr);
}

// Channel axis of k channels, an energy-index axis of one step, optionally a snapshot axis.
std::vector<SpectrumAxis> snapshotAxes(int channels, int snapshots)
{
    std::vector<SpectrumAxis> axes = {
        SpectrumAxis{L"Channel number", channels},
        SpectrumAxis{L"Energy_Index",
                     1,
                     0.0,
                     1.0,
                     {{L"Start_Energy", L"100"}, {L"End_Energy", L"101"}, {L"Step_Energy", L"1"}}}};
    // Tests for non-zero and not for positive, so that -1 still produces an axis; the case with a
    // negative snapshot count depends on it.
    if (snapshots != 0) {
        axes.push_back(SpectrumAxis{L"Snapshot", snapshots});
    }
    return axes;
}

// Builds the expected values for long inputs by reordering block by block, one block per snapshot.
// The number of channels must be above zero, because it is also the step of the loop.
std::vector<double> inPositionOrder(const Contents& values, size_t channels)
{
    std::vector<double> out(values.begin(), values.end());
    // The condition admits whole blocks only; values left over after the last whole block would
    // stay in the order received.
    for (size_t start = 0; start + channels <= out.size(); start += channels) {
        // The block is copied out because reorderFromCentre works in place on a whole vector; the
        // result is then written back to the same position.
        std::vector<double> block(out.begin() + static_cast<std::ptrdiff_t>(start),
                                  out.begin() + static_cast<std::ptrdiff_t>(start + channels));
        reorderFromCentre(block);
        std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return out;
}

TEST(ESpSnapshotSpectraTest, SnapshotsAreLaidEndToEndInPositionOrder)
{
    struct Case {
        const char* name;
        int channels;
        int snapshotAxis;  // 0: none
        std::vector<Contents> bricklets;
        // Counts the snapshots of one bricklet, not of all together: two bricklets of four values
        // on four channels give 1, and 1000 values on 100 channels give 10 for one bricklet or
        // two.
        int snapshots;  // afterwards
        std::vector<double> expected;
        // Unlike the snapshot count, this covers the values of all bricklets, for example 2 x 1000
        // = 2000.
        int count;
    };
    const Contents thousand = ramp(0, 1000);
    Contents both = thousand;
    const Contents second = ramp(1000, 1000);
    // Reordering the joined values equals reordering each bricklet by itself, because 1000 is a
    // multiple of the 100 channels and no block crosses the seam.
    both.insert(both.end(), second.begin(), second.end());
    const std::vector<Case> cases = {
        {"four channels received a b c d are d c b a",
         4,
         0,
         {{1, 2, 3, 4, 5, 6, 7, 8}},
         2,
         {4, 3, 2, 1, 8, 7, 6, 5},
         8},
        {"two bricklets, the second behind the first",
         4,
         0,
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         1,
         {4, 3, 2, 1, 8, 7, 6, 5},
         8},
        {"1000 values of 100 channels give 10 snapshots", 100, 0, {thousand}, 10, inPositionOrder(thousand, 100), 1000},
        {"two such bricklets give 2000 values", 100, 0, {thousand, second}, 10, inPositionOrder(both, 100), 2000},
        {"the snapshot axis sets the count", 4, 3, {ramp(1, 12)}, 3, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}, 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(
            shapeOf(snapshotAxes(test.channels, test.snapshotAxis), {}, Kestrelle::Session::BTC_ESpSnapshotSequence),
            test.bricklets);
        ESpSnapshotSpectraProcessor facade(&scenario.session, scenario.spectra.get());
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { EXPECT_TRUE(facade.process()); }), nothingThrown);
        EXPECT_EQ(facade.getScanParameters()._extraAxisLength, test.snapshots);
        EXPECT_THAT(facade.getResult().values, ElementsAreArray(test.expected));
        EXPECT_EQ(facade.getResult().count, test.count);
        // These snapshots are reordered and not stitched, which the facade reports as -1 points.
        EXPECT_EQ(facade.getStitchedPointCount(), -1);
    }
}

// Bad channel and snapshot counts do not stop the constructor; they are refused when process runs.
// The size case has a first bricklet of 4 values and a second of 8, which is refused although 8 is
// also a whole number of four-channel snapshots.
TEST(ESpSnapshotSpectraTest, RefusalsNameTheFaultAndReleaseEveryLoad)
{
    struct Case {
        const char* name;
        int channels;
        int snapshotAxis;
        std::vector<Contents> bricklets;
        std::function<void(SpectraScenario&)> edit;
        std::wstring thrown;
        std::string traced;
    };
    // The text is plain ASCII, so the narrow form for the log can be made from it character by
    // character.
    const std::wstring sizeText =
        L"Invalid snapshot data size. All the snapshots of the spectra do need to have the same size.";
    const std::vector<Case> cases = {
        {"no channels and no snapshot count",
         0,
         0,
         {{1, 2}},
         nullptr,
         L"Invalid channel count value.",
         "Invalid channel count value."},
        {"a negative snapshot count",
         4,
         -1,
         {{1, 2, 3, 4}},
         nullptr,
         L"Invalid snapshot count value.",
         "Invalid snapshot count value."},
        {"a later bricklet longer than the first",
         4,
         0,
         {{1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}},
         nullptr,
         sizeText,
         std::string(sizeText.begin(), sizeText.end())},
        {"a bricklet without contents",
         4,
         0,
         {{1, 2, 3, 4}, {}},
         nullptr,
         L"No raw data available.",
         "No raw data available."},
        {"a null record after the first",
         4,
         0,
         {{1, 2, 3, 4}},
         [](SpectraScenario& s) { s.spectra->appendMember(nullptr); },
         L"Invalid object information reference.",
         "Invalid bricklet information pointer."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(
            shapeOf(snapshotAxes(test.channels, test.snapshotAxis), {}, Kestrelle::Session::BTC_ESpSnapshotSequence),
            test.bricklets);
        // Held by pointer because the facade is built inside the lambda that catches exceptions
        // but is needed after it.
        std::unique_ptr<ESpSnapshotSpectraProcessor> facade;
        // Has to be an ASSERT: after a failed construction the pointer would be null and is
        // dereferenced below.
        ASSERT_EQ(thrownMessage<Base::Exception>([&] {
                      facade = std::make_unique<ESpSnapshotSpectraProcessor>(&scenario.session, scenario.spectra.get());
                  }),
                  nothingThrown);
        if (test.edit) {
            test.edit(scenario);
        }
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { facade->process(); }), test.thrown);
        EXPECT_THAT(LogTexts::traced(capture),
                    testing::Contains(testing::StartsWith("Error: " + test.traced + " - line ")));
    }
}

// 128 channels 0.01 apart in dispersion, all enabled, stepped over five energies; pass energy 20.
std::vector<SpectrumAxis> steppedAxes(int snapshotAxis)
{
    Texts channelParameters;
    for (int channel = 0; channel < 128; ++channel) {
        // The dispersions run from -0.64 for channel 0 to -0.64 + 1.27 = 0.63 for channel 127. The
        // test that uses these axes repeats the formula, so both must change together.
        channelParameters.push_back(
            {L"Dispersion_Factor." + std::to_wstring(channel), std::to_wstring(-0.64 + 0.01 * channel)});
        channelParameters.push_back({L"Enable_Channel." + std::to_wstring(channel), L"true"});
        // The factors alternate between 1 and 0.5, so a normalisation applied once too often would
        // change every odd channel and show up in the comparison.
        channelParameters.push_back(
            {L"Normalisation_Factor." + std::to_wstring(channel), channel % 2 == 0 ? L"1" : L"0.5"});
    }
    // From 100 to 120 in steps of 5 there are five energies: 100, 105, 110, 115 and 120. With 128
    // channels that makes 5 x 128 = 640 values for one stepped snapshot.
    std::vector<SpectrumAxis> axes = {SpectrumAxis{L"Channel number", 128, 0.0, 1.0, channelParameters},
                                      SpectrumAxis{L"Energy_Index",
                                                   5,
                                                   0.0,
                                                   1.0,
                                                   {{L"Start_Energy", L"100"},
                                                    {L"End_Energy", L"120"},
                                                    {L"Step_Energy", L"5"},
                                                    {L"Transmission_Value", L"20"},
                                                    {L"Detector_Energy_Range", L"25.6"}}}};
    // With 0 no snapshot axis is added, and the processor has to derive the count from the number
    // of values.
    if (snapshotAxis > 0) {
        axes.push_back(SpectrumAxis{L"Snapshot", snapshotAxis});
    }
    return axes;
}

TEST(ESpSnapshotSpectraTest, SteppedSnapshotsAreStitchedOnly)
{
    // The merger alone on the prepared 640-value blocks is what each snapshot must read: no
    // per-channel normalisation, dead-channel handling or reordering on top.
    std::vector<bool> enables(128, true);
    std::vector<double> normalisation;
    std::vector<double> dispersion;
    for (int channel = 0; channel < 128; ++channel) {
        normalisation.push_back(channel % 2 == 0 ? 1.0 : 0.5);
        dispersion.push_back(-0.64 + 0.01 * channel);
    }
    // The dispersion span times the pass energy, halved: 1.27 x 20 x 0.5 = 12.7.
    const double window = (dispersion.back() - dispersion.front()) * 20 * 0.5;
    const uint32_t length =
        Base::StitchDataMerger::getOutputBufferSize(20, 100, 120, dispersion.front(), dispersion.back(), 128);
    // With a length of zero the expected and actual results would both be empty and the comparison
    // would prove nothing.
    ASSERT_GT(length, 0u);
    // 1920 values are three snapshots of 640. The ramp makes all of them different, so a block
    // read from the wrong offset cannot match by chance.
    std::vector<Contents> bricklets = {ramp(1, 1920)};
    std::vector<double> expected;
    for (int s = 0; s < 3; ++s) {
        std::vector<double> block(bricklets[0].begin() + s * 640, bricklets[0].begin() + (s + 1) * 640);
        // A new merger for each snapshot keeps anything from the previous block out of the
        // expected values.
        Base::StitchDataMerger merger(enables, 25.6, 100, 100, window, 20, normalisation, dispersion);
        std::vector<double> spectrum(length, 0.0);
        merger.process(&block, &spectrum, true);
        expected.insert(expected.end(), spectrum.begin(), spectrum.end());
    }
    struct Case {
        const char* name;
        int snapshotAxis;
        int bricklets;
        int snapshots;
    };
    // Without the axis the count is 1920 / 128 = 15, since it is taken per 128 channels and not
    // per 640 stitched values. The data still fills three spectra, so the remaining twelve are
    // expected as zeros.
    for (const Case& test : {Case{"three snapshots", 3, 1, 3}, Case{"snapshot count from the values", 0, 1, 15},
                             Case{"two bricklets one after the other", 3, 2, 3}}) {
        SCOPED_TRACE(test.name);
        SpectraScenario scenario(
            shapeOf(steppedAxes(test.snapshotAxis), {}, Kestrelle::Session::BTC_ESpSnapshotSequence),
            std::vector<Contents>(static_cast<size_t>(test.bricklets), bricklets[0]));
        ESpSnapshotSpectraProcessor facade(&scenario.session, scenario.spectra.get());
        ASSERT_TRUE(facade.process());
        EXPECT_EQ(facade.getStitchedPointCount(), static_cast<int>(length));
        EXPECT_EQ(facade.getScanParameters()._extraAxisLength, test.snapshots);
        std::vector<double> all;
        for (int brickletIndex = 0; brickletIndex < test.bricklets; ++brickletIndex) {
            all.insert(all.end(), expected.begin(), expected.end());
            // Snapshots past the values stay zero.
            all.resize(static_cast<size_t>(brickletIndex + 1) * test.snapshots * length, 0.0);
        }
        // The loop below indexes both vectors up to the expected size, so a difference in size
        // must end the test first.
        ASSERT_EQ(facade.getResult().values.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_DOUBLE_EQ(facade.getResult().values[i], all[i]) << "at " << i;
        }
        // The count includes the zero padding: in the case of 15 snapshots it is 15 x length,
        // although three spectra hold data.
        EXPECT_EQ(facade.getResult().count, static_cast<int>(all.size()));
    }
}

}  // namespace
