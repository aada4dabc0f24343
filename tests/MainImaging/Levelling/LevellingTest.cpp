/*
 * Checks the levelling of scanned images on small inputs whose results can be worked out by hand.
 * Images are row-major vectors that the levelling functions change in place, passed together with
 * width, height, a map of scan limits per line and a flag for the backward direction. levelSimple
 * and levelLeastSquares report an outcome, while levelLinewise does not. The numerical parts
 * beneath them, the line fit, the eigen solver and the plane fit, are tested separately at the
 * end, along with the 3 x 3 average and the marking of unscanned points.
 */
#include "Main/Imaging/Levelling/BackgroundLevelling.h"
#include "Main/Imaging/Levelling/EigenSolver3.h"
#include "Main/Imaging/Levelling/PlaneFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A width x height image of f(column, line).
template <typename F> std::vector<int32_t> makeImage(int width, int height, F f)
{
    std::vector<int32_t> image(static_cast<size_t>(width * height));
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            // Line i starts at i * width, and f gets the column first, then the line.
            image[static_cast<size_t>(i * width + j)] = f(j, i);
        }
    }
    return image;
}

// An empty map of limits: a line without an entry counts as fully scanned.
const std::map<int, int> complete;

TEST(SimpleLevelling, NeedsRoomForItsCornerRegions)
{
    auto tilted = [](int j, int i) { return 3 * j + 5 * i + 100; };
    std::vector<int32_t> narrow = makeImage(6, 10, tilted);
    const std::vector<int32_t> before = narrow;
    // Six columns are refused and seven, further down, are accepted, which pins the limit from
    // both sides.
    EXPECT_EQ(Main::levelSimple({narrow, 6, 10, complete, false}), Main::LevellingOutcome::WidthTooSmall);
    // A refused image has to be left exactly as it was.
    EXPECT_EQ(narrow, before);

    std::vector<int32_t> low = makeImage(10, 6, tilted);
    EXPECT_EQ(Main::levelSimple({low, 10, 6, complete, false}), Main::LevellingOutcome::HeightTooSmall);

    std::vector<int32_t> wide = makeImage(7, 10, tilted);
    EXPECT_EQ(Main::levelSimple({wide, 7, 10, complete, false}), Main::LevellingOutcome::Levelled);
    // The slopes 3 and 5 are gone and the constant 100 stays in all 7 * 10 values.
    EXPECT_EQ(wide, std::vector<int32_t>(70, 100));
}

TEST(Levelling, TiltedPlaneByEachMethod)
{
    auto tilted = [](int j, int i) { return 3 * j + 5 * i + 100; };
    std::vector<int32_t> simple = makeImage(20, 16, tilted);
    std::vector<int32_t> advanced = simple;
    std::vector<int32_t> linewise = simple;
    ASSERT_EQ(Main::levelSimple({simple, 20, 16, complete, false}), Main::LevellingOutcome::Levelled);
    ASSERT_EQ(Main::levelLeastSquares({advanced, 20, 16, complete, false}), Main::LevellingOutcome::Levelled);
    // The backward flag makes no difference here, because no line has a limit.
    Main::levelLinewise({linewise, 20, 16, complete, true});
    // Simple removes the tilt but no constant.
    EXPECT_EQ(simple, std::vector<int32_t>(320, 100));
    // Unlike the simple method, the plane fit and the line fits take the constant 100 away too.
    EXPECT_EQ(advanced, std::vector<int32_t>(320, 0));
    EXPECT_EQ(linewise, std::vector<int32_t>(320, 0));
}

TEST(AdvancedLevelling, FlatImageAndSingleLine)
{
    std::vector<int32_t> flat(12 * 9, 7);
    ASSERT_EQ(Main::levelLeastSquares({flat, 12, 9, complete, false}), Main::LevellingOutcome::Levelled);
    EXPECT_EQ(flat, std::vector<int32_t>(12 * 9, 0));

    // One line whose points are not on a straight line: they span the plane y = 0.
    std::vector<int32_t> line = {5, 9, 2, 40, 11, 3, 8, 30};
    const std::vector<int32_t> before = line;
    // A plane containing the value axis gives no value for a pixel, so nothing can be subtracted
    // and the line is kept.
    EXPECT_EQ(Main::levelLeastSquares({line, 8, 1, complete, false}), Main::LevellingOutcome::PlaneParallelToValues);
    EXPECT_EQ(line, before);

    // Nothing scanned: no point, the plane stays zero.
    std::vector<int32_t> empty(4 * 4, 0);
    // A limit of 0 in a forward image means that no pixel of that line was scanned.
    const std::map<int, int> nothing = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(Main::levelLeastSquares({empty, 4, 4, nothing, false}), Main::LevellingOutcome::PlaneParallelToValues);
}

