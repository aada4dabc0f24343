// The frame of the bricklet data processors: the factory, the guarded call, the colour-index images,
// the splitting of scan data by direction and the transfer function.
#include "ProcessorTestSupport.h"

#include "Base/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ProcessorTest;
using PlugIn::BrickletDataProcessor;
using PlugIn::DirectionImageSet;
using PlugIn::ProcessedBrickletData;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

// Runs the bricklet processors on a fake session and compares the record, the images and the log
// with expected values. Where a bricklet is needed, it is added to the FakeSession, the handle
// that add returns goes into a ProcessedBrickletData, and the processor gets pointers to both.
// Whole runs go through processBrickletData, while single steps are called directly on an
// OpenProcessor. Session and record are declared before the processor, so they outlive it.
enum class Kind { Image, Volume, Curve, None };

// Tries the three known delegate classes in turn. dynamic_cast also accepts derived classes, so
// Image covers whatever derives from ImageBrickletDataProcessor. A delegate of a fourth class
// would answer None as well.
Kind kindOf(const BrickletDataProcessor& processor)
{
    const BrickletDataProcessor* delegate = processor.getDelegate();
    if (delegate == nullptr) {
        return Kind::None;
    }
    if (dynamic_cast<const PlugIn::ImageBrickletDataProcessor*>(delegate) != nullptr) {
        return Kind::Image;
    }
    if (dynamic_cast<const PlugIn::VolumeCITSBrickletDataProcessor*>(delegate) != nullptr) {
        return Kind::Volume;
    }
    return dynamic_cast<const PlugIn::CurveBrickletDataProcessor*>(delegate) != nullptr ? Kind::Curve : Kind::None;
}

TEST(BrickletDataProcessorTest, TheFactoryPicksTheProcessorOfTheBrickletKind)
{
    logIn();
    const struct {
        int type;
        Kind kind;
    } cases[] = {{4, Kind::Image}, {5, Kind::Image}, {7, Kind::Volume}, {10, Kind::Curve}, {1, Kind::Curve},
                 {2, Kind::Curve}, {3, Kind::Curve}, {9, Kind::Curve},  {11, Kind::Curve}, {15, Kind::Curve},
                 {0, Kind::None},  {6, Kind::None},  {8, Kind::None},   {12, Kind::None},  {13, Kind::None},
                 {14, Kind::None}, {16, Kind::None}, {17, Kind::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture capture;
        FakeSession session;
        void* handle = session.add(brickletOf(static_cast<Session::BrickletTypeCode>(c.type), {}));
        ProcessedBrickletData record(handle);
        BrickletDataProcessor processor(&session, &record, true);
        EXPECT_EQ(kindOf(processor), c.kind);
        // The bricklet has no axes, and building a supported processor must not log an error for
        // that. These cases end here, since the checks below need a processor without a delegate.
        if (c.kind != Kind::None) {
            EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre());
            continue;
        }
        EXPECT_THAT(
            LogTexts::errloggedWithoutHeartbeat(capture),
            ElementsAre("Error: BrickletDataProcessor: Cannot create an object of type " + std::to_string(c.type)));
        // Later only the trace: the record stays untouched.
        LogCapture later;
        // Without a delegate the call still answers the processor's own record, and the three
        // values passed leave no mark in it.
        EXPECT_EQ(processor.processBrickletData({1, 2, 3}), &record);
        EXPECT_THAT(LogTexts::traced(later),
                    ElementsAre("Error: BrickletDataProcessor: Failed to process bricklet data, no bricklet "
                                "description available"));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(later), ElementsAre());
        EXPECT_EQ(record.getWidth(), 0);
        EXPECT_TRUE(record.getPointList0().isEmpty());
    }
}

TEST(BrickletDataProcessorTest, ARecordWithoutBrickletIsOnlyTraced)
{
    logIn();
    LogCapture capture;
    FakeSession session;
    // The null handle makes this a record without bricklet. Building a processor on it has to stay
    // quiet: the capture already runs and expects just the entry from processBrickletData.
    ProcessedBrickletData record(nullptr);
    OpenProcessor processor(&session, &record);
    EXPECT_EQ(processor.processBrickletData({1}), &record);
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre("Error: BrickletDataProcessor: Failed to process bricklet "
                            "data, no bricklet description available"));
}

// A session whose calls fail the way a broken store would.
class ThrowingSession : public FakeSession {
public:
    // Throws for every handle, so processing fails as soon as it asks for a trigger axis, with an
    // exception that must not leave processBrickletData.
    std::wstring getTriggerAxisName(void*) override { throw std::runtime_error("store gone"); }
};

