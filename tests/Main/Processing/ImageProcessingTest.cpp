#include "Main/Processing/ImageBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace {

using WrittenBricklets::WrittenBricklet;

// Values f(column, line) of a plain image in acquisition order: the up image is read from its last
// line, so acquisition line k is image line height - 1 - k.
template <typename F> std::vector<int32_t> acquisition(int width, int height, F f)
{
    std::vector<int32_t> values;
    for (int k = 0; k < height; ++k) {
        for (int j = 0; j < width; ++j) {
            values.push_back(f(j, height - 1 - k));
        }
    }
    return values;
}

struct ImageRun {
    explicit ImageRun(const WrittenBricklets::Spec& spec)
        : written(spec), data(written.descriptor(), nullptr, false) { }
    ProcessedBrickletData& process(int method = -1)
    {
        if (!processor) {
            processor = std::make_unique<Main::ImageBrickletDataProcessor>(&data);
        }
        if (method >= 0) {
            processor->setBackgroundSubtraction(method);
        }
        processor->processBrickletData();
        return data;
    }
    std::string file() const { return written.descriptor()->getFileName().getString(false); }

    WrittenBricklet written;
    ProcessedBrickletData data;
    std::unique_ptr<Main::ImageBrickletDataProcessor> processor;
};

size_t distinctBytes(const std::vector<unsigned char>& image, int width, int height)
{
    std::set<unsigned char> bytes;
    const int stride = (width + 3) / 4 * 4;
    for (int i = 0; i < height; ++i) {
        bytes.insert(image.begin() + i * stride, image.begin() + i * stride + width);
    }
    return bytes.size();
}

TEST(ImageProcessing, TriangularXGivesTwoHalfWidthImages)
{
    std::vector<int32_t> values(512 * 256);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int32_t>(i % 977);
    }
    ImageRun run(WrittenBricklets::image(512, 256, values, L"triangular"));
    const ProcessedBrickletData& data = run.process();
    EXPECT_EQ(data.getWidth(), 256);
    EXPECT_EQ(data.getHeight(), 256);
    EXPECT_EQ(run.data.getImageData0().size(), 256u * 256u);
    EXPECT_EQ(run.data.getImageData1().size(), 256u * 256u);
    EXPECT_TRUE(run.data.getImageData2().empty());
    EXPECT_TRUE(run.data.getImageData3().empty());
    EXPECT_FALSE(data.isFwdUpIncomplete() || data.isBwdUpIncomplete());
}

TEST(ImageProcessing, BackgroundMethodNamesAndUnitRule)
{
    struct Case {
        const wchar_t* name;
        int method;
    };
    const Case cases[] = {{L"Simple", 1}, {L"Advanced", 2}, {L"Linewise", 3}, {L"advanced", 0},
                          {L"simple", 0}, {L"", 0},         {L"None", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Main::ImageBrickletDataProcessor::toBackgroundSubtraction(c.name), c.method);
    }
    // This program configures "advanced": no method, even for a channel in metres.
    EXPECT_EQ(Main::ImageBrickletDataProcessor::readDefaultBackgroundSubtraction(), 0);
    ImageRun metres(WrittenBricklets::image(8, 8, acquisition(8, 8, [](int j, int i) { return 3 * j + 5 * i; })));
    EXPECT_EQ(metres.process().getVariant(), 0);
}

TEST(ImageProcessing, CurrentImageIsLevelledOnlyWhenAsked)
{
    WrittenBricklets::Spec spec =
        WrittenBricklets::image(16, 8, acquisition(16, 8, [](int j, int i) { return 300 * j + 50 * i * i; }));
    spec.unit = L"A";
    ImageRun run(spec);
    run.processor = std::make_unique<Main::ImageBrickletDataProcessor>(&run.data);
    run.processor->setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Simple);
    // The unit rule switches the method off at the first run.
    EXPECT_EQ(run.process().getVariant(), 0);
    EXPECT_GT(distinctBytes(run.data.getImageData0(), 16, 8), 50u);
    // The method the previewer sets afterwards stays: every line is straight, so Linewise flattens it.
    EXPECT_EQ(run.process(Main::ImageBrickletDataProcessor::Linewise).getVariant(), 3);
    EXPECT_EQ(distinctBytes(run.data.getImageData0(), 16, 8), 1u);
}

