// Channel order of processed data, the seven result kinds of peak/background sets, zero
// replacement, the output point count and the detector window.
#include "ProcessorFixture.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ESpProcessingFixture;
using PlugIn::CountedValues;
using PlugIn::ESpDataProcessor;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

// Five distinct values, so a sorted block shows which received value reached each position. Adding
// 10 or 20 marks the second and third block.
const double a = 1, b = 2, c = 3, d = 4, e = 5;

// Runs two routes to the same order, the prepared map with sortData and the in-place
// sortResultByChannel, and holds both to one expected list.
TEST(ESpResultsTest, ChannelOrderOfBlocks)
{
    FakeSession session;
    TestProcessor processor(&session);
    struct Case {
        int channels;
        std::vector<double> received;
        std::vector<double> positions;
    };
    // With five channels the first value received goes to the centre, position 2, and the next
    // ones alternate below and above it: positions 1, 3, 0 and 4. Four channels come in plain
    // reverse order. Values that do not fill a whole block keep their places.
    const std::vector<Case> cases = {
        {5, {a, b, c, d, e}, {d, b, a, c, e}},
        {4, {a, b, c, d}, {d, c, b, a}},
        // Three blocks, the last incomplete one as it came.
        {3, {a, b, c, 10 + a, 10 + b, 10 + c, 20 + a, 20 + b}, {b, a, c, 10 + b, 10 + a, 10 + c, 20 + a, 20 + b}},
        {1, {a, b}, {a, b}},
        {6, {a, b, c}, {a, b, c}},  // no whole block
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.channels);
        processor.createChannelSortMap(test.channels);
        std::vector<double> sorted;
        processor.sortData(test.received, sorted);
        EXPECT_THAT(sorted, ElementsAreArray(test.positions));
        // A copy, because sortResultByChannel rewrites the vector it is given.
        std::vector<double> values = test.received;
        PlugIn::sortResultByChannel(values, test.channels);
        EXPECT_THAT(values, ElementsAreArray(test.positions));
    }
    // Nothing to sort needs no map; an empty map is a data-flow error.
    processor.createChannelSortMap(0);
    // The 7 shows that empty input leaves the output untouched; a sort that cleared it first would
    // lose the value.
    std::vector<double> out = {7};
    processor.sortData({}, out);
    EXPECT_THAT(out, ElementsAre(7));
    // The capture must exist before the call that throws, or the messages would be missed.
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                  processor.sortData({1, 2}, out);
              }),
              L"Data flow mismatch error.");
    // The trace holds two messages, first the cause and then the exception text, whereas the error
    // log checked below holds the exception text alone. The cause contains a source line number,
    // so it is matched by a pattern that accepts any number.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: The channel sort map is empty, please execute "
                                         "'createChannelSortMap' before calling sortData\\. - line [0-9]+ in "
                                         "ESpDataProcessor\\.cpp"),
                            "Error: Data flow mismatch error."));
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Data flow mismatch error."));
}

// The count is set apart from the number of values, so a test can build a record that declares
// fewer values than it stores, or none at all.
CountedValues counted(std::vector<double> values, int count)
{
    CountedValues record;
    record.values = std::move(values);
    record.count = count;
    return record;
}

// One set with peak P, background 1 B1 (at energy 10) and background 2 B2 (at energy 20), peak energy 12.
struct Sets {
    // The lists have one entry each, so set index 0 is the one the tests ask for; its id is 1. The
    // two flags decide whether a background is taken from one record or interpolated between both.
    Sets(bool background1, bool background2)
    {
        processor._demScanParameters._setIds = {1};
        processor._demScanParameters._setEnabled = {true};
        processor._demScanParameters._background1Enabled = {background1};
        processor._demScanParameters._background2Enabled = {background2};
        processor._demScanParameters._peakEnergies = {12};
        processor._demScanParameters._background1Energies = {10};
        processor._demScanParameters._background2Energies = {20};
    }
    // Declared before the processor, which takes its address during construction.
    FakeSession session;
    TestProcessor processor{&session};
};

// The background at the peak energy on the line through both backgrounds, formed independently of
// the processor: B1 at 10 eV, B2 at 20 eV, the peak at 12 eV is a fifth of the way.
double lineAt12(double b1, double b2)
{
    return b1 * 0.8 + b2 * 0.2;
}