// A forward image of 20 x 12 whose line 8 stops after 3 points and whose lines 9 to 11 are empty, as
// the direction-image filling leaves it: unscanned pixels at the marker.
struct PartialImage {
    PartialImage()
    {
        values = makeImage(20, 12, [](int j, int i) { return 3 * j + 5 * i + 100; });
        for (int i = 8; i < 12; ++i) {
            for (int j = (i == 8 ? 3 : 0); j < 20; ++j) {
                values[static_cast<size_t>(i * 20 + j)] = 99;
            }
        }
    }
    int32_t at(int j, int i) const { return values[static_cast<size_t>(i * 20 + j)]; }

    std::vector<int32_t> values;
    const std::map<int, int> limits = {{8, 3}, {9, 0}, {10, 0}, {11, 0}};
};

TEST(Levelling, PartlyScannedImage)
{
    PartialImage simple;
    ASSERT_EQ(Main::levelSimple({simple.values, 20, 12, simple.limits, false}), Main::LevellingOutcome::Levelled);
    // Slopes from the complete lines 0 ... 7: every scanned point is levelled to 100.
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(simple.at(j, 8), 100);
    }
    EXPECT_EQ(simple.at(0, 0), 100);
    // Unscanned pixels are not levelled but marked again, one below the levelled minimum of 100.
    EXPECT_EQ(simple.at(3, 8), 99);
    EXPECT_EQ(simple.at(19, 11), 99);

    // A fresh copy, since levelSimple has already changed the first one.
    PartialImage linewise;
    Main::levelLinewise({linewise.values, 20, 12, linewise.limits, false});
    EXPECT_EQ(linewise.at(5, 3), 0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(linewise.at(j, 8), 0) << "the scanned part shows at the minimum";
    }
    // The levelled minimum is now 0, which moves the marker to -1.
    EXPECT_EQ(linewise.at(3, 8), -1);
    EXPECT_EQ(linewise.at(0, 11), -1);
}

TEST(Levelling, BackwardLimitsKeepTheRightPart)
{
    // Backward line 2 of 8 stopped at column 4: columns 5 to 7 were scanned.
    std::vector<int32_t> image = makeImage(8, 3, [](int j, int i) { return 2 * j + 10 * i; });
    // In a backward image the limit is the last unscanned column, so the valid part begins one to
    // its right.
    const std::map<int, int> limits = {{2, 4}};
    Main::levelLinewise({image, 8, 3, limits, true});
    for (int j = 5; j < 8; ++j) {
        EXPECT_EQ(image[static_cast<size_t>(16 + j)], 0);
    }
    for (int j = 0; j <= 4; ++j) {
        // These pixels held ordinary values before; the limit alone decides that they are
        // overwritten with the marker.
        EXPECT_EQ(image[static_cast<size_t>(16 + j)], -1);
    }
}

TEST(LineFit, ResidualsAndSinglePoint)
{
    std::vector<int32_t> line = {1, 3, 5, 7};
    Main::subtractLinearFit(line.data(), 4);
    EXPECT_EQ(line, (std::vector<int32_t>{0, 0, 0, 0}));
    int32_t single = 42;
    Main::subtractLinearFit(&single, 1);
    // A single point is its own mean, so nothing is left of it.
    EXPECT_EQ(single, 0);
    // Extremes clamp instead of overflowing.
    std::vector<int32_t> extreme = {2147483647, -2147483647 - 1, 2147483647};
    Main::subtractLinearFit(extreme.data(), 3);
    // The values are symmetric, so the slope is 0 and the mean is 2147483646 / 3 = 715827882;
    // 2147483647 minus that gives 1431655765. The middle residual would be -2863311530, which does
    // not fit in 32 bits.
    EXPECT_EQ(extreme[0], 1431655765);
}

TEST(Average3x3, TruncatedMeanOfNeighbourhood)
{
    const std::vector<int32_t> image = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    // Index 4 is the centre of a three-column image. The sum 46 divided by 9 is 5.11, cut to 5.
    EXPECT_EQ(Main::average3x3(image, 3, 4), 5);
    const std::vector<int32_t> negative = {-1, -2, -3, -4, -5, -6, -7, -8, -10};
    // -46 / 9 = -5.11 is cut towards zero; rounding down would give -6.
    EXPECT_EQ(Main::average3x3(negative, 3, 4), -5);
}

