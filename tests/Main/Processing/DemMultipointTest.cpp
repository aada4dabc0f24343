/*
 * Runs the multipoint processors on bricklets with an energy axis and an Index axis, where each
 * index holds the counts of its set's planes. The tests follow the path from finding the energy
 * axis, through summing channels and combining peak and background by display mode, to a curve
 * with one point per index. The curve's y values are the results with the sign reversed, so
 * expected lists pass through negated().
 */
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ESpDemMultipointDataProcessor.h"

#include "DemFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace DemFixtures;
using Type = Store::BrickletDescriptor;

// Converts before negating, so even the smallest 32-bit value would not overflow.
std::vector<double> negated(const std::vector<int32_t>& values)
{
    std::vector<double> result;
    for (int32_t value : values) {
        result.push_back(-static_cast<double>(value));
    }
    return result;
}

Parameters peakAndBackground()
{
    SetSpec set;
    set.background1 = true;
    return setParameters({set});
}

TEST(DemMultipoint, DifferencesOfTwentyPointsAsACurve)
{
    std::vector<int32_t> peaks, backgrounds, differences;
    for (int i = 0; i < 20; ++i) {
        // The differences are 50 + 7i - i*i: they reach 62 at i = 3 and 4 and fall to -178 at i =
        // 19. With the sign reversed the curve runs from -62 to 178, so its minimum comes from the
        // largest difference.
        peaks.push_back(100 + 7 * i);
        backgrounds.push_back(50 + i * i);
        differences.push_back(peaks.back() - backgrounds.back());
    }
    DemBricklet fixture(
        bricklet({{L"Kinetic Energy", 2}, {L"Index", 20}}, perPoint({peaks, backgrounds}), peakAndBackground()),
        Type::PathSpectroscopy);
    ProcessedBrickletData data = fixture.data();
    Main::ESpDemMultipointBrickletDataProcessor processor(&data);
    processor.setDisplayMode(3);
    processor.processBrickletData();
    EXPECT_EQ(ESpFixtures::pointYs(data.getPointList0()), negated(differences));
    EXPECT_EQ(processor.getPointCount(), 20);
    EXPECT_EQ(processor.getRatioScale(), 10000);
    EXPECT_EQ(data.getMinimum(), -*std::max_element(differences.begin(), differences.end()));
    EXPECT_EQ(data.getMaximum(), -*std::min_element(differences.begin(), differences.end()));
    EXPECT_FALSE(data.isFwdDownIncomplete());
    EXPECT_EQ(processor.getSetLabels().size(), 1u);

    // Ratios are whole numbers on the ratio scale: 10000 is a ratio of 1.
    processor.setDisplayMode(4);
    // The display mode stays with the processor when it is pointed at new data. The first ratio is
    // (100 - 50) / 50 = 1, stored as -10000 and divided back to -1.
    ProcessedBrickletData again = fixture.data();
    processor.setProcessedBrickletData(&again);
    processor.processBrickletData();
    EXPECT_EQ(again.getPointList0()[0].y() / processor.getRatioScale(), -(100.0 - 50.0) / 50.0);

    // Only 15 of the 20 points measured: the last 5 one below the smallest value.
    std::vector<int32_t> part = perPoint({peaks, backgrounds});
    // 30 counts at 2 per index cover 15 indices, while the maxCount of 40 still declares all 20.
    part.resize(30);
    DemBricklet partial(bricklet({{L"Kinetic Energy", 2}, {L"Index", 20}}, part, peakAndBackground(), {}, 40),
                        Type::PathSpectroscopy);
    ProcessedBrickletData partData = partial.data();
    Main::ESpDemMultipointBrickletDataProcessor partProcessor(&partData);
    partProcessor.processBrickletData();
    std::vector<int32_t> expected(peaks.begin(), peaks.begin() + 15);
    // The peaks rise from 100, so the front one is the smallest and the 5 unmeasured indices get
    // 99. No display mode was set, and the curve shows the peaks.
    expected.resize(20, peaks.front() - 1);
    EXPECT_EQ(ESpFixtures::pointYs(partData.getPointList0()), negated(expected));
    EXPECT_TRUE(partData.isFwdDownIncomplete());
}

TEST(DemMultipoint, RawPointsSumTheirChannels)
{
    // Three points, four channels, peak then background 1 at each point.
    const std::vector<int32_t> values = {1, 2, 3, 4, 1, 1, 1, 1, 5, 5, 5, 5, 2, 2, 2, 2, 0, 0, 0, 9, 3, 3, 3, 3};
    DemBricklet fixture(
        bricklet({{L"Channel number", 4}, {L"Kinetic Energy", 2}, {L"Index", 3}}, values, peakAndBackground()),
        Type::RawPathSpectroscopy);
    ProcessedBrickletData data = fixture.data();
    Main::ESpRawDemMultipointBrickletDataProcessor processor(&data);
    processor.setDisplayMode(3);
    processor.processBrickletData();
    // Channels are added up before the subtraction: 10 - 4, 20 - 8 and 9 - 12. A negative result
    // is kept.
    EXPECT_EQ(ESpFixtures::pointYs(data.getPointList0()), negated({6, 12, -3}));
}