// Checks the number behind each kind, the outcome pair and the count of the result. The values are
// small enough to follow by hand.
TEST(ESpResultsTest, ResultKinds)
{
    const std::vector<double> p = {10, 4, -3, 6};
    const std::vector<double> b1 = {5, 0, 3, 2};
    const std::vector<double> b2 = {10, 5, 3, 7};
    std::vector<double> both(4);
    for (size_t i = 0; i < 4; ++i) {
        // Gives 6, 1, 3 and 3; the first is 5 * 0.8 + 10 * 0.2.
        both[i] = lineAt12(b1[i], b2[i]);
    }
    struct Case {
        const char* name;
        unsigned kind;
        bool background2;
        // The first part tells whether a result was formed. The second is 2 where both backgrounds
        // were interpolated, 1 for the other results and 0 on failure.
        std::pair<bool, int> outcome;
        std::vector<double> values;
        int count;
    };
    // With background 1 alone, kind 4 gives 10 - 5 = 5, kind 5 gives (10 - 5) / 5 = 1 and kind 6
    // gives (10 - 5) / (10 + 5) = 1/3 for the first pixel. Background 2 declares three values, so
    // any result that uses it has a count of 3, the smaller of the counts involved.
    const std::vector<Case> cases = {
        {"0 peak", 0, true, {true, 1}, p, 4},
        {"1 background, one set", 1, false, {true, 1}, b1, 4},
        {"1 background, both interpolated", 1, true, {true, 2}, both, 3},
        {"2 background 1", 2, true, {true, 1}, b1, 4},
        {"3 background 2", 3, true, {true, 1}, b2, 3},
        {"4 P - B", 4, false, {true, 1}, {5, 4, -6, 4}, 4},
        {"4 P - B over both backgrounds", 4, true, {true, 2}, {p[0] - both[0], p[1] - both[1], p[2] - both[2], 0}, 3},
        // B = 0 gives 0, not a division.
        {"5 (P - B)/B", 5, false, {true, 1}, {1, 0, -2, 2}, 4},
        // P = -B gives 0.
        {"6 (P - B)/(P + B)", 6, false, {true, 1}, {5.0 / 15, 1, 0, 0.5}, 4},
        {"7 is no kind", 7, true, {false, 0}, {99}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Sets sets(true, test.background2);
        TestProcessor& processor = sets.processor;
        processor.records[{0, 1}] = counted(p, 4);
        processor.records[{0, 2}] = counted(b1, 4);
        processor.records[{0, 3}] = counted(b2, 3);
        // The 99 marks a result that was not touched; the unknown kind 7 must leave it there.
        processor._result = counted({99}, 1);
        EXPECT_EQ(processor.calculateResult(0, test.kind), test.outcome);
        ASSERT_EQ(processor.getResult().values.size(), test.values.size());
        for (size_t i = 0; i < test.values.size(); ++i) {
            // Values behind the count are not compared, so the fourth number in the rows with
            // count 3 is a filler that only keeps the sizes equal.
            if (static_cast<int>(i) < test.count) {
                EXPECT_NEAR(processor.getResult().values[i], test.values[i], 1e-12) << i;
            }
        }
        EXPECT_EQ(processor.getResult().count, test.count);
    }
}

// Each case lacks something its kind needs: a flag, a count or the values. The call must then
// return {false, 0} without throwing and keep the previous result.
TEST(ESpResultsTest, FailedKindsLeaveTheResult)
{
    struct Case {
        const char* name;
        bool background1;
        bool background2;
        std::vector<CountedValues> records;  // peak, background 1, background 2
        unsigned kind;
    };
    const CountedValues some = counted({1, 2}, 2);
    // The values are there but the count is 0, which must be treated as no data. The default
    // CountedValues() in the cases below covers the record without values.
    const CountedValues none = counted({1, 2}, 0);
    // Background 2 depends on background 1: with background 1 disabled, kinds 1, 3 and 6 fail
    // although background 2 is enabled and its record is filled.
    const std::vector<Case> cases = {
        {"peak without count", true, true, {none, some, some}, 0},
        {"background with only background 2", false, true, {some, some, some}, 1},
        {"background 1 disabled", false, true, {some, some, some}, 2},
        {"background 1 without count", true, true, {some, none, some}, 2},
        {"background 2 disabled", true, false, {some, some, some}, 3},
        {"background 2 without background 1", false, true, {some, some, some}, 3},
        {"background 2 empty", true, true, {some, some, CountedValues()}, 3},
        {"P - B without peak values", true, true, {CountedValues(), some, some}, 4},
        {"relative peak without background", false, false, {some, some, some}, 5},
        {"contrast without background", false, true, {some, some, some}, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Sets sets(test.background1, test.background2);
        TestProcessor& processor = sets.processor;
        for (int type = 1; type <= 3; ++type) {
            // Energy types start at 1 and the list at 0, so the peak at index 0 is stored under
            // type 1.
            processor.records[{0, type}] = test.records[static_cast<size_t>(type - 1)];
        }
        processor._result = counted({99}, 1);
        EXPECT_EQ(processor.calculateResult(0, test.kind), std::make_pair(false, 0));
        EXPECT_THAT(processor.getResult().values, ElementsAre(99));
        EXPECT_EQ(processor.getResult().count, 1);
    }
    // Both backgrounds, but the set has no energies to interpolate with.
    Sets sets(true, true);
    // The flags still ask for interpolation, but there is no peak energy for set 0. The call must
    // fail like the other cases and not index the empty list.
    sets.processor._demScanParameters._peakEnergies.clear();
    sets.processor.records[{0, 2}] = some;
    sets.processor.records[{0, 3}] = some;
    sets.processor._result = counted({99}, 1);
    EXPECT_EQ(sets.processor.calculateResult(0, 1), std::make_pair(false, 0));
    EXPECT_THAT(sets.processor.getResult().values, ElementsAre(99));
    // Peak and background of different lengths.
    sets.processor._demScanParameters._background2Enabled = {false};
    // With background 2 disabled no interpolation takes place, so the cleared peak energies no
    // longer matter. Three peak values against two background values then throw, where missing
    // data merely returns false.
    sets.processor.records[{0, 1}] = counted({1, 2, 3}, 3);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { sets.processor.calculateResult(0, 4); }),
              L"Peak and background data differ in length.");
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                ElementsAre("Error: Peak and background data differ in length."));
    // The result survives the exception as well, so the lengths have to be compared before
    // anything is written to it.
    EXPECT_THAT(sets.processor.getResult().values, ElementsAre(99));
}

