#include "Base/Smoothing/NPthSmoother.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Base::NPtnSmoother;

NPtnSmoother::InputData request(std::vector<double>* data, uint32_t points, uint32_t start, uint32_t end)
{
    NPtnSmoother::InputData in;
    in.data = data;
    in.smoothPointCount = points;
    in.startIndex = start;
    in.endIndex = end;
    return in;
}

TEST(NPtnSmoother, AveragesWithTheCurveMirroredAtItsEnds)
{
    std::vector<double> data = {1, 2, 4};
    NPtnSmoother three(request(&data, 3, 0, 2));
    three.preProcess();
    EXPECT_TRUE(three.process());
    EXPECT_DOUBLE_EQ(data[0], 4.0 / 3);
    EXPECT_DOUBLE_EQ(data[1], 7.0 / 3);
    EXPECT_DOUBLE_EQ(data[2], 10.0 / 3);

    std::vector<double> spike = {0, 0, 5, 0, 0};
    NPtnSmoother five(request(&spike, 5, 0, 4));
    five.preProcess();
    EXPECT_TRUE(five.process());
    EXPECT_EQ(spike, std::vector<double>(5, 1.0));
}

TEST(NPtnSmoother, ReadsOnlyTheOriginalValuesAndChangesOnlyTheStretch)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<double> data(20);
    for (double& v : data) {
        v = value(generator);
    }
    const std::vector<double> original = data;
    // Mirror with the edge value repeated: index -1 reads 0, index 20 reads 19.
    const auto mirrored = [&](int i) {
        const int n = static_cast<int>(original.size());
        return original[static_cast<std::size_t>(i < 0 ? -i - 1 : (i >= n ? 2 * n - i - 1 : i))];
    };
    for (const auto& stretch : {std::make_pair(0u, 19u), std::make_pair(3u, 15u), std::make_pair(17u, 19u)}) {
        data = original;
        NPtnSmoother smoother(request(&data, 7, stretch.first, stretch.second));
        smoother.preProcess();
        ASSERT_TRUE(smoother.process());
        for (int i = 0; i < 20; ++i) {
            const auto u = static_cast<unsigned>(i);
            if (u < stretch.first || u > stretch.second) {
                EXPECT_EQ(data[u], original[u]) << i;
                continue;
            }
            double sum = 0.0;
            for (int k = -3; k <= 3; ++k) {
                sum += mirrored(i + k);
            }
            EXPECT_NEAR(data[u], sum / 7, 1e-12) << i;
        }
    }
}

TEST(NPtnSmoother, LeavesALineUnchangedWhereTheWindowStaysInsideTheCurve)
{
    std::vector<double> line(20);
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = 3.0 - 0.5 * static_cast<double>(i);
    }
    const std::vector<double> original = line;
    NPtnSmoother smoother(request(&line, 9, 0, 19));
    ASSERT_TRUE(smoother.process());
    for (std::size_t i = 4; i < 16; ++i) {
        EXPECT_NEAR(line[i], original[i], 1e-12) << i;
    }
    // The mirror bends the line near its ends: the first window reads 1.5, 2, 2.5, 3 before
    // the curve's 3, 2.5, 2, 1.5, 1.
    EXPECT_NEAR(line[0], (1.5 + 2 + 2.5 + 3 + 3 + 2.5 + 2 + 1.5 + 1) / 9, 1e-12);
}

TEST(NPtnSmoother, RefusesBadRecordsAndLeavesTheDataAlone)
{
    const wchar_t* const endInvalid = L"The end index until where we want to smooth is invalid.";
    struct Case {
        bool withData;
        uint32_t points, start, end;
        const wchar_t* message;
    };
    const Case cases[] = {
        {false, 3, 0, 2, L"No input data container given."},
        {true, 1, 0, 2, L"The number of data points to smooth must be equal or larger than 3."},
        {true, 2, 0, 2, L"The number of data points to smooth must be equal or larger than 3."},
        {true, 7, 0, 2, L"We need at least the same number of data points as the number of points to smooth."},
        {true, 4, 0, 2,
         L"The number of smooth points must be one of 2*n+1 with n = 1, 2, ..., nData (nData: number of data points - "
         L"1)."},
        {true, 3, 2, 2, endInvalid},
        {true, 3, 3, 2, endInvalid},
        {true, 3, 0, 5, endInvalid},
    };
    for (const Case& c : cases) {
        std::vector<double> data = {1, 2, 3, 4, 5};
        NPtnSmoother smoother(request(c.withData ? &data : nullptr, c.points, c.start, c.end));
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { smoother.preProcess(); }), c.message) << c.points;
        // process() repeats the checks rather than trusting the caller to have run them.
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { smoother.process(); }), c.message) << c.points;
        EXPECT_EQ(data, (std::vector<double>{1, 2, 3, 4, 5}));
    }
}

}  // namespace
