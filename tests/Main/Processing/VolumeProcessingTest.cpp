/*
 * Writes small volumes with known values, runs the volume processor over them and checks the slice
 * images, spectrum curves, sizes and error-log lines that come out. A shape of clocks, intervals
 * and spectrum length is turned into a bricklet specification, which a run object writes, wraps in
 * processed data and hands to the processor. The spectroscopy index has to be set before
 * processing, since it selects the slice. Expected values follow from the grid point number and
 * the position in the spectrum, so a wrong order or direction shows up as a wrong colour or point.
 * The last two tests call the table set evaluation directly and obtain the processor through the
 * factory.
 */
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using Store::ChunkCCS;
using WrittenBricklets::WrittenBricklet;

using Interval = ChunkCCS::Triplet;

// Clock counts and table intervals are set independently, so a shape can also describe a grid that
// its axes cannot hold; the refusal cases depend on that. The Y axis has no scan function here and
// keeps the default of the written axis.
struct VolumeShape {
    int spectrumPoints = 10;
    std::wstring spectrumFunction = L"linear";
    double spectrumStep = 0.01;
    int xClocks = 256;
    std::wstring xFunction = L"linear";
    // Start, stop and step in clocks, the stop included when a step lands on it: 0, 16, ... 240
    // are 16 positions.
    std::vector<Interval> xIntervals{{0, 255, 16}};
    int yClocks = 256;
    std::vector<Interval> yIntervals{{0, 255, 16}};
};

// A volume: the spectroscy axis "V" carries the table sets of X and Y; value(grid point, k) for the
// k-th value of the spectrum of the grid point (grid points in acquisition order).
WrittenBricklets::Spec volume(const VolumeShape& shape, int gridPoints, const std::function<int32_t(int, int)>& value)
{
    WrittenBricklets::Spec spec;
    WrittenBricklets::Axis spectroscopy{
        L"Spectroscopy::V", shape.spectrumPoints, shape.spectrumFunction, -1.0, shape.spectrumStep, L"V"};
    // The numbers 1 and 2 are the places of X and Y in the axes list below, so the order of that
    // list must not change without them.
    spectroscopy.tableSets = {{1, shape.xIntervals}, {2, shape.yIntervals}};
    spec.axes = {spectroscopy, WrittenBricklets::Axis{L"X", shape.xClocks, shape.xFunction},
                 WrittenBricklets::Axis{L"Y", shape.yClocks}};
    spec.channel = L"I";
    spec.unit = L"A";
    // The spectrum index runs fastest: all values of one grid point stand together before the next
    // begins. 256 grid points of 200 values make 51200. The caller has to pass the number of grid
    // points that matches the intervals, as it is not derived from the shape.
    for (int g = 0; g < gridPoints; ++g) {
        for (int k = 0; k < shape.spectrumPoints; ++k) {
            spec.values.push_back(value(g, k));
        }
    }
    return spec;
}

struct VolumeRun {
    explicit VolumeRun(const WrittenBricklets::Spec& spec, int index = 0)
        : written(spec), data(written.descriptor(), nullptr, false), processor(&data)
    {
        processor.setSpectroscopyIndex(index);
    }
    ProcessedBrickletData& process()
    {
        processor.processBrickletData();
        return data;
    }
    std::string file() const { return written.descriptor()->getFileName().getString(false); }

    // The order of these three members matters: they are constructed from top to bottom, the data
    // takes the descriptor of the written bricklet, and the processor takes the address of the
    // data. They are destroyed in reverse, so neither outlives what it was built on.
    WrittenBricklet written;
    ProcessedBrickletData data;
    Main::VolumeCITSBrickletDataProcessor processor;
};

