/*
 * Computes the figures of one peak within a selected energy range and writes them into the peak
 * record. process() checks the record, turns the range into indices, and finds the sum, the
 * maximum and the height above a straight background line between the range ends. findLowerIdx()
 * then locates the point pairs around half height, between which the crossing energies and the
 * width are interpolated. Area and centroid come from trapezium sums with their own background,
 * whose end heights are npointMean() averages. A range given from right to left is accepted
 * throughout.
 */
#include "Base/Smoothing/SpectraPeakInfo.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/ESpectroscopy/Rounding.h"
#include "Base/Numeric/Math.h"
#include "Base/Smoothing/SpectralNumerics.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#define PEAK_FAILURE(message) BASE_ALGORITHM_FAILURE(Exception, (message), (message))
// The first text names the check that failed; the second is the same for all internal failures.
#define PEAK_INTERNAL_FAILURE(check)                                                                                   \
    BASE_ALGORITHM_FAILURE(Exception, (check), L"Internal error during peak info computation.")

namespace Base {

namespace {

const double PEAK_EPS = Math::EPSILON_D;

// The pair (a, b) crosses the level when the level lies between them, tolerantly.
bool crosses(double a, double b, double level)
{
    // A pair with one end on the level counts, and so does a flat pair lying at the level.
    return (Math::lessEqual(a, level, PEAK_EPS) && Math::lessEqual(level, b, PEAK_EPS)) ||
        (Math::greaterEqual(a, level, PEAK_EPS) && Math::greaterEqual(level, b, PEAK_EPS));
}

}  // namespace

SpectraPeakInfo::SpectraPeakInfo(PeakInfo& info) : m_info(info)
{
}

SpectraPeakInfo::~SpectraPeakInfo() = default;

// Assigns nothing: the object on the left keeps working on the record it already has.
SpectraPeakInfo& SpectraPeakInfo::operator=(const SpectraPeakInfo&)
{
    return *this;
}

void SpectraPeakInfo::preProcess()
{
    const PeakInfo& in = m_info;
    if (Math::equal(in.startEnergy, in.endEnergy, PEAK_EPS)) {
        BASE_ALGORITHM_FAILURE(Exception, L"peak info start and end energy is the same.",
                               L"The start and end energy is the same.");
    }
    if (in.data == nullptr) {
        PEAK_FAILURE(L"No data has been provided.");
    }
    if (in.data->size() < 3) {
        PEAK_FAILURE(L"At lest three data points are necessary for the calculation.");
    }
    if (Math::equal(in.leftRangeEnergy, in.rightRangeEnergy, PEAK_EPS)) {
        PEAK_FAILURE(L"The selection range width is zero.");
    }
    // Energies become indices by dividing by the step.
    if (in.energyStep == 0.0) {
        PEAK_FAILURE(L"The energy step must not be zero.");
    }
}

void SpectraPeakInfo::process()
{
    // Has to come first, since the lines below dereference r.data and divide by the energy step.
    preProcess();
    PeakInfo& r = m_info;
    const std::vector<double>& v = *r.data;
    const auto count = static_cast<int64_t>(v.size());

    const int left = dataIndex(r.leftRangeEnergy);
    const int right = dataIndex(r.rightRangeEnergy);
    // Two different range energies can still fall on the same index, so the energy comparison in
    // preProcess() does not cover this.
    if (left == right) {
        PEAK_FAILURE(L"The left and right energy indices are the same.");
    }
    if (left < 0 || left >= count) {
        PEAK_FAILURE(L"The index for left range energy is out of range.");
    }
    if (right < 0 || right >= count) {
        PEAK_FAILURE(L"The index for right range energy is out of range.");
    }
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };

    // Results go straight into the record, so those already written stay there if a later step
    // throws.
    r.leftEnergy = energyAtIdx(left);
    r.leftValue = at(left);
    r.rightEnergy = energyAtIdx(right);
    r.rightValue = at(right);

    double sum = 0.0;
    // The walk includes left and leaves out right in either direction: 2 to 5 adds points 2, 3 and
    // 4, and 5 to 2 adds 5, 4 and 3.
    const int direction = left < right ? 1 : -1;
    for (int i = left; i != right; i += direction) {
        sum += at(i);
    }
    r.sum = sum;

    const int top = maxValueIndex(left, right);
    r.maxEnergy = energyAtIdx(top);
    r.maxValue = at(top);

