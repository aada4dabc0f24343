// Pictures for review, written into the build's test-pictures folder: the thumbnails of processed
// bricklets of every kind, made from raw values through the processors as an export makes them.
#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "Support/FakeSession.h"
#include "Support/PaintingTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using PlugIn::ProcessedBrickletData;
using Session = Kestrelle::Session;

// One axis of a bricklet's chain, filled by position from a braced list, so the order of the
// fields matters to the calls below. The clocks count both directions of a mirrored axis: an image
// 64 points wide and scanned forth and back has an X axis of 128.
struct ReviewAxis {
    std::wstring name;
    int clocks;
    bool mirrored;
    double increment;
};

// Chains the axes by name: the first triggers the data, each names its successor, and an empty
// name ends the chain. The list must hold at least one axis, since front() is read unchecked. The
// innermost axis comes first, as V before X and Y in the volume below.
void* addReviewBricklet(FakeSession& session, Session::BrickletTypeCode type, const std::vector<ReviewAxis>& axes,
                        const std::vector<int>& values, const std::wstring& unit)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = type;
    bricklet.channelUnit = unit;
    bricklet.triggerAxis = axes.front().name;
    for (size_t i = 0; i < axes.size(); ++i) {
        Session::AxisDescriptor axis;
        axis.valueCount = axes[i].clocks;
        axis.triangular = axes[i].mirrored;
        axis.physicalIncrement = axes[i].increment;
        axis.triggerAxisName = i + 1 < axes.size() ? axes[i + 1].name : std::wstring();
        bricklet.axes[axes[i].name] = axis;
    }
    bricklet.contents = values;
    return session.add(bricklet);
}

// The handle must come from the same session, because both the processor and the creator look the
// bricklet up there. The processor has to run first: it fills the record that the creator then
// paints.
std::vector<QPixmap> thumbnailsOf(FakeSession& session, void* handle, const std::vector<int>& values)
{
    ProcessedBrickletData record(handle);
    PlugIn::BrickletDataProcessor(&session, &record, true)
        .processBrickletData(std::vector<double>(values.begin(), values.end()));
    PlugIn::ThumbnailCreator creator;
    return creator.createPixmaps(&session, record);
}

// A tilted topography with a bump: `lines` scan lines, each forward and, when `backward`, back.
std::vector<int> topography(int width, int height, int lines, bool backward = true)
{
    std::vector<int> values;
    const int perLine = backward ? 2 * width : width;
    for (int line = 0; line < lines; ++line) {
        // The remainder keeps the row inside the image for a line count above the height.
        const int row = (backward ? line / 2 : line) % height;
        for (int k = 0; k < perLine; ++k) {
            // The way back mirrors the way forward and repeats the turning point: for a width of
            // 64, k = 63 and k = 64 both give column 63, and k = 127 gives column 0.
            const int column = k < width ? k : 2 * width - 1 - k;
            // For 64 x 48 points the bump is centred at (38.4, 19.2) and falls to 1/e about 7.7
            // points away. Its peak of 3000 stands out from a plane that rises by 4090 from corner
            // to corner.
            const double dx = column - width * 0.6, dy = row - height * 0.4;
            values.push_back(static_cast<int>(50 * column + 20 * row + 3000 * std::exp(-(dx * dx + dy * dy) / 60.0)));
        }
    }
    return values;
}