TEST(UnscannedPoints, MarkedBelowTheMinimum)
{
    std::vector<int32_t> image = {-2147483647 - 1, 5, 6, 7};
    const std::map<int, int> limits = {{1, 1}};
    Main::fillUnscannedPoints({image, 2, 2, limits, false}, -2147483647 - 1);
    // The marker must lie below every scanned value, but nothing is smaller than the lowest 32-bit
    // number. The scanned pixel holding it is therefore raised by one, and the marker takes its
    // place at the bottom.
    EXPECT_EQ(image, (std::vector<int32_t>{-2147483647, 5, 6, -2147483647 - 1}));
    std::vector<int32_t> none = {1, 1, 1, 1};
    Main::fillUnscannedPoints({none, 2, 2, limits, false}, 2147483647);
    // With the largest 32-bit number passed as the minimum the marker is -1, not that number less
    // one.
    EXPECT_EQ(none, (std::vector<int32_t>{1, 1, 1, -1}));
}

TEST(EigenSolver3, DiagonalArraySortedDecreasing)
{
    struct Case {
        double diagonal[3];
        double eigenvalues[3];
        // columns[k] names the axis along which eigenvector k points. The first vector is negated
        // just where sorting swaps the axes an odd number of times, as in {2, 1, 0}, so the three
        // vectors stay right-handed.
        int columns[3];
        bool firstNegated;
    };
    const Case cases[] = {
        {{3, 2, 1}, {3, 2, 1}, {0, 1, 2}, false},
        {{1, 2, 3}, {3, 2, 1}, {2, 1, 0}, true},
        {{2, 3, 1}, {3, 2, 1}, {1, 0, 2}, true},
        {{1, 3, 2}, {3, 2, 1}, {1, 2, 0}, false},
    };
    for (const Case& c : cases) {
        Main::EigenSolver3<double> solver;
        for (int k = 0; k < 3; ++k) {
            // Only the diagonal is set; the test relies on a new solver having zeros elsewhere.
            solver.m[k][k] = c.diagonal[k];
        }
        solver.decompose();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(solver.diag[k], c.eigenvalues[k]);
            for (int row = 0; row < 3; ++row) {
                const double unit = row == c.columns[k] ? 1.0 : 0.0;
                // Exact comparison works because a diagonal array needs no rotation, and the -0.0
                // from negating a zero still equals 0.0.
                EXPECT_EQ(solver.m[row][k], k == 0 && c.firstNegated ? -unit : unit)
                    << c.diagonal[0] << c.diagonal[1] << c.diagonal[2] << " column " << k;
            }
        }
    }
}

TEST(PlaneFit, WeightsAndDegenerateInput)
{
    // z = 2 everywhere: the normal is (0, 0, +-1) and d = -+2.
    const double points[4][3] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}};
    double plane[4];
    Main::fitPlaneLeastSquares<double>(4, &points[0][0], sizeof(points[0]), nullptr, 0, plane);
    EXPECT_NEAR(std::abs(plane[2]), 1.0, 1e-12);
    // Dividing by the normal's z component cancels the sign that the fit is free to choose.
    EXPECT_NEAR(plane[3] / plane[2], -2.0, 1e-12);
    const double zeroWeights[4] = {0, 0, 0, 0};
    // plane still holds the previous result, so the zeros below prove that the fit writes all four
    // values even when the weights leave it no points.
    Main::fitPlaneLeastSquares<double>(4, &points[0][0], sizeof(points[0]), zeroWeights, sizeof(double), plane);
    EXPECT_EQ(plane[0], 0.0);
    EXPECT_EQ(plane[1], 0.0);
    EXPECT_EQ(plane[2], 0.0);
    EXPECT_EQ(plane[3], 0.0);
    // The float instance behaves the same.
    const float floatPoints[4][3] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}};
    float floatPlane[4];
    Main::fitPlaneLeastSquares<float>(4, &floatPoints[0][0], sizeof(floatPoints[0]), nullptr, 0, floatPlane);
    // Float carries only about seven digits, hence the wider tolerance.
    EXPECT_NEAR(std::abs(floatPlane[2]), 1.0f, 1e-6f);
}

}  // namespace