// Colour index of grid point (column, acquisition line) of a forward-up image: the up image is read
// from its last line.
int pixel(ProcessedBrickletData& data, int image, int column, int line)
{
    // The image number is used as an index without a check: it must be 0 to 3, and that image must
    // not be empty.
    std::vector<unsigned char>* images[4] = {&data.getImageData0(), &data.getImageData1(), &data.getImageData2(),
                                             &data.getImageData3()};
    // Rows are padded to a multiple of 4 bytes: a width of 7 takes 8, a width of 16 stays 16.
    const int stride = (data.getWidth() + 3) / 4 * 4;
    return (*images[image])[static_cast<size_t>((data.getHeight() - 1 - line) * stride + column)];
}

std::vector<int> pointCounts(ProcessedBrickletData& data)
{
    return {data.getPointList0().size(), data.getPointList1().size(), data.getPointList2().size(),
            data.getPointList3().size(), data.getPointList4().size(), data.getPointList5().size(),
            data.getPointList6().size(), data.getPointList7().size()};
}

std::vector<bool> imagesPresent(ProcessedBrickletData& data)
{
    return {!data.getImageData0().empty(), !data.getImageData1().empty(), !data.getImageData2().empty(),
            !data.getImageData3().empty()};
}

// Checks the grid size (width, height) apart from the clocks per direction (width2, height2), and
// which images and point lists are filled for each scan direction.
TEST(VolumeProcessing, GridsDirectionsAndSpectra)
{
    struct Case {
        const char* name;
        VolumeShape shape;
        int gridPoints;
        int width, height, width2, height2;
        std::vector<bool> images;
        std::vector<int> points;
    };
    VolumeShape plain;
    plain.spectrumPoints = 200;
    VolumeShape both;
    // A triangular axis of 512 clocks runs forward over 0 to 255 and backward over 256 to 511, so
    // width2 is 256. The step of 32 gives 16 positions, 8 in each direction, which fill images 0
    // and 1 and point lists 0 and 2.
    both.xClocks = 512;
    both.xFunction = L"triangular";
    both.xIntervals = {{0, 511, 32}};
    both.yClocks = 4;
    both.yIntervals = {{0, 3, 1}};
    VolumeShape forwardOnly = both;
    forwardOnly.xIntervals = {{0, 255, 32}};
    VolumeShape backwardOnly = both;
    // 288, 320, ... 480 are 7 positions, all in the backward half: image 0 and point list 0 stay
    // empty.
    backwardOnly.xIntervals = {{288, 511, 32}};
    VolumeShape twoIntervals = plain;
    twoIntervals.spectrumPoints = 4;
    // The columns of both intervals add up to one image width: 0, 16, 32, 48 and 128, 160, 192,
    // 224 are 4 + 4 = 8.
    twoIntervals.xIntervals = {{0, 63, 16}, {128, 255, 32}};
    VolumeShape triangularSpectrum;
    // The spectrum itself turns round here: its 400 values are split into 200 for point list 0 and
    // 200 for point list 1.
    triangularSpectrum.spectrumPoints = 400;
    triangularSpectrum.spectrumFunction = L"triangular";
    triangularSpectrum.xClocks = triangularSpectrum.yClocks = 2;
    triangularSpectrum.xIntervals = triangularSpectrum.yIntervals = {{0, 1, 1}};
    const Case cases[] = {
        {"linear 256 x 256 by 16",
         plain,
         256,
         16,
         16,
         256,
         256,
         {true, false, false, false},
         {200, 0, 0, 0, 0, 0, 0, 0}},
        {"triangular X over both halves",
         both,
         8 * 2 * 4,
         8,
         4,
         256,
         4,
         {true, true, false, false},
         {10, 0, 10, 0, 0, 0, 0, 0}},
        {"triangular X over the forward half",
         forwardOnly,
         8 * 4,
         8,
         4,
         256,
         4,
         {true, false, false, false},
         {10, 0, 0, 0, 0, 0, 0, 0}},
        {"triangular X over the backward half",
         backwardOnly,
         7 * 4,
         7,
         4,
         256,
         4,
         {false, true, false, false},
         {0, 0, 10, 0, 0, 0, 0, 0}},
        {"two intervals", twoIntervals, 8 * 16, 8, 16, 256, 256, {true, false, false, false}, {4, 0, 0, 0, 0, 0, 0, 0}},
        {"triangular spectroscopy axis",
         triangularSpectrum,
         4,
         2,
         2,
         2,
         2,
         {true, false, false, false},
         {200, 200, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        VolumeRun run(volume(c.shape, c.gridPoints, [](int g, int k) { return g * 7 + k; }));
        ProcessedBrickletData& data = run.process();
        EXPECT_EQ(data.getWidth(), c.width) << c.name;
        EXPECT_EQ(data.getHeight(), c.height) << c.name;
        EXPECT_EQ(data.getWidth2(), c.width2) << c.name;
        EXPECT_EQ(data.getHeight2(), c.height2) << c.name;
        // Expected of every case, even the last, where grid and clocks are both 2 by 2.
        EXPECT_TRUE(data.isReducedSize()) << c.name;
        EXPECT_EQ(imagesPresent(data), c.images) << c.name;
        EXPECT_EQ(pointCounts(data), c.points) << c.name;
        EXPECT_FALSE(data.isFwdUpIncomplete()) << c.name;
    }
}

TEST(VolumeProcessing, HalvesOfATriangularSpectrumRiseWithThePhysicalValue)
{
    VolumeShape shape;
    shape.spectrumPoints = 400;
    shape.spectrumFunction = L"triangular";
    shape.xClocks = shape.yClocks = 2;
    shape.xIntervals = shape.yIntervals = {{0, 1, 1}};
    // The sweep goes up to the turning point and down again: the value is the position on the axis.
    VolumeRun run(volume(shape, 4, [](int, int k) { return k < 200 ? k : 399 - k; }));
    ProcessedBrickletData& data = run.process();
    ASSERT_EQ(data.getPointList0().size(), 200);
    ASSERT_EQ(data.getPointList1().size(), 200);
    for (int i = 0; i < 200; ++i) {
        // Point y values are the negated raw values. The second half is stored in reverse, so that
        // both lists rise along the axis: point 50 comes from k = 50 in the first list and from k
        // = 349 in the second, where 399 - 349 is 50 as well.
        EXPECT_EQ(data.getPointList0()[i], QPointF(i, -i)) << i;
        EXPECT_EQ(data.getPointList1()[i], QPointF(i, -i)) << i;
    }
    // The limits belong to the negated values, so the largest raw value, 199, gives the minimum.
    EXPECT_EQ(data.getMinimum(), -199.0);
    EXPECT_EQ(data.getMaximum(), 0.0);
}

TEST(VolumeProcessing, SliceAtTheSpectroscopyIndex)
{
    VolumeShape shape;
    shape.xClocks = shape.yClocks = 4;
    shape.xIntervals = shape.yIntervals = {{0, 3, 1}};
    // Value 5 of each spectrum rises with the grid point, every other value falls.
    const auto value = [](int g, int k) { return k == 5 ? g * 10 : -g * 10; };
    // The same volume is cut twice; only the index decides whether the colours rise or fall over
    // the grid.
    for (int index : {5, 0}) {
        VolumeRun run(volume(shape, 16, value), index);
        ProcessedBrickletData& data = run.process();
        ASSERT_EQ(data.getWidth(), 4);
        // One step outside the colour range 0 to 255, so that the first grid point passes its
        // comparison whatever its colour.
        int previous = index == 5 ? -1 : 256;
        for (int g = 0; g < 16; ++g) {
            const int colour = pixel(data, 0, g % 4, g / 4);
            if (index == 5) {
                // Strictly greater: the 16 grid points, 0 to 150 in steps of 10, must keep 16
                // different colours.
                EXPECT_GT(colour, previous) << "grid point " << g;
            } else {
                EXPECT_LT(colour, previous) << "grid point " << g;
            }
            previous = colour;
        }
    }
}

TEST(VolumeProcessing, NegativeFactorTurnsSlicesOverAndCurvesByTheirPhysicalRange)
{
    VolumeShape shape;
    shape.xClocks = shape.yClocks = 4;
    shape.xIntervals = shape.yIntervals = {{0, 3, 1}};
    WrittenBricklets::Spec plain = volume(shape, 16, [](int g, int k) { return g * 10 + k; });
    WrittenBricklets::Spec negative = plain;
    // Only the sign of the factor should show in the results: the colours are mirrored, while the
    // curve limits stay those of the raw values.
    negative.transferParameters = {{L"Factor", -2.5}, {L"Offset", 0.0}};
    VolumeRun up(plain);
    VolumeRun down(negative);
    ProcessedBrickletData& a = up.process();
    ProcessedBrickletData& b = down.process();
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(pixel(b, 0, g % 4, g / 4), 255 - pixel(a, 0, g % 4, g / 4)) << "grid point " << g;
    }
    // The curve of the raw values (-0 ... -9), turned upside down about minimum + maximum.
    ASSERT_EQ(a.getPointList0().size(), 10);
    ASSERT_EQ(b.getPointList0().size(), 10);
    EXPECT_EQ(a.getMinimum(), b.getMinimum());
    EXPECT_EQ(a.getMaximum(), b.getMaximum());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.getPointList0()[i].y(), -i);
        // Mirrored about minimum + maximum = -9: the point at -2 in the plain curve (i = 2) is at
        // -9 - (-2) = -7 here.
        EXPECT_EQ(b.getPointList0()[i].y(), -9 + i);
    }
}

