/*
 * Checks how the curve processor turns a bricklet's counts into forward and backward point lists,
 * with the missing points counted and the value range set. Each table row describes a bricklet,
 * which the test writes, wraps in processed data, runs through the processor and reads back from
 * that data. Values come out with their sign reversed, so the largest count gives the minimum.
 * Failures are checked through the captured error log, and two static helpers are called directly.
 */
#include "Main/Processing/CurveBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WrittenBricklets::WrittenBricklet;

// Checks on the way that x is the running index from 0. EXPECT_EQ is used because the fatal ASSERT
// macros cannot stand in a function that returns a value.
std::vector<double> ys(const QVector<QPointF>& points)
{
    std::vector<double> values;
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x(), i);
        values.push_back(points[i].y());
    }
    return values;
}

TEST(CurveProcessing, SweepsMissingPointsAndMirroring)
{
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        std::vector<double> forward;
        std::vector<double> backward;
        int missingForward;
        int missingBackward;
        double minimum, maximum;
    };
    // Only the sign of the factor shows in the points: they are not scaled by 2 but reflected
    // within their range. For -5 to -1 each y becomes -6 - y, so -1 turns into -5.
    WrittenBricklets::Spec mirrored = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    mirrored.transferParameters = {{L"Factor", -2.0}, {L"Offset", 0.0}};
    // In the first row 10 triangular clocks make 5 points per sweep. The values 15, 16, 17 are
    // left for the backward sweep, which is stored reversed, so its 2 unmeasured points come first
    // and repeat -17. Missing counts are negative or 0. With 7 clocks each sweep gets 7 / 2 = 3
    // points.
    const Case cases[] = {
        {"triangular, stopped in the backward sweep",
         WrittenBricklets::curve(10, {10, 11, 12, 13, 14, 15, 16, 17}, L"triangular"),
         {-10, -11, -12, -13, -14},
         {-17, -17, -17, -16, -15},
         0,
         -2,
         -17,
         -10},
        {"falling axis, stopped early",
         WrittenBricklets::curve(4, {7, 8, 9}, L"linear", -0.5),
         {-9, -9, -8, -7},
         {},
         -1,
         0,
         -9,
         -7},
        {"complete", WrittenBricklets::curve(5, {1, 2, 3, 4, 5}), {-1, -2, -3, -4, -5}, {}, 0, 0, -5, -1},
        {"inverting transfer function", mirrored, {-5, -4, -3, -2, -1}, {}, 0, 0, -5, -1},
        {"triangular, odd clocks drop the last value",
         WrittenBricklets::curve(7, {1, 2, 3, 4, 5, 6, 7}, L"triangular"),
         {-1, -2, -3},
         {-6, -5, -4},
         0,
         0,
         -6,
         -1},
    };
    for (const Case& c : cases) {
        WrittenBricklet written(c.spec);
        ProcessedBrickletData data(written.descriptor(), nullptr, false);
        Main::CurveBrickletDataProcessor processor(&data);
        processor.processBrickletData();
        EXPECT_EQ(ys(data.getPointList0()), c.forward) << c.name;
        EXPECT_EQ(ys(data.getPointList1()), c.backward) << c.name;
        EXPECT_EQ(data.getMissingForwardPoints(), c.missingForward) << c.name;
        EXPECT_EQ(data.getMissingBackwardPoints(), c.missingBackward) << c.name;
        EXPECT_EQ(data.getMinimum(), c.minimum) << c.name;
        EXPECT_EQ(data.getMaximum(), c.maximum) << c.name;
    }
}

TEST(CurveProcessing, DescriptionFailures)
{
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        std::string text;
        int line;
    };
    WrittenBricklets::Spec twoDimensions = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    twoDimensions.dimensions = 2;
    WrittenBricklets::Spec unscanned = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    unscanned.axes[0].name = L"Top::Spectroscopy::Bias";
    unscanned.axes[0].scanValues = false;
    WrittenBricklets::Spec tooLong = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    tooLong.axes[0].clocks = 1000;
    tooLong.maxCount = 5;
    const Case cases[] = {
        {"dimension 2", twoDimensions, "BrickletDataProcessor: Wrong dimension ", 81},
        {"no scan values", unscanned, "BrickletDataProcessor: Failed to get Bias axis scan values ", 104},
        {"longer than the data", tooLong, "BrickletDataProcessor: Curve length does not fit the bricklet's data ", 0},
    };
    for (const Case& c : cases) {
        WrittenBricklet written(c.spec);
        ProcessedBrickletData data(written.descriptor(), nullptr, false);
        Main::CurveBrickletDataProcessor processor(&data);
        LogCapture capture;
        // The call returns normally: the failure is caught inside, leaves the data empty and is
        // logged twice, the second message wrapping the whole first one.
        processor.processBrickletData();
        EXPECT_FALSE(data.hasData()) << c.name;
        const std::vector<std::string> errors = capture.getErrlogMessages();
        ASSERT_EQ(errors.size(), 2u) << c.name;
        const std::string start = c.text + "for >" + written.descriptor()->getFileName().getString(false) + "< - line ";
        EXPECT_EQ(errors[0].compare(0, start.size(), start), 0) << errors[0];
        // A 0 in the table leaves the source position unchecked. The other rows pin it, so they
        // must follow when those statements move in CurveBrickletDataProcessor.cpp.
        if (c.line > 0) {
            EXPECT_EQ(errors[0], start + std::to_string(c.line) + " in CurveBrickletDataProcessor.cpp");
        }
        EXPECT_EQ(errors[1],
                  "BrickletDataProcessor: Exception while processing bricklet data for >" +
                      written.descriptor()->getFileName().getString(false) + "< - " + errors[0]);
    }
}

TEST(CurveProcessing, MirrorAndDoublePointList)
{
    QVector<QPointF> points{{0, -1}, {1, -3}};
    // The second argument is the smallest plus the largest y, here -3 + -1 = -4. Each y becomes
    // that sum minus y, and x stays.
    Main::CurveBrickletDataProcessor::mirrorPointList(points, -4);
    EXPECT_EQ(points[0], QPointF(0, -3));
    EXPECT_EQ(points[1], QPointF(1, -1));
    double minimum = 0, maximum = 0;
    QVector<QPointF> unchanged{{0, 1}};
    Main::CurveBrickletDataProcessor::toPointList(std::vector<double>(), unchanged, minimum, maximum);
    EXPECT_EQ(unchanged.size(), 1);
    Main::CurveBrickletDataProcessor::toPointList(std::vector<double>{2.5, -1.5}, unchanged, minimum, maximum);
    // The list was refilled, not extended: index 1 holds the second value, -1.5 negated. Appending
    // would have put the first one, -2.5, there.
    EXPECT_EQ(unchanged[1], QPointF(1, 1.5));
    EXPECT_EQ(minimum, -2.5);
    EXPECT_EQ(maximum, 1.5);
}

}  // namespace