// Checks the formula on its own first, then through the processor with energies taken from the
// set.
TEST(ESpResultsTest, BackgroundInterpolation)
{
    struct Case {
        double peak;
        double energy1;
        double energy2;
        double expected;  // for B1 = 4, B2 = 8
    };
    // The value is 4 + (8 - 4) * (peak - energy1) / (energy2 - energy1). A peak at 12 gives 4 + 4
    // * 0.2 = 4.8, and one at 25 gives 4 + 4 * 1.5 = 10, so the line goes on beyond the two
    // energies. Equal energies would divide by zero and give the mean, (4 + 8) / 2 = 6.
    const std::vector<Case> cases = {
        {12, 10, 20, 4.8},  // on the line
        {25, 10, 20, 10},  // beyond background 2
        {5, 10, 20, 2},  // before background 1
        {10, 10, 20, 4},  // at background 1
        {15, 10, 10, 6},  // both at one energy: the mean
        {20, 20, 10, 4},  // falling energies
    };
    for (const Case& test : cases) {
        EXPECT_DOUBLE_EQ(PlugIn::interpolateBackground(test.peak, test.energy1, test.energy2, 4, 8), test.expected)
            << test.peak << " " << test.energy1 << " " << test.energy2;
    }
    // Through the processor: the set's own energies.
    Sets sets(true, true);
    sets.processor._demScanParameters._peakEnergies = {15};
    // Background 1 is already at 10, so both energies are equal and the mean applies: (4 + 8) / 2
    // = 6 and (6 + 2) / 2 = 4.
    sets.processor._demScanParameters._background2Energies = {10};
    sets.processor.records[{0, 2}] = counted({4, 6}, 2);
    sets.processor.records[{0, 3}] = counted({8, 2, 5}, 3);
    EXPECT_EQ(sets.processor.calculateResult(0, 1), std::make_pair(true, 2));
    // Background 2 has a third value with no partner. The result takes the longer length, but that
    // place holds 0 and the count stays at 2.
    EXPECT_THAT(sets.processor.getResult().values, ElementsAre(6, 4, 0));
    EXPECT_EQ(sets.processor.getResult().count, 2);
}

