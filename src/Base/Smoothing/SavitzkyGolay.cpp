/*
 * Turns a window size and a polynomial order into filter weights and slides them over a series.
 * process() validates the record, then savgol() sets up the least-squares normal equations,
 * backsub() solves them, and calculate() applies the weights left in m_coefficients. That member
 * holds one set at a time, so a calculate() call has to follow the savgol() call it belongs to.
 * The derivative is taken from the smoothed series, so smoothing runs first even when only the
 * derivative series is wanted.
 */
#include "Base/Smoothing/SavitzkyGolay.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/ESpectroscopy/LUMatrix.h"
#include "Base/ESpectroscopy/Matrix.h"

#include <algorithm>
#include <cmath>

#define SAVGOL_FAILURE(message) BASE_ALGORITHM_FAILURE(SavitzkyGolayException, (message), (message))

namespace Base {

SavitzkyGolay::InputData::InputData()
    : past(5), future(5), derivativeOrder(1), polynomialOrder(2), smoothedData(nullptr), derivativeData(nullptr),
      smoothingCoefficients(nullptr), derivativeCoefficients(nullptr)
{
}

SavitzkyGolay::SavitzkyGolay(const InputData& input) : m_input(input)
{
}

SavitzkyGolay::~SavitzkyGolay() = default;

void SavitzkyGolay::process()
{
    const InputData& in = m_input;
    const bool seriesRequested = in.smoothedData != nullptr || in.derivativeData != nullptr;
    const bool derivativeRequested = in.derivativeData != nullptr || in.derivativeCoefficients != nullptr;
    // Sums in 64 bits, so that no count can wrap.
    const int64_t windowSpan = static_cast<int64_t>(in.past) + in.future;

    // The reflection in calculate() reads up to past or future points inward from an end point,
    // hence one value more than the span: past = future = 5 needs 11. A request for weights alone
    // uses no data and skips this.
    if (seriesRequested && static_cast<int64_t>(in.data.size()) < windowSpan + 1) {
        SAVGOL_FAILURE(L"Not enough input data given.");
    }
    if (in.past < 0 || in.future < 0) {
        SAVGOL_FAILURE(L"Past and Future parameter must be larger than 0.");
    }
    if (in.polynomialOrder < in.derivativeOrder) {
        SAVGOL_FAILURE(L"The polynomial order must be at least as high as the order of the derivative.");
    }
    // The window has windowSpan + 1 points and the polynomial has polynomialOrder + 1
    // coefficients, so at least one point is left over; with past = future = 2 the highest order
    // is 3.
    if (in.polynomialOrder >= windowSpan) {
        SAVGOL_FAILURE(L"The polynomial order must be smaller than the sum of future and past element count.");
    }
    // The derivative order selects an entry of the solved vector; a negative one would lie
    // before its start.
    if (derivativeRequested && in.derivativeOrder < 0) {
        SAVGOL_FAILURE(L"The order of the derivative must not be negative.");
    }

    if (seriesRequested) {
        savgol(in.past, in.future, 0, in.polynomialOrder);
        std::vector<double> smoothed = calculate(in.data);
        if (in.smoothingCoefficients != nullptr) {
            *in.smoothingCoefficients = m_coefficients;
        }
        if (derivativeRequested) {
            // This overwrites m_coefficients, so the smoothing weights have to be copied out
            // before it.
            savgol(in.past, in.future, in.derivativeOrder, in.polynomialOrder);
            if (in.derivativeData != nullptr) {
                *in.derivativeData = calculate(smoothed);
            }
            if (in.derivativeCoefficients != nullptr) {
                *in.derivativeCoefficients = m_coefficients;
            }
        }
        // Last, because it may be the vector that also receives another output.
        if (in.smoothedData != nullptr) {
            *in.smoothedData = std::move(smoothed);
        }
        return;
    }
    if (in.smoothingCoefficients != nullptr) {
        savgol(in.past, in.future, 0, in.polynomialOrder);
        *in.smoothingCoefficients = m_coefficients;
    }
    if (in.derivativeCoefficients != nullptr) {
        savgol(in.past, in.future, in.derivativeOrder, in.polynomialOrder);
        *in.derivativeCoefficients = m_coefficients;
    }
}

void SavitzkyGolay::savgol(int32_t past, int32_t future, int32_t derivativeOrder, int32_t polynomialOrder)
{
    const int m = polynomialOrder;
    // A negative order fails here, in the matrix's own shape check.
    Matrix normal(m + 1, m + 1);
    std::vector<double> b(static_cast<std::size_t>(m) + 1, 0.0);
    if (derivativeOrder < 0 || derivativeOrder > m) {
        SAVGOL_FAILURE(L"The polynomial order must be at least as high as the order of the derivative.");
    }

    // normal(i, j) is the sum of k^(i + j) over the window offsets k = -past ... future; all
    // entries with the same i + j share one power sum.
    for (int p = 0; p <= 2 * m; ++p) {
        // Offset 0 adds 1 for p = 0 and nothing for higher powers. With past = future = 2 the sums
        // for p = 0 to 4 are 5, 0, 10, 0 and 34.
        double sum = p == 0 ? 1.0 : 0.0;
        for (int k = 1; k <= future; ++k) {
            sum += std::pow(static_cast<double>(k), p);
        }
        for (int k = 1; k <= past; ++k) {
            sum += std::pow(-static_cast<double>(k), p);
        }
        // Here q is i - j, moving in steps of 2 so that both halves stay whole, and h stops it
        // before an index leaves 0 to m. For m = 2 and p = 3, h is 1 and the entries are (1, 2)
        // and (2, 1).
        const int h = std::min(p, 2 * m - p);
        for (int q = -h; q <= h; q += 2) {
            normal((p + q) / 2, (p - q) / 2) = sum;
        }
    }

    // Solving for a unit vector yields just the row of the inverse matrix that belongs to the
    // wanted polynomial coefficient.
    b[static_cast<std::size_t>(derivativeOrder)] = 1.0;
    const LUMatrix factors(normal);
    backsub(factors, b);

    // The weight of offset k is the fitted polynomial's d-th coefficient's response to a unit
    // value at k.
    const int64_t pointCount = static_cast<int64_t>(past) + future + 1;
    m_coefficients.assign(static_cast<std::size_t>(pointCount), 0.0);
    // For past = future = 2, order 2 and derivative 0, b is 17/35, 0, -1/7 and the weights become
    // -3/35, 12/35, 17/35, 12/35, -3/35.
    for (int k = -past; k <= future; ++k) {
        double weight = b[0];
        double power = 1.0;
        for (int j = 1; j <= m; ++j) {
            power = k * power;
            weight = weight + b[static_cast<std::size_t>(j)] * power;
        }
        m_coefficients[static_cast<std::size_t>(static_cast<int64_t>(k) + past)] = weight;
    }
}

// Solves in place: v enters as the right-hand side and leaves as the solution.
void SavitzkyGolay::backsub(const LUMatrix& factors, std::vector<double>& v) const
{
    const Matrix& a = factors.getFactors();
    const std::vector<int32_t>& pivots = factors.getPivots();
    const int n = a.rows();
    // The row exchange of step i comes just before its elimination. Since t * a(j, i) is added,
    // the multipliers below the diagonal must be stored with their sign reversed.
    for (int i = 0; i < n; ++i) {
        const int p = pivots[static_cast<std::size_t>(i)];
        const double t = v[static_cast<std::size_t>(p)];
        if (p != i) {
            v[static_cast<std::size_t>(p)] = v[static_cast<std::size_t>(i)];
            v[static_cast<std::size_t>(i)] = t;
        }
        for (int j = i + 1; j < n; ++j) {
            v[static_cast<std::size_t>(j)] = t * a(j, i) + v[static_cast<std::size_t>(j)];
        }
    }
    // Works by columns: once v[k] is final, its share is removed from the rows above. The diagonal
    // entries must not be zero.
    for (int k = n - 1; k >= 0; --k) {
        v[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)] / a(k, k);
        const double t = -v[static_cast<std::size_t>(k)];
        for (int j = 0; j < k; ++j) {
            v[static_cast<std::size_t>(j)] = t * a(j, k) + v[static_cast<std::size_t>(j)];
        }
    }
}