TEST(ImageProcessing, TransferFunctionSignInvertsValues)
{
    struct Case {
        const wchar_t* function;
        std::map<std::wstring, double> parameters;
        bool inverted;
    };
    const Case cases[] = {
        {L"TFF_Linear1D", {{L"Factor", 1}, {L"Offset", 0}}, false},
        {L"TFF_Linear1D", {{L"Factor", -1}, {L"Offset", 0}}, true},
        {L"TFF_MultiLinear1D",
         {{L"NeutralFactor", 2}, {L"PreFactor", -3}, {L"Raw_1", 1}, {L"PreOffset", 0}, {L"Offset", 0}},
         true},
        {L"TFF_MultiLinear1D",
         {{L"NeutralFactor", 0}, {L"PreFactor", -3}, {L"Raw_1", 1}, {L"PreOffset", 0}, {L"Offset", 0}},
         false},
        {L"TFF_Other", {{L"Factor", -1}}, false},
    };
    for (const Case& c : cases) {
        WrittenBricklets::Spec spec =
            WrittenBricklets::image(8, 8, acquisition(8, 8, [](int j, int) { return 100 * j; }));
        spec.transferFunction = c.function;
        spec.transferParameters = c.parameters;
        ImageRun run(spec);
        const std::vector<unsigned char>& image = run.process().getImageData0();
        ASSERT_EQ(image.size(), 64u);
        EXPECT_EQ(image[0] > image[7], c.inverted) << Base::String(c.function).getString(false);
    }
}

TEST(ImageProcessing, NegatingTheSmallestValueKeepsItLargest)
{
    WrittenBricklets::Spec spec = WrittenBricklets::image(
        8, 8,
        acquisition(8, 8, [](int j, int i) { return j == 0 && i == 0 ? std::numeric_limits<int32_t>::min() : 0; }));
    spec.transferParameters = {{L"Factor", -1}, {L"Offset", 0}};
    ImageRun run(spec);
    const std::vector<unsigned char>& image = run.process().getImageData0();
    ASSERT_EQ(image.size(), 64u);
    EXPECT_EQ(image[0], 255);
    EXPECT_EQ(image[1], 0);
}

TEST(ImageProcessing, AxisAndDimensionChecks)
{
    const std::vector<int32_t> values(16, 1);
    struct Case {
        std::wstring fast, slow;
        int dimensions;
        const char* failure;
    };
    const Case cases[] = {
        {L"Scanner::X", L"Scanner::Y", 0, nullptr},
        {L"A::B::X", L"Y", 0, nullptr},
        {L"Y", L"X", 0, "BrickletDataProcessor: Axis description for X missing "},
        {L"X", L"Z", 0, "BrickletDataProcessor: Axis description for Y missing "},
        {L"X", L"Y", 3, "BrickletDataProcessor: Wrong dimension "},
    };
    for (const Case& c : cases) {
        WrittenBricklets::Spec spec = WrittenBricklets::image(4, 4, values);
        spec.axes[0].name = c.fast;
        spec.axes[1].name = c.slow;
        spec.dimensions = c.dimensions;
        ImageRun run(spec);
        LogCapture capture;
        run.process();
        EXPECT_EQ(run.data.hasData(), c.failure == nullptr);
        if (c.failure != nullptr) {
            const std::vector<std::string> errors = capture.getErrlogMessages();
            ASSERT_EQ(errors.size(), 2u);
            const std::string located = std::string(c.failure) + "for >" + run.file() + "< - line ";
            EXPECT_EQ(errors[0].compare(0, located.size(), located), 0) << errors[0];
            EXPECT_NE(errors[0].find(" in ImageBrickletDataProcessor.cpp"), std::string::npos) << errors[0];
        }
    }
}

TEST(ImageProcessing, ImagesTheDataCannotHoldAreRefused)
{
    struct Case {
        int xClocks, yClocks;
        int maxCount;
    };
    const Case cases[] = {
        {100000, 100000, 16},  // beyond 32 bits
        {65536, 65536, 16},  // 2^32 exactly
        {1000, 1000, 16},  // more than the bricklet's maximum
        {0, 16, 16},  // no point per line
    };
    for (const Case& c : cases) {
        WrittenBricklets::Spec spec = WrittenBricklets::image(c.xClocks, c.yClocks, std::vector<int32_t>(16, 1));
        spec.maxCount = c.maxCount;
        ImageRun run(spec);
        LogCapture capture;
        run.process();
        EXPECT_FALSE(run.data.hasData()) << c.xClocks << " x " << c.yClocks;
        EXPECT_EQ(capture.getErrlogMessages().size(), 2u);
    }
}

TEST(ImageProcessing, PartialImageMarksMissingPixels)
{
    // 4 x 2, 6 values: the last line (filled first) is complete, the first holds two values.
    ProcessedBrickletData data(nullptr, nullptr, false);
    Main::BrickletDataProcessor processor(&data);
    const int32_t values[6] = {10, 20, 30, 40, 50, 60};
    Main::DirectionImageSet set(values, 6);
    set.getDirections() = 1 | 4;
    set.getWidth() = 4;
    set.getHeight() = 2;
    std::vector<int32_t> image(8, 0);
    processor.fillDirectionImage(set, image, 5, 1);
    EXPECT_EQ(image, (std::vector<int32_t>{50, 60, 9, 9, 10, 20, 30, 40}));
    EXPECT_TRUE(data.isFwdUpIncomplete());
    EXPECT_EQ(set.incompleteLines[0].value(0, -1), 2);
    std::vector<unsigned char> bytes;
    processor.convertToColorIndices(4, 2, image, bytes, true);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 2);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
}

