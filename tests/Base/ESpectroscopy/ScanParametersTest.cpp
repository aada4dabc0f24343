/*
 * Pins the values that freshly constructed ESCA and DEM scan parameter objects hold, so a changed
 * or forgotten initialiser shows up here. It then checks that copies own their containers, nested
 * ones included, and that both classes compute the same reference channel from a channel count.
 */
#include "Base/ESpectroscopy/ESpScanParameters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScanParametersTest, EscaScanDefaults)
{
    const Base::ESpESCAScanParameters p;
    // The fields that do not start at zero or empty are checked one by one; the zero-valued
    // numbers follow in two arrays, split by type.
    EXPECT_EQ(p._caeCrrValue, 50.0);
    EXPECT_EQ(p._stepEnergy, 0.1);
    EXPECT_EQ(p._magnificationMode, -1);
    EXPECT_EQ(p._acquisitionRegion, -1);
    EXPECT_EQ(p._eventSizeCorrectionFactor, 1.0);
    EXPECT_TRUE(p._useIntensityCoefficients);

    // The array holds copies of the fields, so a failure reports the wrong value but not the field
    // it came from.
    const double zeros[] = {p._dwellTime,
                            p._interSnapshotDelay,
                            p._excitationEnergy,
                            p._startEnergy,
                            p._endEnergy,
                            p._centreEnergy,
                            p._xRayVoltage,
                            p._xRayPower,
                            p._electronSourceEnergy,
                            p._electronSourceCurrent,
                            p._ionSourceEnergy,
                            p._ionSourceCurrent,
                            p._scatteringAngle,
                            p._sourcePhi,
                            p._sourceTheta,
                            p._samplePositionX,
                            p._samplePositionY,
                            p._samplePositionZ,
                            p._sampleSurfaceNormalPhi,
                            p._sampleSurfaceNormalTheta,
                            p._workFunction,
                            p._counterDeadTime,
                            p._sourceAnalyserAngle,
                            p._intensityCoefficientA,
                            p._intensityCoefficientB,
                            p._scanStartEnergy,
                            p._scanEndEnergy,
                            p._lineScanLength};
    for (double z : zeros) {
        EXPECT_EQ(z, 0.0);
    }
    const int32_t intZeros[] = {p._caeCrrMode, p._sweepCount, p._extraAxisLength, p._aperture,    p._numOutputPts,
                                p._sumScanPts, p._numValues,  p._numChannels,     p._scanGeometry};
    for (int32_t z : intZeros) {
        EXPECT_EQ(z, 0);
    }
    EXPECT_FALSE(p._divideBy10Mode);
    EXPECT_TRUE(p._notes.empty() && p._species.empty() && p._transition.empty() && p._entranceSlit.empty());
    EXPECT_TRUE(p._dataComments.empty() && p._creationComment.empty() && p._positions.empty());
}

TEST(ScanParametersTest, DemScanDefaults)
{
    const Base::ESpDEMScanParameters p;
    EXPECT_EQ(p._magnificationMode, -1);
    EXPECT_EQ(p._limitValue, 1e37);
    // This is the smallest positive normal double, not the most negative one; the next check ties
    // the literal to numeric_limits.
    EXPECT_EQ(p._minimumValue, 2.2250738585072014e-308);
    EXPECT_EQ(p._minimumValue, std::numeric_limits<double>::min());
    EXPECT_EQ(p._excitationEnergy, 0.0);
    EXPECT_EQ(p._eventSizeCorrectionFactor, 1.0);
    EXPECT_EQ(p._axisLength1 + p._axisLength2 + p._processedCount + p._rawCount + p._containerCount + p._dataLayout, 0);
    EXPECT_TRUE(p._setIds.empty() && p._peakEnergies.empty() && p._pointEntries.empty());
}

TEST(ScanParametersTest, CopiesAreIndependent)
{
    Base::ESpESCAScanParameters source;
    source._dataComments = {{L"a", L"b"}};
    source._positions = {{1.0, 2.0}};
    source._startEnergy = 280.0;

    Base::ESpESCAScanParameters copy(source);
    // Changes an element of an inner vector, so storage shared at either level would alter the
    // source. The push_back below tests the outer vector in the same way.
    copy._dataComments[0][1] = L"changed";
    copy._positions.push_back({3.0, 4.0});
    Base::ESpESCAScanParameters assigned;
    assigned = source;
    // Covers assignment separately from copy construction: clearing the assigned object must not
    // empty the source, whose inner element is read below.
    assigned._dataComments.clear();

    EXPECT_EQ(copy._startEnergy, 280.0);
    EXPECT_EQ(source._dataComments[0][1], L"b");
    EXPECT_EQ(source._positions.size(), 1u);
    EXPECT_EQ(assigned._positions, source._positions);

    Base::ESpDEMScanParameters demSource;
    demSource._peakEnergies = {10.0};
    // Creates two default entries, so the write to the second one in the copy tests vectors held
    // inside structs.
    demSource._pointEntries.resize(2);
    Base::ESpDEMScanParameters demCopy = demSource;
    demCopy._peakEnergies[0] = 20.0;
    demCopy._pointEntries[1]._values.push_back(1.0);
    EXPECT_EQ(demSource._peakEnergies[0], 10.0);
    EXPECT_TRUE(demSource._pointEntries[1]._values.empty());
}

TEST(ScanParametersTest, ReferenceChannel)
{
    // Positive counts give half the count, rounded up: 5 gives 3 and 128 gives 64. A negative
    // count comes back unchanged, as -5 shows. The largest int32_t must give 1073741824, so adding
    // 1 before halving would overflow in 32 bits.
    const struct {
        int32_t count;
        int32_t reference;
    } cases[] = {{0, 0},    {1, 1},   {2, 1},
                 {3, 2},    {4, 2},   {5, 3},
                 {128, 64}, {-5, -5}, {std::numeric_limits<int32_t>::max(), 1073741824}};
    for (const auto& c : cases) {
        // Each class has its own static function, so both run on every row; the count is streamed
        // to identify a failing row.
        EXPECT_EQ(Base::ESpESCAScanParameters::computeReferenceChannelNum(c.count), c.reference) << c.count;
        EXPECT_EQ(Base::ESpDEMScanParameters::computeReferenceChannelNum(c.count), c.reference) << c.count;
    }
}

}  // namespace