// An interpolated background over many pixels is, pixel by pixel, what interpolateBackground gives
// for the set's energies, for each of its cases, with zeros behind the shorter record's count; the
// kinds that combine the peak with it see the same background.
TEST(ESpResultsTest, InterpolatedBackgroundOfEveryPixel)
{
    struct Case {
        double peak;
        double energy1;
        double energy2;
    };
    // The peak lies between the backgrounds, beyond background 2, on background 1 with falling
    // energies, at two equal energies and on background 1 with rising ones. The last case uses
    // energies that do not divide evenly, so rounding differences would show.
    const std::vector<Case> cases = {{12, 10, 20}, {25, 10, 20}, {20, 20, 10},
                                     {15, 10, 10}, {10, 10, 20}, {7.3, 1e-3, 3.1}};
    std::vector<double> p;
    std::vector<double> b1;
    std::vector<double> b2;
    // The three patterns repeat with different periods, 17, 13 and 101, so the pixels meet in many
    // combinations. They include negative values, and background 1 is exactly 0 at every
    // thirteenth pixel.
    for (int i = 0; i < 1000; ++i) {
        p.push_back(3.0 * (i % 17) - 9.5);
        b1.push_back(i % 13 == 0 ? 0.0 : 1e6 / (i + 1) - 40.0);
        b2.push_back(0.37 * ((i * 31) % 101) - 12.0);
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.peak) + " " + std::to_string(test.energy1) + " " +
                     std::to_string(test.energy2));
        Sets sets(true, true);
        sets.processor._demScanParameters._peakEnergies = {test.peak};
        sets.processor._demScanParameters._background1Energies = {test.energy1};
        sets.processor._demScanParameters._background2Energies = {test.energy2};
        sets.processor.records[{0, 1}] = counted(p, 1000);
        sets.processor.records[{0, 2}] = counted(b1, 1000);
        // The record stores 1000 values but declares 990, so the last ten must not enter the
        // result.
        sets.processor.records[{0, 3}] = counted(b2, 990);
        std::vector<double> expected(1000, 0.0);
        // The last ten entries keep the 0 they were created with, which is what the processor has
        // to leave behind the count.
        for (size_t i = 0; i < 990; ++i) {
            expected[i] = PlugIn::interpolateBackground(test.peak, test.energy1, test.energy2, b1[i], b2[i]);
        }
        EXPECT_EQ(sets.processor.calculateResult(0, 1), std::make_pair(true, 2));
        // The comparison is exact, without a tolerance. The processor must reach the same rounding
        // as interpolateBackground, so a change to the order of its arithmetic can fail here even
        // if it is mathematically equal.
        EXPECT_EQ(sets.processor.getResult().values, expected);
        EXPECT_EQ(sets.processor.getResult().count, 990);
        // Runs on the same processor, so the background must be formed again from the records and
        // not from the result of the call before.
        EXPECT_EQ(sets.processor.calculateResult(0, 4), std::make_pair(true, 2));
        std::vector<double> difference(1000, 0.0);
        for (size_t i = 0; i < 990; ++i) {
            difference[i] = p[i] - expected[i];
        }
        // The comparison stops at the count of 990; what the difference holds behind it is left
        // open here.
        EXPECT_EQ(std::vector<double>(sets.processor.getResult().values.begin(),
                                      sets.processor.getResult().values.begin() + 990),
                  std::vector<double>(difference.begin(), difference.begin() + 990));
    }
}

