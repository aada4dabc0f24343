// Scanning-probe and electron-spectroscopy images: the sign of the transfer function, the background
// subtraction of topography channels and the electron-spectroscopy image layout.
#include "ProcessorTestSupport.h"

#include "Base/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ProcessorTest;
using PlugIn::DirectionImageSet;
using PlugIn::ImageBrickletDataProcessor;
using PlugIn::ProcessedBrickletData;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;

TEST(ImageBrickletDataProcessorTest, OnlyTopographyChannelsGetTheConfiguredCorrection)
{
    const struct {
        std::wstring unit;
        int32_t mode;
    } units[] = {{L"m", ImageBrickletDataProcessor::BackgroundLinewise},
                 {L"Meter", ImageBrickletDataProcessor::BackgroundLinewise},
                 {L"A", ImageBrickletDataProcessor::BackgroundNone},
                 {L"M", ImageBrickletDataProcessor::BackgroundNone}};
    for (const auto& c : units) {
        FakeSession session;
        void* handle = session.add(brickletOf(Session::BTC_2DSPM, {}, {}, c.unit));
        ProcessedBrickletData record(handle);
        const ImageBrickletDataProcessor processor(&session, &record);
        EXPECT_EQ(processor.getBackgroundMode(), c.mode) << Base::String(c.unit).getString(false);
        const PlugIn::EspImageBrickletDataProcessor esp(&session, &record);
        EXPECT_EQ(esp.getBackgroundMode(), ImageBrickletDataProcessor::BackgroundNone);
    }
    // The setting's texts: exact and case-sensitive.
    const struct {
        const wchar_t* text;
        int32_t mode;
    } texts[] = {{L"Simple", 1}, {L"Advanced", 2}, {L"Linewise", 3}, {L"simple", 0}, {L"LINEWISE", 0}, {L"", 0}};
    for (const auto& c : texts) {
        EXPECT_EQ(ImageBrickletDataProcessor::toBackgroundMode(c.text), c.mode)
            << Base::String(c.text).getString(false);
    }
}

// The first byte of the fwd-up image of values 0, 10, 20, 30 on 2 x 2 points (row 0 holds 20 and 30),
// and of the electron-spectroscopy image of the same values (row 0 holds 0 and 10): 170 and 1 unless
// the data were negated.
struct SignResult {
    uint8_t image;
    uint8_t esp;
};

SignResult signOf(const std::wstring& function, const std::map<std::wstring, double>& parameters)
{
    FakeSession session;
    FakeSession::Bricklet bricklet = brickletOf(Session::BTC_2DSPM, {{L"X", 2}, {L"Y", 2}}, {0, 10, 20, 30});
    bricklet.transferFunction = function;
    bricklet.transferParameters = parameters;
    void* handle = session.add(bricklet);
    ProcessedBrickletData imageRecord(handle);
    ImageBrickletDataProcessor(&session, &imageRecord).processBrickletData({0, 10, 20, 30});
    ProcessedBrickletData espRecord(handle);
    PlugIn::EspImageBrickletDataProcessor(&session, &espRecord).processBrickletData({0, 10, 20, 30});
    EXPECT_EQ(imageRecord.getImageData0().size(), 8u);
    EXPECT_EQ(espRecord.getImageData2().size(), 8u);
    return SignResult{imageRecord.getImageData0().empty() ? uint8_t(0) : imageRecord.getImageData0()[0],
                      espRecord.getImageData2().empty() ? uint8_t(0) : espRecord.getImageData2()[0]};
}

TEST(ImageBrickletDataProcessorTest, TheTransferFunctionDecidesTheSign)
{
    const struct {
        const char* name;
        std::wstring function;
        std::map<std::wstring, double> parameters;
        bool imageNegated, espNegated;
    } cases[] = {
        {"Factor -2", L"TFF_Linear1D", {{L"Factor", -2}, {L"Offset", 5}}, true, true},
        {"Factor 2", L"TFF_Linear1D", {{L"Factor", 2}}, false, false},
        {"no Factor", L"TFF_Linear1D", {{L"Offset", 5}}, false, false},
        // A missing PreFactor counts as 1 for scanning-probe images, as 0 for electron spectroscopy.
        {"NeutralFactor -1 without PreFactor", L"TFF_MultiLinear1D", {{L"NeutralFactor", -1}}, true, false},
        {"both factors -1", L"TFF_MultiLinear1D", {{L"NeutralFactor", -1}, {L"PreFactor", -1}}, false, false},
        {"NeutralFactor 2, PreFactor -1",
         L"TFF_MultiLinear1D",
         {{L"NeutralFactor", 2}, {L"PreFactor", -1}},
         true,
         true},
        {"another function", L"TFF_Other", {{L"Factor", -2}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignResult result = signOf(c.function, c.parameters);
        EXPECT_EQ(result.image, c.imageNegated ? 85 : 170);
        EXPECT_EQ(result.esp, c.espNegated ? 255 : 1);
    }
}

// A direction set over w x n values of a complete fwd-up image.
struct Levelling {
    Levelling(int32_t w, int32_t n, std::vector<int32_t> values, const std::wstring& unit = L"m")
        : image(std::move(values)), set(image.data(), static_cast<int32_t>(image.size()))
    {
        handle = session.add(brickletOf(Session::BTC_2DSPM, {}, {}, unit));
        set.setFlags(PlugIn::DirectionFwdUp);
        set.setPointsPerLine(w);
        set.setLineCount(n);
        set.addRegion(PlugIn::DirectionFwdUp, PlugIn::DirectionRegion{0, static_cast<int32_t>(image.size())});
    }
    FakeSession session;
    void* handle = nullptr;
    ProcessedBrickletData record{nullptr};
    std::vector<int32_t> image;
    DirectionImageSet set;
};

std::vector<int32_t> grid(int32_t w, int32_t n, const std::function<int32_t(int32_t, int32_t)>& value)
{
    std::vector<int32_t> values;
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            values.push_back(value(row, column));
        }
    }
    return values;
}

