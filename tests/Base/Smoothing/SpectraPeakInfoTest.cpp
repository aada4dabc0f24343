#include "Base/Smoothing/SpectraPeakInfo.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Base::SpectraPeakInfo;

SpectraPeakInfo::PeakInfo request(const std::vector<double>* data, double start, double step, double left, double right)
{
    SpectraPeakInfo::PeakInfo info;
    info.data = data;
    info.startEnergy = start;
    info.endEnergy = start + step * (data == nullptr ? 2.0 : static_cast<double>(data->size() - 1));
    info.energyStep = step;
    info.leftRangeEnergy = left;
    info.rightRangeEnergy = right;
    return info;
}

SpectraPeakInfo::PeakInfo measure(SpectraPeakInfo::PeakInfo info)
{
    SpectraPeakInfo peak(info);
    peak.preProcess();
    peak.process();
    return info;
}

TEST(SpectraPeakInfo, MeasuresTheExamplePeaks)
{
    const std::vector<double> peak = {0, 0, 0, 1, 2, 3, 2, 1, 0, 0, 0};
    const std::vector<double> raised = {1, 1, 1, 2, 3, 4, 3, 2, 1, 1, 1};
    struct Case {
        const char* name;
        SpectraPeakInfo::PeakInfo info;
        double maxEnergy, maxValue, height, left, right, fwhm, area, centroid, sum;
        double leftEnergy, rightEnergy, leftValue, rightValue;
    };
    const Case cases[] = {
        {"peak", request(&peak, 0, 1, 0, 10), 5, 3, 3, 3.5, 6.5, 3, 9, 5, 9, 0, 10, 0, 0},
        {"raised", request(&raised, 100, 0.5, 100, 105), 102.5, 4, 3, 101.75, 103.25, 1.5, 4.5, 102.5, 19, 100, 105, 1,
         1},
        // A falling energy axis: indices as before, energies mirrored.
        {"falling axis", request(&raised, 105, -0.5, 105, 100), 102.5, 4, 3, 103.25, 101.75, 1.5, 4.5, 102.5, 19, 105,
         100, 1, 1},
        // A selection given from right to left: the crossings swap roles, the rest stays.
        {"reversed selection", request(&peak, 0, 1, 10, 0), 5, 3, 3, 6.5, 3.5, 3, 9, 5, 9, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpectraPeakInfo::PeakInfo r = measure(c.info);
        EXPECT_NEAR(r.maxEnergy, c.maxEnergy, 1e-12);
        EXPECT_NEAR(r.maxValue, c.maxValue, 1e-12);
        EXPECT_NEAR(r.peakHeight, c.height, 1e-12);
        EXPECT_NEAR(r.halfMaxLeftEnergy, c.left, 1e-12);
        EXPECT_NEAR(r.halfMaxRightEnergy, c.right, 1e-12);
        EXPECT_NEAR(r.fwhm, c.fwhm, 1e-12);
        EXPECT_NEAR(r.area, c.area, 1e-12);
        EXPECT_NEAR(r.centroid, c.centroid, 1e-12);
        EXPECT_NEAR(r.sum, c.sum, 1e-12);
        EXPECT_NEAR(r.leftEnergy, c.leftEnergy, 1e-12);
        EXPECT_NEAR(r.rightEnergy, c.rightEnergy, 1e-12);
        EXPECT_EQ(r.leftValue, c.leftValue);
        EXPECT_EQ(r.rightValue, c.rightValue);
    }
}

TEST(SpectraPeakInfo, TakesFivePointMeansOfTheExistingValuesAsBackgroundEnds)
{
    // Area above the line from the 5-point mean at the left index to that at the right one:
    // at index 0 the mean covers v[0 ... 2], at index 2 v[0 ... 4], at index 10 v[8 ... 10].
    const std::vector<double> values = {3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 6};
    struct Case {
        double left;
        double area;
    };
    // From 0: (1 + 2) / 2 + 5 - 10 * (1 + 2) / 2; from 2: (1.6 + 2) / 2 + 5 - 8 * 3.6 / 2.
    const Case cases[] = {{0, 1.5 + 5 - 15}, {2, 1.8 + 5 - 14.4}};
    for (const Case& c : cases) {
        const SpectraPeakInfo::PeakInfo r = measure(request(&values, 0, 1, c.left, 10));
        EXPECT_NEAR(r.area, c.area, 1e-12) << c.left;
    }
}

TEST(SpectraPeakInfo, GivesAdjacentIndicesNoAreaAndTheLowerEnergyAsCentroid)
{
    const std::vector<double> peak = {0, 0, 0, 1, 2, 3, 2, 1, 0, 0, 0};
    const SpectraPeakInfo::PeakInfo r = measure(request(&peak, 10, 2, 18, 20));
    EXPECT_EQ(r.area, 0.0);
    EXPECT_EQ(r.centroid, 18.0);
    EXPECT_EQ(r.maxEnergy, 18.0);
    EXPECT_EQ(r.sum, 2.0);
}

TEST(SpectraPeakInfo, RefusesBadRecords)
{
    const std::vector<double> two = {1, 2};
    const std::vector<double> peak = {0, 0, 0, 1, 2, 3, 2, 1, 0, 0, 0};
    struct Case {
        const char* name;
        SpectraPeakInfo::PeakInfo info;
        bool failsEarly;  // in preProcess, otherwise in process only
        const wchar_t* message;
    };
    SpectraPeakInfo::PeakInfo sameEnds = request(&peak, 0, 1, 0, 10);
    sameEnds.endEnergy = 0.0;
    SpectraPeakInfo::PeakInfo noStep = request(&peak, 0, 1, 0, 10);
    noStep.energyStep = 0.0;
    SpectraPeakInfo::PeakInfo farBeyond = request(&peak, 0, 1e-300, 0, 1e300);
    farBeyond.endEnergy = 10.0;
    const Case cases[] = {
        {"same ends", sameEnds, true, L"The start and end energy is the same."},
        {"no data", request(nullptr, 0, 1, 0, 10), true, L"No data has been provided."},
        {"two values", request(&two, 0, 1, 0, 1), true,
         L"At lest three data points are necessary for the calculation."},
        {"empty selection", request(&peak, 0, 1, 4, 4), true, L"The selection range width is zero."},
        {"no step", noStep, true, L"The energy step must not be zero."},
        {"one index", request(&peak, 0, 1, 4.1, 4.3), false, L"The left and right energy indices are the same."},
        {"left beyond", request(&peak, 0, 1, -1, 5), false, L"The index for left range energy is out of range."},
        {"right beyond", request(&peak, 0, 1, 0, 10.6), false, L"The index for right range energy is out of range."},
        {"far beyond", farBeyond, false, L"The index for right range energy is out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectraPeakInfo::PeakInfo info = c.info;
        SpectraPeakInfo measurer(info);
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { measurer.preProcess(); }),
                  c.failsEarly ? c.message : L"<nothing thrown>");
        // process() checks the record itself, so skipping preProcess() is safe.
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { measurer.process(); }), c.message);
        EXPECT_EQ(info.maxValue, 0.0);
    }
}

}  // namespace