TEST(ESpResultsTest, SetsAndPoints)
{
    {
        Sets sets(true, true);
        // Three ids but two enabled flags: the channel count follows the ids and gives 3, while
        // set 2 has no flag and counts as disabled.
        sets.processor._demScanParameters._setIds = {1, 2, 3};
        sets.processor._demScanParameters._setEnabled = {true, false};
        sets.processor._demScanParameters._pointEntries.resize(2);
        EXPECT_EQ(sets.processor.getDetectorChannelCount(), 3);
        // Indices below 0 and past the flags must answer false and not read outside the list.
        const std::vector<std::pair<int, bool>> enabled = {{-1, false}, {0, true}, {1, false}, {2, false}, {3, false}};
        for (const auto& test : enabled) {
            EXPECT_EQ(sets.processor.isSetEnabled(test.first), test.second) << test.first;
        }
        // With two point entries the valid indices are 0 and 1, so 2 is the first one refused.
        EXPECT_FALSE(sets.processor.isPointIndexValid(-1));
        EXPECT_TRUE(sets.processor.isPointIndexValid(1));
        EXPECT_FALSE(sets.processor.isPointIndexValid(2));
    }
    // The base processor has no channel count and no energy-type records of its own.
    FakeSession session;
    // Overrides getBricklet() and nothing else, so the calls below reach the base versions that
    // TestProcessor replaces or leaves hidden behind its own data.
    struct Plain : PlugIn::ESpDataProcessor {
        using PlugIn::ESpDataProcessor::ESpDataProcessor;
        void* getBricklet() override { return nullptr; }
    } plain(&session);
    LogCapture capture;
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { plain.getChannelCount(); }),
              L"Invalid processor type for channel count call.");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { plain.getEnergyTypeData(0, 1); }),
              L"Invalid data processor configuration.");
    // Both messages are expected in the order of the calls; the log is read before the container
    // calls below add to it.
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                ElementsAre("Error: Invalid processor type for channel count call.",
                            "Error: Invalid data processor configuration."));
    // The container is made once.
    EXPECT_NE(plain.createImageData<PlugIn::ESpImageData>(), nullptr);
    // The second call throws and does not replace the container that the first one made.
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { plain.createImageData<PlugIn::ESpImageData>(); }),
              L"Data container already exists.");
}

TEST(ESpResultsTest, ReplaceZeroValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> values;
        std::vector<double> expected;
    };
    // Zeros take the smallest of the other values by sign and not by size: with -2, 5 and -7
    // present they become -7. If there is nothing but zeros, they stay. A value that is almost
    // zero is passed over as a replacement but is itself left in place, as the row with 4.9e-324
    // shows.
    const std::vector<Case> cases = {
        {{0, 3, 1, 0}, {1, 3, 1, 1}},
        {{0, 0}, {0, 0}},
        {{0, -2, 5, -7}, {-7, -2, 5, -7}},
        {{0, 1e-320, 2}, {1e-320, 1e-320, 2}},  // a denormal is far more than 4 steps from 0
        {{0, 4.9e-324, 2}, {2, 4.9e-324, 2}},  // the smallest denormal is almost zero
        {{3, 4}, {3, 4}},
        {{}, {}},
    };
    for (const Case& test : cases) {
        std::vector<double> values = test.values;
        // Works in place, hence the copy of the const case data.
        ESpDataProcessor::replaceZeroValues(values);
        EXPECT_THAT(values, ElementsAreArray(test.expected));
    }
    // Kept out of the table because NaN is unequal to itself and would fail the element
    // comparison. NaN is neither taken as the smallest value nor replaced.
    std::vector<double> withNan = {0, nan, 2};
    ESpDataProcessor::replaceZeroValues(withNan);
    EXPECT_EQ(withNan[0], 2);
    EXPECT_TRUE(std::isnan(withNan[1]));
}

TEST(ESpResultsTest, OutputPointCount)
{
    // The energy range is 110 - 100 = 10 eV, and the Transmission_Value of 10 turns a dispersion
    // factor into an energy offset.
    const Texts stepped = {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}, {L"Transmission_Value", L"10"}};
    struct Case {
        const char* name;
        std::vector<AxisSpec> axes;
        bool factors;
        int expected;
    };
    // A single energy step, or no energy axis at all, returns the channel count directly. More
    // steps need the channel axis, the Transmission_Value and the factors together; if one of them
    // is missing the answer is -1.
    const std::vector<Case> cases = {
        {"single step: the channel count", {{L"Channel number", 5}, {L"Energy_Index", 1, stepped}}, true, 5},
        {"no energy-index axis", {{L"Channel number", 7}}, true, 7},
        {"no axis", {{L"Kinetic Energy", 7}}, true, -1},
        // Five factors from -0.2 to 0.2 at pass energy 10: channels 1 eV apart over 10 eV.
        {"stepped", {{L"Channel number", 5}, {L"Energy_Index", 3, stepped}}, true, 10},
        {"stepped without Transmission_Value",
         {{L"Channel number", 5}, {L"Energy_Index", 3, {{L"Start_Energy", L"100"}, {L"End_Energy", L"110"}}}},
         true,
         -1},
        {"stepped without channel-number axis", {{L"Energy_Index", 3, stepped}}, true, -1},
        {"stepped without factors", {{L"Channel number", 5}, {L"Energy_Index", 3, stepped}}, false, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scenario scenario(test.axes, {});
        scenario.setUp();
        if (test.factors) {
            // Assigned after setUp(), which reads the parameters, and given in received order: the
            // centre first, then alternately below and above. The axes in the cases carry no
            // factors of their own, so without this step there are none.
            scenario.processor->_channelCorrections._dispersionFactors = {0.0, -0.1, 0.1, -0.2, 0.2};
        }
        EXPECT_EQ(scenario.processor->getOutputPointCount(), test.expected);
    }
}

