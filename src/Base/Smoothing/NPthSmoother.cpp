/*
 * Replaces a stretch of a curve with centred moving averages. process() validates the record,
 * copies the curve into a buffer lengthened at both ends, and lets smooth() average windows of
 * that buffer while the results go back into the caller's vector.
 */
#include "Base/Smoothing/NPthSmoother.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"

#define SMOOTHER_FAILURE(message) BASE_ALGORITHM_FAILURE(Exception, (message), (message))

namespace Base {

NPtnSmoother::NPtnSmoother(const InputData& input) : m_input(input)
{
}

NPtnSmoother::~NPtnSmoother() = default;

void NPtnSmoother::preProcess()
{
    const InputData& in = m_input;
    if (in.data == nullptr) {
        SMOOTHER_FAILURE(L"No input data container given.");
    }
    if (in.smoothPointCount < 3) {
        SMOOTHER_FAILURE(L"The number of data points to smooth must be equal or larger than 3.");
    }
    if (in.data->size() < in.smoothPointCount) {
        SMOOTHER_FAILURE(L"We need at least the same number of data points as the number of points to smooth.");
    }
    // An odd count gives a centre with equal sides: 5 gives h = 2 and 2 + 1 + 2 points. A count of
    // 4 would also sum 5 points but divide by 4.
    if ((in.smoothPointCount - 1) % 2 != 0) {
        SMOOTHER_FAILURE(L"The number of smooth points must be one of 2*n+1 with n = 1, 2, ..., nData (nData: number "
                         L"of data points - 1).");
    }
    if (in.startIndex >= in.endIndex) {
        SMOOTHER_FAILURE(L"The end index until where we want to smooth is invalid.");
    }
    if (in.endIndex >= in.data->size()) {
        SMOOTHER_FAILURE(L"The end index until where we want to smooth is invalid.");
    }
}

bool NPtnSmoother::process()
{
    preProcess();
    std::vector<double>& data = *m_input.data;
    const std::size_t n = data.size();
    const std::size_t h = m_input.smoothPointCount / 2;
    // The mirror repeats the edge value: e[h - 1] = e[h] = data[0].
    std::vector<double> extended;
    extended.reserve(n + 2 * h);
    // With h = 2 the curve 1, 2, 3, 4, 5 becomes 2, 1, 1, 2, 3, 4, 5, 5, 4.
    for (std::size_t k = h; k > 0; --k) {
        extended.push_back(data[k - 1]);
    }
    extended.insert(extended.end(), data.begin(), data.end());
    for (std::size_t k = 0; k < h; ++k) {
        extended.push_back(data[n - 1 - k]);
    }
    // Windows are read from the copy, so values already replaced in data do not enter later
    // averages. Point i of the curve sits at i + h there.
    for (std::size_t i = m_input.startIndex; i <= m_input.endIndex; ++i) {
        data[i] = smooth(extended, i + h);
    }
    return true;
}

double NPtnSmoother::smooth(const std::vector<double>& values, std::size_t index) const
{
    const std::size_t h = m_input.smoothPointCount / 2;
    if (index < h || index + h >= values.size()) {
        const String text = locatedMessage(L"The smooth index is invalid.", __LINE__, getSourceFileName(__FILE__));
        BASE_ERRLOG(getPackageName(), Error, text);
        throw Exception(text);
    }
    double sum = values[index];
    for (std::size_t k = 1; k <= h; ++k) {
        sum += values[index - k];
        sum += values[index + k];
    }
    return sum / m_input.smoothPointCount;
}

}  // namespace Base