TEST(ImageBrickletDataProcessorTest, TheSimpleCorrectionRemovesTheTiltBetweenFourSampledRegions)
{
    logIn();
    {
        // Row 15's and row 85's neighbourhoods of 100 lines give the slope: rows of value row^2 average
        // to 225 and 7225 there, a slope of 100 per row; the mean level stays.
        Levelling levelling(10, 100, grid(10, 100, [](int32_t row, int32_t) { return row * row; }));
        ProcessedBrickletData record(levelling.handle);
        ImageBrickletDataProcessor processor(&levelling.session, &record);
        processor.backgroundSubtractionSimple(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
        EXPECT_EQ(levelling.image[0], 0);
        EXPECT_EQ(levelling.image[50 * 10 + 3], 2500 - 5000);
        EXPECT_EQ(levelling.image[99 * 10 + 9], 99 * 99 - 9900);
    }
    const struct {
        const char* name;
        int32_t w, n;
        const char* message;
    } tooSmall[] = {{"6 points wide", 6, 20, "width too small for correction"},
                    {"20 points wide, 6 lines", 20, 6, "height too small for correction"}};
    for (const auto& c : tooSmall) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        capture.setLevel(Base::Trace, getPackageName(), Base::Warning);
        std::vector<int32_t> values = grid(c.w, c.n, [](int32_t row, int32_t column) { return row + column; });
        Levelling levelling(c.w, c.n, values);
        ProcessedBrickletData record(levelling.handle);
        ImageBrickletDataProcessor processor(&levelling.session, &record);
        processor.backgroundSubtractionSimple(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
        EXPECT_EQ(levelling.image, values);
        EXPECT_THAT(
            LogTexts::traced(capture),
            ElementsAre(std::string("Warning: BackgroundSubstraction for >/data/Sample--3_2.Z_zelb<: ") + c.message));
    }
}

TEST(ImageBrickletDataProcessorTest, LeastSquaresAndLinewiseCorrectionsLevelPlanesAndTilts)
{
    logIn();
    const struct {
        const char* name;
        int32_t mode;
        int32_t w, n;
        std::function<int32_t(int32_t, int32_t)> value;
    } cases[] = {
        // The fitted plane includes the mean level, unlike the simple correction.
        {"a flat image, least squares", ImageBrickletDataProcessor::BackgroundLeastSquares, 8, 6,
         [](int32_t, int32_t) { return 500; }},
        {"a plane, least squares", ImageBrickletDataProcessor::BackgroundLeastSquares, 8, 6,
         [](int32_t row, int32_t column) { return 7 * column - 4 * row + 100; }},
        // Near the top of the int range, where squares of the values leave 64 bits.
        {"a steep plane of large values, least squares", ImageBrickletDataProcessor::BackgroundLeastSquares, 8, 6,
         [](int32_t row, int32_t column) { return 2100000000 + 1000003 * column - 999999 * row; }},
        {"a tilt along the rows, linewise", ImageBrickletDataProcessor::BackgroundLinewise, 8, 6,
         [](int32_t, int32_t column) { return 3 * column; }},
        {"lines at different levels, linewise", ImageBrickletDataProcessor::BackgroundLinewise, 8, 6,
         [](int32_t row, int32_t column) { return 1000 * row - 5 * column; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Levelling levelling(c.w, c.n, grid(c.w, c.n, c.value));
        ProcessedBrickletData record(levelling.handle);
        ImageBrickletDataProcessor processor(&levelling.session, &record);
        if (c.mode == ImageBrickletDataProcessor::BackgroundLeastSquares) {
            processor.backgroundSubtractionLeastSquares(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
        } else {
            processor.backgroundSubtractionLinewise(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
        }
        for (int32_t value : levelling.image) {
            EXPECT_LE(std::abs(value), 1);
        }
    }
}

TEST(ImageBrickletDataProcessorTest, APlaneParallelToTheValuesIsNotApplied)
{
    logIn();
    // Points of one line lie in a plane that contains the value axis: c = 0.
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Warning);
    const std::vector<int32_t> values = {5, 9, 2, 7, M, M, M, M};
    Levelling levelling(4, 2, values);
    levelling.set.addRegion(PlugIn::DirectionFwdUp, PlugIn::DirectionRegion{0, 4});
    ProcessedBrickletData record(levelling.handle);
    ImageBrickletDataProcessor processor(&levelling.session, &record);
    processor.backgroundSubtractionLeastSquares(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
    EXPECT_EQ(levelling.image, values);
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Warning: Don't perform backgroundSubtractionLeastSquares,applying plane would cause a "
                            "floating point exception (division by zero)"));
    // No complete line: nothing happens.
    levelling.set.addRegion(PlugIn::DirectionFwdUp, PlugIn::DirectionRegion{});
    processor.backgroundSubtractionLeastSquares(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
    processor.backgroundSubtractionLinewise(levelling.image, levelling.set, PlugIn::DirectionFwdUp);
    EXPECT_EQ(levelling.image, values);
}

TEST(ImageBrickletDataProcessorTest, ATopographyImageIsLevelledLinewiseAndSplitByDirection)
{
    // 4 x 2 points, X mirrored: a forward and a backward line per row. Every line is a tilt of 3 per
    // point, which the default linewise correction removes: all cells equal, index 1.
    FakeSession session;
    std::vector<int> contents;
    for (int line = 0; line < 4; ++line) {
        for (int k = 0; k < 4; ++k) {
            contents.push_back(1000 * line + 3 * k);
        }
    }
    void* handle = session.add(brickletOf(Session::BTC_2DSPM, {{L"X", 8, true}, {L"Y", 2}}, contents, L"m"));
    ProcessedBrickletData record(handle);
    PlugIn::BrickletDataProcessor processor(&session, &record, true);
    processor.processBrickletData(asDoubles(contents));
    EXPECT_EQ(record.getWidth(), 4);
    EXPECT_EQ(record.getHeight(), 2);
    EXPECT_THAT(record.getImageData0(), Each(1));
    EXPECT_THAT(record.getImageData1(), Each(1));
    EXPECT_EQ(record.getImageData0().size(), 8u);
    EXPECT_EQ(record.getImageData1().size(), 8u);
    EXPECT_TRUE(record.getImageData2().empty());
    EXPECT_FALSE(record.isIncompleteFwdUp());
    EXPECT_FALSE(record.isIncompleteBwdUp());
    EXPECT_TRUE(record.isIncompleteFwdDown());
    EXPECT_TRUE(record.isIncompleteBwdDown());
}

TEST(ImageBrickletDataProcessorTest, AnIncompleteImageKeepsItsMissingCellsApart)
{
    // A data argument longer than the loaded values reads only what was loaded; the loaded values
    // hold the marker itself, which stays data.
    FakeSession session;
    FakeSession::Bricklet bricklet = brickletOf(Session::BTC_2DSPM, {{L"X", 3}, {L"Y", 3}}, {M, 5, 9, 1, 2}, L"A");
    bricklet.capacity = 9;
    void* handle = session.add(bricklet);
    ProcessedBrickletData record(handle);
    ImageBrickletDataProcessor(&session, &record).processBrickletData(std::vector<double>(40, 1.0));
    // Up scan: row 2 holds M, 5, 9; row 1 holds 1, 2 and a missing cell; row 0 is missing.
    // The range starts at marker + 1 (index 1); the other values lie at its top.
    EXPECT_THAT(record.getImageData0(), ElementsAre(0, 0, 0, 255, 255, 255, 0, 255, 1, 255, 255, 255));
    EXPECT_TRUE(record.isIncompleteFwdUp());
}

TEST(ImageBrickletDataProcessorTest, AnElectronSpectroscopyImageFillsItsAxesForwardDown)
{
    // 4 x 3 points from 10 values: two complete lines, the last two cells of line 2 missing.
    FakeSession session;
    FakeSession::Bricklet bricklet =
        brickletOf(Session::BTC_ESpSEMSAM, {{L"X", 4}, {L"Y", 3}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, L"cps");
    bricklet.capacity = 12;
    void* handle = session.add(bricklet);
    ProcessedBrickletData record(handle);
    PlugIn::EspImageBrickletDataProcessor(&session, &record)
        .processBrickletData(asDoubles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(record.getWidth(), 4);
    EXPECT_EQ(record.getHeight(), 3);
    EXPECT_TRUE(record.isIncompleteFwdDown());
    ASSERT_EQ(record.getImageData2().size(), 12u);
    EXPECT_EQ(record.getImageData2()[0], 1);
    EXPECT_EQ(record.getImageData2()[9], 255);
    EXPECT_EQ(record.getImageData2()[10], 0);
    EXPECT_EQ(record.getImageData2()[11], 0);
    EXPECT_TRUE(record.getImageData0().empty());
    EXPECT_TRUE(record.getImageData1().empty());
    EXPECT_TRUE(record.getImageData3().empty());
}

}  // namespace
