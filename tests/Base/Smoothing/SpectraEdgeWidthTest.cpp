#include "Base/Smoothing/SpectraEdgeWidth.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Base::SpectraEdgeWidth;

const std::vector<double> RISING = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};

SpectraEdgeWidth::InputData request(std::vector<double> data, double first, double firstLevel, double second,
                                    double secondLevel, double* width)
{
    SpectraEdgeWidth::InputData in;
    in.data = std::move(data);
    in.startEnergy = 0.0;
    in.energyStep = 1.0;
    in.firstEnergy = first;
    in.firstLevel = firstLevel;
    in.secondEnergy = second;
    in.secondLevel = secondLevel;
    in.firstPercent = 10.0;
    in.secondPercent = 90.0;
    in.width = width;
    return in;
}

TEST(SpectraEdgeWidth, MeasuresRisingAndFallingEdges)
{
    std::vector<double> falling = RISING;
    std::reverse(falling.begin(), falling.end());
    struct Case {
        const char* name;
        SpectraEdgeWidth::InputData in;
    };
    double width = 0.0;
    SpectraEdgeWidth::InputData swappedPercent = request(RISING, 0, 0, 9, 4, &width);
    std::swap(swappedPercent.firstPercent, swappedPercent.secondPercent);
    SpectraEdgeWidth::InputData scaledAxis = request(RISING, 0, 0, 9, 4, &width);
    scaledAxis.energyStep = 0.5;
    scaledAxis.secondEnergy = 4.5;
    const Case cases[] = {
        {"rising", request(RISING, 0, 0, 9, 4, &width)},
        {"falling", request(falling, 10, 0, 1, 4, &width)},
        // The first index may be the last data point; the two are then exchanged.
        {"exchanged", request(RISING, 10, 4, 0, 0, &width)},
        {"percentages swapped", swappedPercent},
    };
    for (const Case& c : cases) {
        width = -1.0;
        SpectraEdgeWidth edge(c.in);
        edge.preProcess();
        EXPECT_TRUE(edge.process()) << c.name;
        EXPECT_NEAR(width, 3.2, 1e-12) << c.name;
    }
    width = -1.0;
    EXPECT_TRUE(SpectraEdgeWidth(scaledAxis).process());
    EXPECT_NEAR(width, 1.6, 1e-12);
}

TEST(SpectraEdgeWidth, ReportsNoWidthWhenThereIsNoCrossing)
{
    double width = -1.0;
    SpectraEdgeWidth::InputData otherMethod = request(RISING, 0, 0, 9, 4, &width);
    otherMethod.method = 1;
    SpectraEdgeWidth::InputData neverReached = request(RISING, 0, 0, 9, 4, &width);
    neverReached.secondPercent = 150.0;
    // Equal levels on a flat stretch: both crossings lie between equal values.
    SpectraEdgeWidth::InputData flat = request(std::vector<double>(11, 2.0), 0, 2, 9, 2, &width);
    for (const SpectraEdgeWidth::InputData* in : {&otherMethod, &neverReached, &flat}) {
        EXPECT_FALSE(SpectraEdgeWidth(*in).process());
        EXPECT_EQ(width, -1.0);
    }
}

TEST(SpectraEdgeWidth, RefusesBadRecordsNamingOnlyWhereTheyFailed)
{
    double width = -1.0;
    SpectraEdgeWidth::InputData noStep = request(RISING, 0, 0, 9, 4, &width);
    noStep.energyStep = 0.0;
    struct Case {
        const char* name;
        SpectraEdgeWidth::InputData in;
        bool failsEarly;
    };
    const Case cases[] = {
        {"same energies", request(RISING, 3, 0, 3, 4, &width), true},
        {"no data", request({}, 0, 0, 9, 4, &width), true},
        {"no width", request(RISING, 0, 0, 9, 4, nullptr), true},
        {"no step", noStep, true},
        {"second index on the last point", request(RISING, 0, 0, 10, 4, &width), false},
        {"first index beyond", request(RISING, 11, 0, 2, 4, &width), false},
        {"second index before", request(RISING, 0, 0, -1, 4, &width), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectraEdgeWidth edge(c.in);
        const std::wstring early = thrownMessage<Base::Exception>([&] { edge.preProcess(); });
        const std::wstring late = thrownMessage<Base::Exception>([&] { edge.process(); });
        EXPECT_EQ(early == L"<nothing thrown>", !c.failsEarly);
        EXPECT_EQ(late.rfind(L" - line ", 0), 0u) << late;
        const std::wstring suffix = L" in SpectraEdgeWidth.cpp";
        ASSERT_GE(late.size(), suffix.size());
        EXPECT_EQ(late.substr(late.size() - suffix.size()), suffix);
        EXPECT_EQ(width, -1.0);
    }
}

}  // namespace