    double background = 0.0;
    // The line is taken over indices instead of energies. With 10 at index 0 and 20 at index 10, a
    // maximum of 114 at index 4 has background 14, height 100 and half level 64.
    linearEquationInterpolation(left, at(left), right, at(right), top, background);
    r.peakHeight = at(top) - background;
    const double half = (at(top) + background) / 2.0;

    // The success flags are not needed: a flat pair leaves the crossing at 0.
    const int j1 = findLowerIdx(half, left, top);
    linearEquationInterpolation(at(j1), energyAtIdx(j1), at(j1 + 1), energyAtIdx(j1 + 1), half, r.halfMaxLeftEnergy);
    const int j2 = findLowerIdx(half, top, right);
    linearEquationInterpolation(at(j2), energyAtIdx(j2), at(j2 + 1), energyAtIdx(j2 + 1), half, r.halfMaxRightEnergy);

    r.area = trapezoidalPeakArea(left, right);
    r.centroid = trapezoidalPeakCentroidX(left, right);
    r.fwhm = std::fabs(r.halfMaxRightEnergy - r.halfMaxLeftEnergy);
}

int SpectraPeakInfo::dataIndex(double energy) const
{
    return energyToIndex(energy, m_info.startEnergy, m_info.energyStep);
}

double SpectraPeakInfo::energyFromIdx(int index) const
{
    return index * m_info.energyStep + m_info.startEnergy;
}

double SpectraPeakInfo::energyAtIdx(int index) const
{
    return energyFromIdx(index);
}

int SpectraPeakInfo::maxValueIndex(int first, int second) const
{
    if (first == second) {
        PEAK_INTERNAL_FAILURE(L"Invalid Indices: The two indices have the same values.");
    }
    // A selection given right to left (a negative step) is searched the same way, the
    // larger index excluded.
    if (second < first) {
        std::swap(first, second);
    }
    const std::vector<double>& v = *m_info.data;
    int best = first;
    for (int i = first + 1; i < second; ++i) {
        // The strict comparison keeps the lowest index among equal maxima.
        if (v[static_cast<std::size_t>(i)] > v[static_cast<std::size_t>(best)]) {
            best = i;
        }
    }
    return best;
}

int SpectraPeakInfo::findLowerIdx(double level, int first, int second) const
{
    const std::vector<double>& v = *m_info.data;
    const auto count = static_cast<int64_t>(v.size());
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    if (first != second) {
        if (second < first) {
            std::swap(first, second);
        }
        // The pair that starts at second is tested too, so the result may reach one point past the
        // range; j + 1 < count keeps that pair inside the data.
        for (int j = first; j <= second && j + 1 < count; ++j) {
            if (crosses(at(j), at(j + 1), level)) {
                return j;
            }
        }
        // Last resort: the pair that ends at first, one point before the range.
        if (first >= 1 && crosses(at(first - 1), at(first), level)) {
            return first - 1;
        }
    } else if (first >= 0 && first + 1 < count) {
        // Reached when the maximum is the range end itself. The pair starting there is returned
        // without testing the level.
        return first;
    }
    // The callers read the pair at the returned index, which must lie inside the data.
    PEAK_INTERNAL_FAILURE(L"Find lower index algorithm is not working correctly.");
}

bool SpectraPeakInfo::linearEquationInterpolation(double x1, double y1, double x2, double y2, double x,
                                                  double& value) const
{
    return interpolateLinearBySlope(x1, y1, x2, y2, x, value);
}

// Averages the points around centre that exist, dividing by the number used: centre 0 with 5
// points takes indices 0, 1 and 2 and divides by 3. An even count reaches one point further down
// than up, so 4 points around 10 are 8 to 11.
double SpectraPeakInfo::npointMean(int centre, int pointCount) const
{
    const std::vector<double>& v = *m_info.data;
    const auto count = static_cast<int64_t>(v.size());
    if (centre < 0) {
        PEAK_INTERNAL_FAILURE(L"Invalid index: The index must be positive.");
    }
    if (centre >= count) {
        PEAK_INTERNAL_FAILURE(L"Invalid index: The index must point to an existing data object.");
    }
    if (pointCount <= 0) {
        PEAK_INTERNAL_FAILURE(L"The number of points we want to calculate the mean of must be greater than 0.");
    }
    const int64_t first = static_cast<int64_t>(centre) - pointCount / 2;
    double sum = 0.0;
    int used = 0;
    for (int64_t i = first; i < first + pointCount; ++i) {
        if (i >= 0 && i < count) {
            sum += v[static_cast<std::size_t>(i)];
            ++used;
        }
    }
    return used == 0 ? 0.0 : sum / used;
}