TEST(ESpResultsTest, DetectorWindow)
{
    // 128 factors on the line 2 + 0.5 * position, in received order; positions 0 to 19 and 108 to 127
    // get values far off the line, which only a fit over positions 20 to 107 ignores.
    std::vector<double> positioned(128);
    for (size_t i = 0; i < 128; ++i) {
        // The outer positions alternate between 1000 and -1000, so including them would pull the
        // fit far off the line.
        positioned[i] = i < 20 || i > 107 ? 1000.0 * (i % 2 == 0 ? 1 : -1) : 2 + 0.5 * static_cast<double>(i);
    }
    std::vector<double> received(128);
    for (size_t r = 0; r < 128; ++r) {
        // Turns the table from position order into the received order the function expects: each
        // received index looks up the position it belongs to.
        received[r] = positioned[getCentreOrderPosition(r, 128)];
    }
    const PlugIn::DetectorWindow all = PlugIn::fitDetectorWindow(received, std::vector<bool>(128, true), 100, 2);
    EXPECT_NEAR(all._lineConstant, 2, 1e-9);
    EXPECT_NEAR(all._slope, 0.5, 1e-12);
    // The outer channels are left out of the fit but not out of the window, which spans all 128
    // enabled channels.
    EXPECT_EQ(all._firstChannel, 0);
    EXPECT_EQ(all._lastChannel, 127);
    // An energy is the fitted line at the channel, times the factor 2, plus 100. Position 0 gives
    // 2 * 2 + 100 = 104 and position 127 gives 65.5 * 2 + 100 = 231.
    EXPECT_NEAR(all._firstEnergy, 104, 1e-9);
    EXPECT_NEAR(all._lastEnergy, (2 + 0.5 * 127) * 2 + 100, 1e-9);

    // Flags in received order for the fit, in position order for the window: five channels, received
    // flags [false, true, true, true, false] leave out received 0 and 4 for the fit, that is fit
    // positions 0 and 4, and positions 2 and 4 in the window (received 0 is position 2).
    const std::vector<double> factors = {0.0, -1.0, 1.0, -2.0, 2.0};  // positions: -2 -1 0 1 2
    const std::vector<bool> flags = {false, true, true, true, false};
    const PlugIn::DetectorWindow window = PlugIn::fitDetectorWindow(factors, flags, 0, 1);
    // The fit uses positions 1 to 3 with the factors -1, 0 and 1, which lie on the line -2 +
    // position.
    EXPECT_NEAR(window._slope, 1, 1e-12);
    EXPECT_NEAR(window._lineConstant, -2, 1e-12);
    EXPECT_EQ(window._firstChannel, 0);
    // Position 4 is disabled and position 3 is not, so the window ends at 3, where the energy is
    // (-2 + 3) * 1 + 0 = 1.
    EXPECT_EQ(window._lastChannel, 3);
    EXPECT_NEAR(window._lastEnergy, 1, 1e-12);

    // With no channel enabled there is nothing to fit: the first channel is -1 and the slope stays
    // 0.
    const PlugIn::DetectorWindow none = PlugIn::fitDetectorWindow(factors, std::vector<bool>(5, false), 0, 1);
    EXPECT_EQ(none._firstChannel, -1);
    EXPECT_EQ(none._slope, 0);

    LogCapture capture;
    // One flag against five factors is refused with an exception. The message ends in a space, and
    // the comparison includes it.
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { PlugIn::fitDetectorWindow(factors, {true}, 0, 1); }),
              L"Vector sizes do not match. ");
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Vector sizes do not match. "));
}

}  // namespace