std::vector<double> SavitzkyGolay::calculate(std::vector<double> x) const
{
    const std::size_t n = x.size();
    const std::size_t past = static_cast<std::size_t>(m_input.past);
    const std::size_t future = static_cast<std::size_t>(m_input.future);
    // process() guarantees n > past + future, which every reflected index below relies on.
    std::vector<double> padded(n + past + future, 0.0);
    std::copy(x.begin(), x.end(), padded.begin() + static_cast<std::ptrdiff_t>(past));
    // Reflection through the end points continues a straight line exactly.
    for (std::size_t i = 0; i < past; ++i) {
        // With past = 2 and x starting 1, 2, 4, the padded series starts -2, 0, 1, 2, 4.
        padded[past - 1 - i] = x[0] + (x[0] - x[i + 1]);
    }
    for (std::size_t j = 0; j < future; ++j) {
        padded[n + past + j] = x[n - 1] + (x[n - 1] - x[n - 2 - j]);
    }
    std::vector<double> out(n, 0.0);
    const std::size_t width = past + future + 1;
    // The window of output k begins at padded[k], which is past places before x[k], so
    // m_coefficients[0] meets offset -past.
    for (std::size_t k = 0; k < n; ++k) {
        double sum = 0.0;
        for (std::size_t l = 0; l < width; ++l) {
            sum += padded[k + l] * m_coefficients[l];
        }
        out[k] = sum;
    }
    return out;
}

}  // namespace Base