// 3 x 5, 4 values: the first line filled is whole, the next holds one value, the other three none
// (backward-down skips a line's values after each line, so its second has none either).
// Every direction records each line it could not fill, also beside a line recorded before that lies
// outside the image, and leaves a copy of its map as it was.
TEST(ImageProcessing, MissingLinesInEveryDirection)
{
    using Set = Main::DirectionImageSet;
    struct Case {
        int code;
        int flags;
        int map;
        QMap<int, int> lines;
    };
    const Case cases[] = {
        {Set::FwdUp, Set::Forward | Set::Up, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {Set::FwdDown, Set::Forward | Set::Down, 1, {{1, 1}, {2, 0}, {3, 0}, {4, 0}}},
        {Set::BwdUp, Set::Backward | Set::Up, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 1}}},
        {Set::BwdDown, Set::Backward | Set::Down, 3, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
    };
    const int32_t values[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        for (const int before : {-1, 7}) {
            SCOPED_TRACE(testing::Message() << "direction " << c.code << ", line " << before << " recorded before");
            ProcessedBrickletData data(nullptr, nullptr, false);
            Main::BrickletDataProcessor processor(&data);
            Set set(values, 4);
            set.getDirections() = c.flags;
            set.getWidth() = 3;
            set.getHeight() = 5;
            set.incompleteLines[c.map].insert(before, 0);
            const QMap<int, int> copy = set.incompleteLines[c.map];
            std::vector<int32_t> image(15, 0);
            processor.fillDirectionImage(set, image, c.code, 1);
            QMap<int, int> expected = c.lines;
            expected.insert(before, 0);
            EXPECT_EQ(set.incompleteLines[c.map], expected);
            EXPECT_EQ(copy, (QMap<int, int>{{before, 0}}));
        }
    }
}

TEST(ImageProcessing, DirectionImagesOfBothTriangularAxes)
{
    // 2 x 2 per direction, both axes forward and back: the up lines first (forward half, backward
    // half), then the down lines.
    const std::vector<int32_t> values = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    ProcessedBrickletData data(nullptr, nullptr, false);
    Main::BrickletDataProcessor processor(&data);
    Main::DirectionImageSet set(values.data(), 16);
    set.getDirections() = 1 | 2 | 4 | 8;
    set.getWidth() = 2;
    set.getHeight() = 2;
    struct Case {
        int code;
        std::vector<int32_t> image;
    };
    const Case cases[] = {
        {5, {5, 6, 1, 2}},
        {6, {8, 7, 4, 3}},
        {9, {11, 12, 15, 16}},
        {10, {14, 13, 18, 17}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> image(4, 0);
        processor.fillDirectionImage(set, image, c.code, 1);
        EXPECT_EQ(image, c.image) << c.code;
    }
    EXPECT_FALSE(data.isFwdUpIncomplete() || data.isBwdUpIncomplete() || data.isFwdDownIncomplete() ||
                 data.isBwdDownIncomplete());
}

TEST(ImageProcessing, SimpleTooNarrowIsTraced)
{
    for (int width : {6, 7}) {
        WrittenBricklets::Spec spec = WrittenBricklets::image(
            width, 10, acquisition(width, 10, [](int j, int i) { return 3 * j + 5 * i + 100; }));
        ImageRun run(spec);
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Main", Base::Info);
        run.process(Main::ImageBrickletDataProcessor::Simple);
        const std::string text =
            "BackgroundSubstraction for >" + run.file() + "< Fwd-Up: width too small for correction";
        const std::vector<std::string> traces = capture.getTraceMessages(Base::Info);
        EXPECT_EQ(std::count(traces.begin(), traces.end(), text), width == 6 ? 1 : 0);
        if (width == 6) {
            EXPECT_GT(distinctBytes(run.data.getImageData0(), width, 10), 1u);
        } else {
            EXPECT_EQ(distinctBytes(run.data.getImageData0(), width, 10), 1u);
        }
    }
}

TEST(ImageProcessing, AdvancedOnOneLineWarns)
{
    WrittenBricklets::Spec spec = WrittenBricklets::image(8, 1, {5, 9, 2, 40, 11, 3, 8, 30});
    ImageRun run(spec);
    LogCapture capture;
    run.process(Main::ImageBrickletDataProcessor::Advanced);
    const std::vector<std::string> warnings = capture.getTraceMessages(Base::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "Don't perform backgroundSubtractionLeastSquares,applying plane would cause a floating point "
                         "exception (division by zero)"),
              1);
    EXPECT_TRUE(run.data.hasData());
}

}  // namespace