double SpectraPeakInfo::trapezoidalPeakArea(int first, int second) const
{
    const std::vector<double>& v = *m_info.data;
    const auto count = static_cast<int64_t>(v.size());
    if (first == second) {
        PEAK_INTERNAL_FAILURE(L"Invalid Indices: The two indices have the same values.");
    }
    if (first < 0 || first >= count) {
        PEAK_INTERNAL_FAILURE(L"Invalid Indices");
    }
    if (second < 0 || second >= count) {
        PEAK_INTERNAL_FAILURE(L"Invalid Indices");
    }
    if (second < first) {
        std::swap(first, second);
    }
    const double yLeft = npointMean(first, 5);
    const double yRight = npointMean(second, 5);
    const double h = std::fabs(m_info.energyStep);
    // The two end heights get half weight and the points between them full weight. With both means
    // 2, h = 0.5 and 5, 9, 5 between, gross is 10.5, background 4 and the area 6.5.
    double gross = (yLeft + yRight) * h / 2.0;
    for (int i = first + 1; i < second; ++i) {
        gross += h * v[static_cast<std::size_t>(i)];
    }
    const double background = (second - first) * h * (yLeft + yRight) / 2.0;
    return gross - background;
}

double SpectraPeakInfo::trapezoidalPeakCentroidX(int first, int second) const
{
    const std::vector<double>& v = *m_info.data;
    const auto count = static_cast<int64_t>(v.size());
    if (first < 0 || first >= count) {
        PEAK_INTERNAL_FAILURE(L"Invalid index: The index 1 is either to small or to large.");
    }
    if (second < 0 || second >= count) {
        PEAK_INTERNAL_FAILURE(L"Invalid index: The index 2 is either to small or to large.");
    }
    if (first == second) {
        PEAK_INTERNAL_FAILURE(L"Invalid Indices: Index 1 and 2 is the same.");
    }
    if (second < first) {
        std::swap(first, second);
    }
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    // Keeps its sign, unlike in trapezoidalPeakArea(): with a negative step the energies fall as
    // the index rises, and the centroid offsets must follow them.
    const double h = m_info.energyStep;
    const double yLeft = npointMean(first, 5);
    const double yRight = npointMean(second, 5);
    // The end strips take the 5-point means as their outer heights, like the area does.
    double moment = trapeziumMoment(energyAtIdx(first), h, yLeft, at(first + 1));
    for (int i = first + 1; i <= second - 2; ++i) {
        moment += trapeziumMoment(energyAtIdx(i), h, at(i), at(i + 1));
    }
    moment += trapeziumMoment(energyAtIdx(second - 1), h, at(second - 1), yRight);
    // Removes the moment of the whole background trapezium, matching the background that the area
    // below has already lost.
    moment -= trapeziumMoment(energyAtIdx(first), energyAtIdx(second) - energyAtIdx(first), yLeft, yRight);
    const double area = trapezoidalPeakArea(first, second);
    // A vanishing area cannot be a divisor. This also covers neighbouring indices, where gross and
    // background are the same trapezium and the area is 0.
    if (Math::equal(area, 0.0, PEAK_EPS)) {
        return energyAtIdx(first);
    }
    return moment / area;
}

double SpectraPeakInfo::trapeziumArea(double y1, double y2, double width) const
{
    return std::fabs((y1 + y2) * width / 2.0);
}

// Gives the distance of the centroid from the y1 side: heights 0 and 6 over width 3 give 2. A
// negative width gives a negative distance. Heights that cancel would make the divisor zero, so
// the middle is returned for them.
double SpectraPeakInfo::trapeziumCentroidX(double y1, double y2, double width) const
{
    if (Math::equal(y1 + y2, 0.0, PEAK_EPS)) {
        return width * 0.5;
    }
    return (2.0 * y2 + y1) * width / ((y1 + y2) * 3.0);
}

// First moment about energy 0, with x0 at the y1 side: x0 = 10, width 3 and heights 0 and 6 give
// centroid 12, area 9 and moment 108.
double SpectraPeakInfo::trapeziumMoment(double x0, double width, double y1, double y2) const
{
    return (x0 + trapeziumCentroidX(y1, y2, width)) * trapeziumArea(y1, y2, std::fabs(width));
}

}  // namespace Base
