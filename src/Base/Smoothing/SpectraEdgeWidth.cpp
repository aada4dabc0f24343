/*
 * Finds where a spectrum crosses two levels and reports the energy distance between the crossings.
 * processDirect() checks the record, turns percentages into levels and reference energies into
 * indices, lets find() locate a pair of neighbouring points around each level, and interpolates
 * the energy inside each pair. A bad record throws, whereas a level that is not crossed only makes
 * the result false.
 */
#include "Base/Smoothing/SpectraEdgeWidth.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/ESpectroscopy/Rounding.h"
#include "Base/Numeric/Math.h"
#include "Base/Smoothing/SpectralNumerics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Base {

namespace {

const double EPS = Math::EPSILON_D;

// These failures carry no text of their own: only where they happened.
[[noreturn]] void raiseEdgeFailure(int line)
{
    const String text = locatedMessage(String(), line, getSourceFileName(__FILE__));
    BASE_ERRLOG(getPackageName(), Error, text);
    throw Exception(text);
}

}  // namespace

// A macro, so that __LINE__ names the failed check and not a line inside raiseEdgeFailure().
#define EDGE_FAILURE() raiseEdgeFailure(__LINE__)

SpectraEdgeWidth::SpectraEdgeWidth(const InputData& input) : m_input(input)
{
}

SpectraEdgeWidth::~SpectraEdgeWidth() = default;

void SpectraEdgeWidth::preProcess()
{
    if (Math::equal(m_input.firstEnergy, m_input.secondEnergy, EPS)) {
        EDGE_FAILURE();
    }
    if (m_input.data.empty()) {
        EDGE_FAILURE();
    }
    if (m_input.width == nullptr) {
        EDGE_FAILURE();
    }
    // Energies become indices by dividing by the step.
    if (m_input.energyStep == 0.0) {
        EDGE_FAILURE();
    }
}

bool SpectraEdgeWidth::process()
{
    // Other methods return before preProcess() runs, so their record is not checked.
    if (m_input.method == 0) {
        return processDirect();
    }
    return false;
}

bool SpectraEdgeWidth::processDirect()
{
    preProcess();
    const std::vector<double>& v = m_input.data;
    // Percentages count up from the lower level, whichever of the two it is: levels 100 and 20
    // with 10 and 90 percent give 28 and 92.
    const double low = std::min(m_input.firstLevel, m_input.secondLevel);
    const double high = std::max(m_input.firstLevel, m_input.secondLevel);
    const double step = high - low;
    const double level1 = low + m_input.firstPercent * step / 100.0;
    const double level2 = low + m_input.secondPercent * step / 100.0;
    const int i1 = dataIndex(m_input.firstEnergy);
    const int i2 = dataIndex(m_input.secondEnergy);
    const int k1 = find(level1, i1, i2);
    const int k2 = find(level2, i1, i2);
    if (k1 == -1 || k2 == -1) {
        return false;
    }
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    double e1 = 0.0;
    double e2 = 0.0;
    // Spectrum values act as x and energies as y, so the result is the energy at which the level
    // is reached. Reading k + 1 is within bounds because find() returns only indices that have a
    // right neighbour.
    if (!linearEquationInterpolation(at(k1), dataEnergy(k1), at(k1 + 1), dataEnergy(k1 + 1), level1, e1) ||
        !linearEquationInterpolation(at(k2), dataEnergy(k2), at(k2 + 1), dataEnergy(k2 + 1), level2, e2)) {
        return false;
    }
    *m_input.width = std::fabs(e1 - e2);
    return true;
}

int SpectraEdgeWidth::dataIndex(double energy) const
{
    return energyToIndex(energy, m_input.startEnergy, m_input.energyStep);
}

double SpectraEdgeWidth::dataEnergy(int index) const
{
    return index * m_input.energyStep + m_input.startEnergy;
}

// Returns the lower index of the first matching pair, or -1. Pairs lie wholly between the two
// indices: 3 and 6 allow 3-4, 4-5 and 5-6, while equal indices allow none.
int SpectraEdgeWidth::find(double level, int first, int second) const
{
    const std::vector<double>& v = m_input.data;
    const auto count = static_cast<int64_t>(v.size());
    // The second index may not be the last data point (its pair would lie beyond), the first may.
    if (first < 0 || first > count - 1) {
        EDGE_FAILURE();
    }
    if (second < 0 || second > count - 2) {
        EDGE_FAILURE();
    }
    if (second < first) {
        std::swap(first, second);
    }
    for (int i = first; i < second; ++i) {
        const double a = v[static_cast<std::size_t>(i)];
        const double b = v[static_cast<std::size_t>(i) + 1];
        // Rising and falling pairs both count, as does a pair with one end on the level.
        if ((Math::lessEqual(a, level, EPS) && Math::lessEqual(level, b, EPS)) ||
            (Math::greaterEqual(a, level, EPS) && Math::greaterEqual(level, b, EPS))) {
            return i;
        }
    }
    return -1;
}

bool SpectraEdgeWidth::linearEquationInterpolation(double x1, double y1, double x2, double y2, double x,
                                                   double& value) const
{
    return interpolateLinearBySlope(x1, y1, x2, y2, x, value);
}

}  // namespace Base