TEST(VolumeProcessing, RefusedVolumes)
{
    struct Case {
        const char* name;
        // Changes to the shape take full effect, but of the specification only dimensions and
        // maxCount are carried over below; a case that changes another field of it would test
        // nothing.
        std::function<void(VolumeShape&, WrittenBricklets::Spec&)> change;
        int index;
        const char* error;  // start of the first error-log line, or null when none
        bool hasImage;
        bool hasCurve;
    };
    const Case cases[] = {
        {"two dimensions", [](VolumeShape&, WrittenBricklets::Spec& s) { s.dimensions = 2; }, 0,
         "BrickletDataProcessor: Wrong dimension for >", false, false},
        {"a step of 0",
         [](VolumeShape& v, WrittenBricklets::Spec&) {
             v.xIntervals = {{0, 3, 0}};
         },
         0, nullptr, false, false},
        {"more grid points than clocks",
         [](VolumeShape& v, WrittenBricklets::Spec&) {
             // 31 positions on an axis of 4 clocks.
             v.xIntervals = {{0, 30, 1}};
         },
         0, nullptr, false, false},
        {"an interval running backwards",
         [](VolumeShape& v, WrittenBricklets::Spec&) {
             v.xIntervals = {{3, 0, 1}};
         },
         0, nullptr, false, false},
        {"a falling interval",
         [](VolumeShape& v, WrittenBricklets::Spec&) {
             // The counterpart of the case above: with a negative step the same limits give the
             // positions 3, 2, 1, 0, and the volume is accepted.
             v.xIntervals = {{3, 0, -1}};
         },
         0, nullptr, true, true},
        {"index below the spectrum", [](VolumeShape&, WrittenBricklets::Spec&) {}, -1,
         "BrickletDataProcessor: Spectroscopy index -1 outside the spectrum for >", false, true},
        {"index at the spectrum's end", [](VolumeShape&, WrittenBricklets::Spec&) {}, 10,
         "BrickletDataProcessor: Spectroscopy index 10 outside the spectrum for >", false, true},
        {"more than the bricklet holds", [](VolumeShape&, WrittenBricklets::Spec& s) { s.maxCount = 100; }, 0,
         "BrickletDataProcessor: Volume larger than the bricklet's data for >", false, false},
        {"smallest step beyond 32 bits",
         [](VolumeShape& v, WrittenBricklets::Spec&) {
             // The distance from the smallest int to 3 is 2147483651, more than an int can hold,
             // so the interval must be refused without computing it in 32 bits.
             v.xIntervals = {{std::numeric_limits<int>::min(), 3, 1}};
         },
         0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        VolumeShape shape;
        shape.xClocks = shape.yClocks = 4;
        shape.xIntervals = shape.yIntervals = {{0, 3, 1}};
        WrittenBricklets::Spec spec;
        // Has to run before volume(), which reads the changed shape.
        c.change(shape, spec);
        // 16 grid points of 10 values are written in every case, so the limit of 100 set by one
        // case is below the 160 needed.
        WrittenBricklets::Spec written = volume(shape, 16, [](int g, int k) { return g + k; });
        written.dimensions = spec.dimensions;
        written.maxCount = spec.maxCount;
        VolumeRun run(written, c.index);
        LogCapture capture;
        ProcessedBrickletData& data = run.process();
        EXPECT_EQ(!data.getImageData0().empty() || !data.getImageData1().empty(), c.hasImage) << c.name;
        // A bad index costs only the slice: the curve does not depend on it and is still expected.
        EXPECT_EQ(!data.getPointList0().isEmpty() || !data.getPointList2().isEmpty(), c.hasCurve) << c.name;
        const std::vector<std::string> errors = capture.getErrlogMessages();
        if (c.error == nullptr) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        ASSERT_FALSE(errors.empty()) << c.name;
        // The line number after this text is left open, so that edits to the processor's source do
        // not break the test.
        const std::string located = std::string(c.error) + run.file() + "< - line ";
        EXPECT_EQ(errors[0].compare(0, located.size(), located), 0) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(" in VolumeCITSBrickletDataProcessor.cpp"), std::string::npos) << errors[0];
    }
}