TEST(DemMultipoint, EnergyLoops)
{
    struct Case {
        std::vector<Axis> axes;
        int loop;  // -1: the failure of the line
        int line;
    };
    // A leading Channel number axis is skipped, so the loop is 0 when the energy axis comes before
    // Index and 1 when it comes after. A Channel number axis further in, an X axis between the two
    // and the ending .areaScan all fail, while .auger is accepted. The failing rows pin source
    // positions in ESpDemMultipointDataProcessor.cpp.
    const Case cases[] = {
        {{{L"Kinetic Energy", 1}, {L"Index", 2}}, 0, 0},
        {{{L"Index", 2}, {L"Kinetic Energy", 1}}, 1, 0},
        {{{L"Kinetic Energy.auger", 1}, {L"Index", 2}}, 0, 0},
        {{{L"Channel number", 1}, {L"Kinetic Energy", 1}, {L"Index", 2}}, 0, 0},
        {{{L"Channel number", 1}, {L"Index", 2}, {L"Kinetic Energy", 1}}, 1, 0},
        {{{L"Kinetic Energy", 1}, {L"Channel number", 1}, {L"Index", 2}}, -1, 75},
        {{{L"Index", 2}, {L"X", 1}, {L"Kinetic Energy", 1}}, -1, 56},
        {{{L"Index", 2}, {L"Kinetic Energy.areaScan", 1}}, -1, 56},
    };
    for (const Case& c : cases) {
        // Rows with the same expectation share a trace value: 0 and 1 are the loops found, 749 and
        // 559 the failures at 75 and 56.
        SCOPED_TRACE(c.line * 10 + c.loop);
        DemBricklet fixture(bricklet(c.axes, {1, 2}, peakAndBackground()), Type::PathSpectroscopy);
        ProcessedBrickletData data = fixture.data();
        Main::ESpDemMultipointDataProcessor processor(nullptr, &data);
        LogCapture capture;
        if (c.loop >= 0) {
            processor.setUpEnergyLoop();
            EXPECT_EQ(processor.getEnergyLoop(), c.loop);
            continue;
        }
        EXPECT_THROW(processor.setUpEnergyLoop(), Base::Exception);
        EXPECT_EQ(capture.getTraceMessages(Base::Error).front(),
                  "Unable to locate the energy axis in the current axes set. - line " + std::to_string(c.line) +
                      " in ESpDemMultipointDataProcessor.cpp");
        EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{"Invalid axes description encountered."});
    }
}

TEST(DemMultipoint, PointsOrPlacesAlongALine)
{
    struct Case {
        const char* name;
        std::string scanType;
        Parameters spectroscopy;
        Parameters indexAxis;
        bool pointIndexAxis;
        double lineScanLength;
    };
    // A multipoint marker outweighs a line length, which is still reported. Without a marker, a
    // length other than 0 or the experiment type M.Line means places along a line; with nothing
    // known the index counts points.
    const Case cases[] = {
        {"nothing known", "", {}, {}, true, 0.0},
        {"line scan", "linescan", {}, {}, false, 0.0},
        {"multipoint", "multipoint", {}, {}, true, 0.0},
        {"line length", "", {}, {{L"Line_Scan_Length", L"5e-06"}}, false, 5e-6},
        {"line length of 0", "", {}, {{L"Line_Scan_Length", L"0"}}, true, 0.0},
        {"multipoint with a line length", "multipoint", {}, {{L"Line_Scan_Length", L"5e-06"}}, true, 5e-6},
        {"experiment type in metres", "", {{L"Experiment_Type", L"M.Line"}}, {}, false, 0.0},
        {"experiment type of points", "", {{L"Experiment_Type", L"Points.Spot"}}, {}, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemBricklet fixture(bricklet({{L"Kinetic Energy", 2}, {L"Index", 1}}, {5, 3},
                                     peakAndBackground() + c.spectroscopy, {}, 0, c.indexAxis),
                            Type::PathSpectroscopy, c.scanType);
        ProcessedBrickletData data = fixture.data();
        Main::ESpDemMultipointBrickletDataProcessor processor(&data);
        processor.processBrickletData();
        EXPECT_EQ(processor.isPointIndexAxis(), c.pointIndexAxis);
        EXPECT_DOUBLE_EQ(processor.getLineScanLength(), c.lineScanLength);
        // Peak 5 and background 3 at the single index: the default mode shows the peak in every
        // row, whatever the index axis stands for.
        EXPECT_EQ(ESpFixtures::pointYs(data.getPointList0()), std::vector<double>{-5.0});
    }
}

}  // namespace