TEST(ReviewPictures, ThumbnailsOfEveryKind)
{
    // Qt needs the application object before a QPixmap is made.
    PaintingTest::application();
    const char* const directions[4] = {"fwd-up", "bwd-up", "fwd-down", "bwd-down"};
    {
        FakeSession session;
        // 96 lines of 2 x 64 values make 12288, which matches the 128 x 96 clocks of the two
        // mirrored axes.
        const std::vector<int> values = topography(64, 48, 2 * 48);
        void* handle = addReviewBricklet(session, Session::BTC_2DSPM, {{L"X", 128, true, 1e-9}, {L"Y", 96, true, 1e-9}},
                                         values, L"m");
        const std::vector<QPixmap> pixmaps = thumbnailsOf(session, handle, values);
        ASSERT_EQ(pixmaps.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            ASSERT_FALSE(pixmaps[static_cast<size_t>(i)].isNull()) << directions[i];
            PaintingTest::writePicture(pixmaps[static_cast<size_t>(i)].toImage(),
                                       std::string("plugin-spm-") + directions[i]);
        }
    }
    {
        // Half the up scan: the missing lines are transparent.
        FakeSession session;
        // The full grid has 3072 values, but only the first 30 lines, 1920 values, go into the
        // bricklet and through the processor.
        const std::vector<int> values = topography(64, 48, 48, false);
        void* handle =
            addReviewBricklet(session, Session::BTC_2DSPM, {{L"X", 64, false, 1e-9}, {L"Y", 48, false, 1e-9}},
                              std::vector<int>(values.begin(), values.begin() + 64 * 30), L"A");
        // The capacity stays that of the whole scan, so the stored contents fall 18 lines short of
        // it.
        session.at(handle).capacity = 64 * 48;
        session.setStoreAnswers(handle);
        const std::vector<QPixmap> pixmaps =
            thumbnailsOf(session, handle, std::vector<int>(values.begin(), values.begin() + 64 * 30));
        ASSERT_FALSE(pixmaps.at(0).isNull());
        PaintingTest::writePicture(pixmaps[0].toImage(), "plugin-spm-incomplete");
    }
    for (bool mirrored : {false, true}) {
        FakeSession session;
        std::vector<int> values;
        const int clocks = mirrored ? 400 : 200;
        for (int i = 0; i < clocks; ++i) {
            // Clock 200 turns back at k = 199 and clock 399 ends at k = 0. The 150 added on the
            // way back keeps the two curves apart, which would otherwise coincide.
            const int k = i < 200 ? i : 399 - i;
            values.push_back(static_cast<int>(1000 * std::sin(k / 20.0)) + (i < 200 ? 0 : 150));
        }
        void* handle =
            addReviewBricklet(session, Session::BTC_SPMSpectroscopy, {{L"V", clocks, mirrored, 0.01}}, values, L"A");
        const std::vector<QPixmap> pixmaps = thumbnailsOf(session, handle, values);
        ASSERT_EQ(pixmaps.size(), 1u);
        ASSERT_FALSE(pixmaps[0].isNull());
        PaintingTest::writePicture(pixmaps[0].toImage(), mirrored ? "plugin-curve-mirrored" : "plugin-curve");
    }
    {
        // Volume data: 16 x 16 positions in both directions of both axes, a mirrored sweep of 20.
        FakeSession session;
        // The loops give 4 x 256 x 20 = 20480 values, as many as the 20 x 32 x 32 clocks of the
        // axes. The sweep is innermost because V is the first axis of the chain.
        std::vector<int> values;
        for (int direction = 0; direction < 4; ++direction) {
            for (int position = 0; position < 256; ++position) {
                for (int clock = 0; clock < 20; ++clock) {
                    // Clocks 9 and 10 both give k = 9, so the parabola runs up and back
                    // symmetrically. The offset of 500 per direction makes the four directions
                    // differ.
                    const int k = clock < 10 ? clock : 19 - clock;
                    values.push_back(100 * k * k + 10 * (position % 16) + 40 * (position / 16) + 500 * direction);
                }
            }
        }
        void* handle =
            addReviewBricklet(session, Session::BTC_VolumeCITS,
                              {{L"V", 20, true, 0.1}, {L"X", 32, true, 1e-9}, {L"Y", 32, true, 1e-9}}, values, L"A");
        // The two ranges together cover the 32 clocks of each mirrored scan axis, 16 for either
        // direction.
        session.at(handle).tableSets[L"V"] = {{L"X", {{0, 15, 1}, {16, 31, 1}}}, {L"Y", {{0, 15, 1}, {16, 31, 1}}}};
        const std::vector<QPixmap> pixmaps = thumbnailsOf(session, handle, values);
        ASSERT_EQ(pixmaps.size(), 1u);
        ASSERT_FALSE(pixmaps[0].isNull());
        PaintingTest::writePicture(pixmaps[0].toImage(), "plugin-volume-quadrants");
    }
}

}  // namespace
