// Curves split into forward and backward halves, and volume data into slices and spectra.
#include "ProcessorTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ProcessorTest;
using PlugIn::ProcessedBrickletData;
using PlugIn::VolumeCITSBrickletDataProcessor;
using testing::ElementsAreArray;

// Runs curve and volume bricklets through BrickletDataProcessor and compares the point lists,
// slice images and limits in the record with expected values. pointsOf turns a list of y values
// into points at x = 0, 1, 2 and so on, the form in which the record holds curves. The two halves
// of a mirrored axis arrive in lists 0 and 1. Each case builds its own session and record, so
// nothing carries over. The counting of table positions is tested on its own, without a session.
std::vector<QPointF> pointsOf(const std::vector<double>& ys)
{
    std::vector<QPointF> points;
    for (size_t i = 0; i < ys.size(); ++i) {
        points.emplace_back(static_cast<double>(i), ys[i]);
    }
    return points;
}

TEST(CurveBrickletDataProcessorTest, CurvesRunInAscendingAxisOrder)
{
    const struct {
        const char* name;
        Axis axis;
        std::vector<int> values;
        std::wstring function;
        double factor;
        // The sign of the increment decides which half is turned round. Increment 0.5 keeps raw 0
        // to 4 and reverses 5 to 9 into -9 to -5; increment -0.5 reverses the first half and keeps
        // the second. With Factor -1 each y becomes -9 + 0 - y, so 0, -1, -2 turns into -9, -8,
        // -7.
        std::vector<double> forward, backward;
    } cases[] = {
        {"mirrored, increment 0.5",
         {L"V", 10, true, 0.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         L"",
         0,
         {0, -1, -2, -3, -4},
         {-9, -8, -7, -6, -5}},
        {"mirrored, increment -0.5",
         {L"V", 10, true, -0.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         L"",
         0,
         {-4, -3, -2, -1, 0},
         {-5, -6, -7, -8, -9}},
        // A decreasing transfer function mirrors the points about minimum + maximum (-9 + 0).
        {"Factor -1",
         {L"V", 10, true, 0.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         L"TFF_Linear1D",
         -1,
         {-9, -8, -7, -6, -5},
         {0, -1, -2, -3, -4}},
        {"Factor 1",
         {L"V", 10, true, 0.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         L"TFF_Linear1D",
         1,
         {0, -1, -2, -3, -4},
         {-9, -8, -7, -6, -5}},
        // Missing forward points stay 0, the backward curve all 0.
        {"fewer values than clocks", {L"V", 10, true, 0.5}, {4, 5, 6}, L"", 0, {-4, -5, -6, 0, 0}, {0, 0, 0, 0, 0}},
        {"not mirrored", {L"V", 4, false, 1.0}, {7, 8, 9, 10, 11}, L"", 0, {-7, -8, -9, -10}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession session;
        FakeSession::Bricklet bricklet = brickletOf(Session::BTC_PhaseAmplitudeCurve, {c.axis}, c.values);
        // The bricklet holds a value per clock when complete.
        bricklet.capacity = c.axis.clocks;
        bricklet.transferFunction = c.function;
        // The factor 0 in rows without a function is a filler and does not reach the bricklet.
        if (!c.function.empty()) {
            bricklet.transferParameters = {{L"Factor", c.factor}};
        }
        void* handle = session.add(bricklet);
        ProcessedBrickletData record(handle);
        PlugIn::BrickletDataProcessor(&session, &record, true).processBrickletData(asDoubles(c.values));
        // The clocks limit the curve: the last case loads 5 values for 4 clocks, and the fifth,
        // 11, is left out.
        EXPECT_THAT(record.getPointList0(), ElementsAreArray(pointsOf(c.forward)));
        EXPECT_THAT(record.getPointList1(), ElementsAreArray(pointsOf(c.backward)));
        for (int list = 2; list < 8; ++list) {
            EXPECT_TRUE(record.getPointList(list).isEmpty());
        }
    }
}

TEST(VolumeCITSBrickletDataProcessorTest, TablePositionsAreCountedAsThePointsTaken)
{
    using Interval = Session::IntervalDescriptor;
    // An interval counts the positions from its start up to its stop: 0 to 9 by 2 takes 0, 2, 4, 6
    // and 8, hence 5. The bits tell which halves of a mirrored axis are covered, 1 the first, 2
    // the second, 3 both. Both halves together count 10, not 20. A step of 0 or less, or limits
    // off the axis, give count 0 with bits 1.
    const struct {
        const char* name;
        std::vector<Interval> intervals;
        int clocks;
        bool mirrored;
        int64_t count;
        int32_t bits;
    } cases[] = {
        {"0 to 9 by 1", {{0, 9, 1}}, 20, false, 10, 1},
        {"0 to 9 by 2", {{0, 9, 2}}, 20, false, 5, 1},
        {"first half of a mirrored axis", {{0, 9, 1}}, 20, true, 10, 1},
        {"both halves of a mirrored axis", {{0, 9, 1}, {10, 19, 1}}, 20, true, 10, 3},
        {"second half of a mirrored axis", {{11, 19, 1}}, 20, true, 9, 2},
        {"step 0", {{0, 9, 0}}, 20, false, 0, 1},
        {"negative step", {{9, 0, -1}}, 20, false, 0, 1},
        {"clocks counted from 1", {{1, 20, 1}}, 20, false, 20, 1},
        {"both halves counted from 1", {{1, 10, 1}, {11, 20, 1}}, 20, true, 10, 3},
        {"beyond the axis", {{0, 21, 1}}, 20, false, 0, 1},
        {"negative start", {{-1, 9, 1}}, 20, false, 0, 1},
        {"no intervals", {}, 20, true, 0, 1},
        {"10,000 intervals of one clock", std::vector<Interval>(10000, Interval{3, 3, 1}), 20, false, 10000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session::AxisDescriptor axis;
        axis.valueCount = c.clocks;
        axis.triangular = c.mirrored;
        // Neither -1 is an expected answer, so a call that left an output unset would fail.
        int64_t count = -1;
        int32_t bits = -1;
        VolumeCITSBrickletDataProcessor::countTablePositions(c.intervals, axis, count, bits);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(bits, c.bits);
    }
}

// Volume data of 2 x 2 positions (fwd-up only), a spectrum of `clocks` values at each.
FakeSession::Bricklet volumeOf(int clocks, bool mirrored, double increment, const std::vector<int>& values)
{
    // V comes first in the axis list, so the values of one spectrum lie together: with 4 clocks,
    // the first position holds values 0 to 3 and the next 4 to 7.
    FakeSession::Bricklet bricklet =
        brickletOf(Session::BTC_VolumeCITS, {{L"V", clocks, mirrored, increment}, {L"X", 2}, {L"Y", 2}}, values);
    // The table set of V covers positions 0 and 1 on X and on Y, two each, which makes the slices
    // 2 x 2.
    bricklet.tableSets[L"V"] = {{L"X", {{0, 1, 1}}}, {L"Y", {{0, 1, 1}}}};
    return bricklet;
}

TEST(VolumeCITSBrickletDataProcessorTest, VolumeDataGiveSlicesAndTheFirstSpectrumOfEachDirection)
{
    const struct {
        const char* name;
        int clocks;
        bool mirrored;
        double increment;
        std::vector<double> first, second;
    } cases[] = {
        // Not mirrored: no second halves, lists 1, 3, 5 and 7 stay empty.
        {"ascending", 4, false, 1.0, {0, -1, -2, -3}, {}},
        {"descending", 4, false, -1.0, {-3, -2, -1, 0}, {}},
        {"mirrored", 4, true, 1.0, {0, -1}, {-2, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> values(16);
        for (int i = 0; i < 16; ++i) {
            values[static_cast<size_t>(i)] = i;
        }
        FakeSession session;
        void* handle = session.add(volumeOf(c.clocks, c.mirrored, c.increment, values));
        ProcessedBrickletData record(handle);
        PlugIn::BrickletDataProcessor(&session, &record, true).processBrickletData(asDoubles(values));
        EXPECT_THAT(record.getPointList0(), ElementsAreArray(pointsOf(c.first)));
        EXPECT_THAT(record.getPointList1(), ElementsAreArray(pointsOf(c.second)));
        for (int list = 2; list < 8; ++list) {
            EXPECT_TRUE(record.getPointList(list).isEmpty()) << list;
        }
        EXPECT_EQ(record.getSliceWidth(), 2);
        EXPECT_EQ(record.getSliceHeight(), 2);
        // The slice takes the first value of each spectrum: 8, 12 in row 0, 0, 4 in row 1 (up scan).
        EXPECT_EQ(record.getImageData0().size(), 8u);
        ASSERT_EQ(record.getImageData0().size(), 8u);
        // Rows of 2 cells are padded to 4 bytes, so row 1 starts at byte 4. Byte 4 comes from raw
        // 0, byte 0 from raw 8 and byte 1 from raw 12: slice values keep their order, while the
        // spectra are negated.
        EXPECT_LT(record.getImageData0()[4], record.getImageData0()[0]);
        EXPECT_LT(record.getImageData0()[0], record.getImageData0()[1]);
        for (int image = 1; image < 4; ++image) {
            EXPECT_TRUE(record.getImageData(image).empty());
        }
        // The limits belong to the first spectrum, raw 0 to 3 negated. Over all 16 values the
        // minimum would be -15.
        EXPECT_EQ(record.getMinimum(), -3);
        EXPECT_EQ(record.getMaximum(), 0);
        // Volume data set the slice size and leave the image width alone.
        EXPECT_EQ(record.getWidth(), 0);
    }
}

TEST(VolumeCITSBrickletDataProcessorTest, ATableSetNamedAfterNoAxisGivesNoSlices)
{
    FakeSession session;
    FakeSession::Bricklet bricklet = volumeOf(4, false, 1.0, std::vector<int>(16, 3));
    // Replaces the whole table set of V, so X and Y are gone from it too. Z matches none of the
    // axes V, X and Y, hence no slice size can be derived, and the run must end with size 0 and
    // empty images.
    bricklet.tableSets[L"V"] = {{L"Z", {{0, 1, 1}}}};
    void* handle = session.add(bricklet);
    ProcessedBrickletData record(handle);
    PlugIn::BrickletDataProcessor(&session, &record, true).processBrickletData(std::vector<double>(16, 3.0));
    EXPECT_EQ(record.getSliceWidth(), 0);
    EXPECT_EQ(record.getSliceHeight(), 0);
    for (int image = 0; image < 4; ++image) {
        EXPECT_TRUE(record.getImageData(image).empty());
    }
}

}  // namespace