TEST(VolumeProcessing, TableSetOfAnotherAxisDoesNotApply)
{
    ChunkCCS::AxisDescription axis;
    axis.m_axisID = 11;
    axis.m_numberOfClocks = 512;
    axis.m_scanFunctionTypeName = L"triangular";
    ChunkCCS::TableSet set;
    set.m_triggerAxisID = 12;
    set.m_triplets = {{0, 511, 32}};
    // Values that the evaluation would not produce, so that an output written in spite of the
    // refusal is noticed.
    int32_t points = -7;
    // Starts above 0 to tell adding from assigning: the result must be 11, not 8.
    int64_t grid = 3;
    int32_t direction = -7;
    EXPECT_FALSE(Main::VolumeCITSBrickletDataProcessor::evaluateTableSet(set, axis, points, grid, direction));
    EXPECT_EQ(points, -7);
    EXPECT_EQ(grid, 3);
    EXPECT_EQ(direction, -7);
    set.m_triggerAxisID = 11;
    EXPECT_TRUE(Main::VolumeCITSBrickletDataProcessor::evaluateTableSet(set, axis, points, grid, direction));
    // Half of the 512 clocks, as the axis is triangular.
    EXPECT_EQ(points, 256);
    EXPECT_EQ(grid, 3 + 8) << "grid counts add up";
    // The value expected when the interval covers both the forward and the backward half.
    EXPECT_EQ(direction, 3);
}

TEST(VolumeProcessing, FactoryMakesTheVolumeProcessor)
{
    VolumeShape shape;
    shape.xClocks = shape.yClocks = 4;
    shape.xIntervals = shape.yIntervals = {{0, 3, 1}};
    WrittenBricklet written(volume(shape, 16, [](int g, int k) { return g + k; }));
    // The type is set by hand, before the creator is asked for a processor.
    written.descriptor()->setBrickletType(Store::BrickletDescriptor::VolumeCITS);
    ProcessedBrickletData data(written.descriptor(), nullptr, false);
    Main::BrickletDataProcessorCreator creator(&data);
    // The unique_ptr takes over the returned processor; declared after the data, it is destroyed
    // before it.
    std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
    ASSERT_NE(dynamic_cast<Main::VolumeCITSBrickletDataProcessor*>(processor.get()), nullptr);
    processor->processBrickletData();
    EXPECT_TRUE(data.hasData());
}

}  // namespace