TEST(BrickletDataProcessorTest, FailuresInsideStayInsideWithOneErrorLogEntry)
{
    logIn();
    // The errlog texts are regular expressions that must match whole entries, so the source line
    // number may change freely. Where two are listed their order counts: first the dimension error
    // from inside, then the entry that names the data.
    const struct {
        const char* name;
        bool throwing;
        std::vector<Axis> axes;
        std::vector<std::string> errlog;
    } cases[] = {
        {"a throwing session call",
         true,
         {{L"X", 2}, {L"Y", 2}},
         {"Error: Failed to process object data for >/data/Sample--3_2.Z_zelb<"}},
        {"one axis for an image",
         false,
         {{L"X", 4}},
         {"Error: Invalid dimension. - line [0-9]+ in ImageBrickletDataProcessor",
          "Error: Failed to process object data for >/data/Sample--3_2.Z_zelb<"}},
        {"an axis chain that loops",
         false,
         {{L"X", 2}, {L"X", 2}},
         {"Error: Invalid dimension. - line [0-9]+ in ImageBrickletDataProcessor",
          "Error: Failed to process object data for >/data/Sample--3_2.Z_zelb<"}},
        // 65,536 x 65,536 cells from 16 values of a bricklet that holds no more.
        {"an image far beyond the bricklet's capacity",
         false,
         {{L"X", 65536}, {L"Y", 65536}},
         {"Error: Failed to process object data for >/data/Sample--3_2.Z_zelb<"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        std::unique_ptr<FakeSession> session(c.throwing ? new ThrowingSession : new FakeSession);
        FakeSession::Bricklet bricklet = brickletOf(Session::BTC_2DSPM, c.axes, std::vector<int>(16, 7));
        // X becomes its own trigger axis, so following the trigger names from X never comes to an
        // end. The call has to notice this and return with the dimension error instead of looping.
        if (std::string(c.name) == "an axis chain that loops") {
            bricklet.axes[L"X"].triggerAxisName = L"X";
        }
        // Only the last case asks for more cells than this. 65,536 x 65,536 is 2^32, which a
        // 32-bit product would wrap to 0, so a capacity check on such a product would let it pass.
        bricklet.capacity = 16;
        void* handle = session->add(bricklet);
        ProcessedBrickletData record(handle);
        BrickletDataProcessor processor(session.get(), &record, true);
        EXPECT_EQ(processor.processBrickletData(std::vector<double>(16, 7.0)), &record);
        std::vector<testing::Matcher<const std::string&>> expected;
        for (const std::string& text : c.errlog) {
            expected.push_back(MatchesRegex(text));
        }
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAreArray(expected));
        // A failed run leaves width and image unset, so the record does not announce an image that
        // was never finished.
        EXPECT_EQ(record.getWidth(), 0);
        EXPECT_TRUE(record.getImageData0().empty());
    }
}

// Rows are padded to a multiple of 4 bytes: width 5 gives 8 bytes, width 3 gives 4. The first two
// calls share one vector, so the second also shows that an image of 16 bytes shrinks to 4.
TEST(BrickletDataProcessorTest, CreateImageDataPadsRowsAndKeepsIndexZeroForMissingData)
{
    FakeSession session;
    ProcessedBrickletData record(nullptr);
    OpenProcessor processor(&session, &record);
    // Width 5: rows of 8 bytes, 3 padding bytes of 255. The marker gets 0; the range's minimum, which
    // the conversion maps to 0, gets 1; 50 of 0 ... 100 lies in the middle (127.4999...).
    std::vector<uint8_t> image;
    processor.createImageData(5, 2, {M, 0, 50, 100, 100, 0, 0, 0, 0, 100}, image, true);
    EXPECT_THAT(image, ElementsAre(0, 1, 127, 255, 255, 255, 255, 255, 1, 1, 1, 1, 255, 255, 255, 255));

    // All values equal but one marker: the marker 0, every other cell at least 1.
    processor.createImageData(3, 1, {42, M, 42}, image, false);
    ASSERT_EQ(image.size(), 4u);
    // The range 42 to 42 has no width, so the test fixes just the lower bound and no particular
    // index.
    EXPECT_GE(image[0], 1);
    EXPECT_EQ(image[1], 0);
    EXPECT_GE(image[2], 1);
    EXPECT_EQ(image[3], 255);

    // No values: the image stays as it was.
    std::vector<uint8_t> untouched = {9, 9};
    processor.createImageData(2, 1, {}, untouched, false);
    EXPECT_THAT(untouched, ElementsAre(9, 9));
}

// Splits raw values into one direction image and answers the image and its region of complete lines.
struct Split {
    std::vector<int32_t> image;
    PlugIn::DirectionRegion region;
};

// The image comes in by value: an empty one is sized by the extraction, a preset one keeps its
// cells where no value arrives. The raw values stay with the caller and must outlive the set,
// which is given a pointer to them.
Split split(const std::vector<int32_t>& raw, int32_t flags, int32_t points, int32_t lines, int32_t direction,
            int32_t step = 1, std::vector<int32_t> image = {})
{
    FakeSession session;
    ProcessedBrickletData record(nullptr);
    OpenProcessor processor(&session, &record);
    DirectionImageSet set(raw.data(), static_cast<int32_t>(raw.size()));
    set.setFlags(flags);
    set.setPointsPerLine(points);
    set.setLineCount(lines);
    processor.extractDirectionImage(set, image, direction, step);
    // The region has to be read after the extraction, which records in the set the lines that came
    // out complete.
    return Split{image, set.getCompleteRegion(direction)};
}

TEST(BrickletDataProcessorTest, ScanDataAreSplitByDirection)
{
    const int32_t fwdUp = PlugIn::DirectionFwdUp, bwdUp = PlugIn::DirectionBwdUp;
    const int32_t fwdDown = PlugIn::DirectionFwdDown, bwdDown = PlugIn::DirectionBwdDown;
    const int32_t all = 15;
    const std::vector<int32_t> twelve = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const struct {
        const char* name;
        std::vector<int32_t> raw;
        int32_t flags, direction, step;
        std::vector<int32_t> image;
        int32_t regionStart, regionCount;
    } cases[] = {
        // Up scans fill from the last row; row 0 lacks its last cell.
        {"fwd-up 3 x 2 from 5 values", {0, 1, 2, 3, 4}, fwdUp, fwdUp, 1, {3, 4, M, 0, 1, 2}, 3, 3},
        // The first backward line follows the first forward line, right to left.
        {"bwd-up beside fwd-up", twelve, fwdUp | bwdUp, bwdUp, 1, {11, 10, 9, 5, 4, 3}, 0, 6},
        {"fwd-up beside bwd-up skips the backward lines", twelve, fwdUp | bwdUp, fwdUp, 1, {6, 7, 8, 0, 1, 2}, 0, 6},
        // The down scan follows the whole up scan.
        {"fwd-down after fwd-up", twelve, fwdUp | fwdDown, fwdDown, 1, {6, 7, 8, 9, 10, 11}, 0, 6},
        {"bwd-down of all four directions starts beyond the data", twelve, all, bwdDown, 1, {}, 0, 0},
        // Volume slices: one value per spectrum of 2 values.
        {"a step of 2", twelve, fwdUp, fwdUp, 2, {6, 8, 10, 0, 2, 4}, 0, 6},
        // Data equal to the marker stay apart from cells that received nothing.
        {"raw values equal to the marker", {M, 1, 2, M}, fwdUp, fwdUp, 1, {M + 1, M, M, M + 1, 1, 2}, 3, 3},
        {"no points per line", twelve, fwdUp, fwdUp, 1, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t points = std::string(c.name) == "no points per line" ? 0 : 3;
        const Split result = split(c.raw, c.flags, points, 2, c.direction, c.step);
        EXPECT_THAT(result.image, ElementsAreArray(c.image));
        EXPECT_EQ(result.region.start, c.regionStart);
        EXPECT_EQ(result.region.count, c.regionCount);
    }
    // A volume slice comes sized with zeros: the cells that receive no value keep them.
    EXPECT_THAT(split({0, 1, 2, 3}, fwdUp, 3, 2, fwdUp, 1, std::vector<int32_t>(6, 0)).image,
                ElementsAre(3, 0, 0, 0, 1, 2));
}

TEST(BrickletDataProcessorTest, TheTransferFunctionConvertsRawValues)
{
    const double inf = INFINITY;
    // TFF_Linear1D gives (10 - 2) / 4 = 2. Without Factor the divisor counts as 0, and 8 / 0 gives
    // infinity rather than an error. TFF_Identity ignores the parameters it finds.
    const struct {
        std::wstring name;
        std::map<std::wstring, double> parameters;
        double raw, physical;
    } cases[] = {
        {L"TFF_Linear1D", {{L"Offset", 2}, {L"Factor", 4}}, 10, 2},
        {L"TFF_Linear1D", {{L"Offset", 2}}, 10, inf},
        {L"TFF_MultiLinear1D",
         {{L"Raw_1", 5}, {L"PreOffset", 1}, {L"Offset", 2}, {L"NeutralFactor", 2}, {L"PreFactor", 4}},
         10,
         4},
        {L"TFF_Identity", {{L"Offset", 2}, {L"Factor", 4}}, 10, 10},
        {L"", {}, -7, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Base::String(c.name).getString(false));
        FakeSession session;
        FakeSession::Bricklet bricklet = brickletOf(Session::BTC_1DCurve, {});
        bricklet.transferFunction = c.name;
        bricklet.transferParameters = c.parameters;
        void* handle = session.add(bricklet);
        ProcessedBrickletData record(handle);
        OpenProcessor processor(&session, &record);
        EXPECT_EQ(processor.applyTransferFunction(c.raw), c.physical);
    }
}

TEST(BrickletDataProcessorTest, CurvePointsAreNegatedValues)
{
    QVector<QPointF> points;
    // The limits start inverted so that any point replaces them. They cover the negated values:
    // raw 3 gives the minimum -3, and raw INT_MIN, the smallest input, gives the maximum.
    int32_t minimum = INT_MAX, maximum = INT_MIN;
    OpenProcessor::makeCurvePoints({3, -5, INT_MIN}, points, minimum, maximum);
    // -(-2147483648) gives 2147483647.
    EXPECT_THAT(points, ElementsAre(QPointF(0, -3), QPointF(1, 5), QPointF(2, 2147483647)));
    EXPECT_EQ(minimum, -3);
    EXPECT_EQ(maximum, 2147483647);
}

}  // namespace
