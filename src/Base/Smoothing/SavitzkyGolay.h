#ifndef BASE_UTILITIES_SAVITZKYGOLAY_H
#define BASE_UTILITIES_SAVITZKYGOLAY_H

#include "Base/Smoothing/SmoothingExceptions.h"

#include <cstdint>
#include <vector>

namespace Base {

class LUMatrix;

// Savitzky-Golay smoothing and differentiation of equally spaced values: every output value
// is a weighted sum over a window of `past` points before and `future` points after it, the
// weights being those of a least-squares polynomial fitted to the window. Near the ends the
// window is filled with values reflected through the end point.
class SavitzkyGolay {
public:
    struct InputData {
        InputData();

        int32_t past;
        int32_t future;
        int32_t derivativeOrder;
        int32_t polynomialOrder;
        std::vector<double> data;
        // Outputs, each replaced whole when set; any of them may be the vector `data` was
        // copied from.
        std::vector<double>* smoothedData;
        std::vector<double>* derivativeData;
        std::vector<double>* smoothingCoefficients;  // weights from offset -past to +future
        std::vector<double>* derivativeCoefficients;
    };

    // The filter keeps a reference to the record, which must outlive it: a temporary record
    // does not compile.
    explicit SavitzkyGolay(const InputData& input);
    explicit SavitzkyGolay(const InputData&& input) = delete;
    SavitzkyGolay(const SavitzkyGolay&) = default;
    SavitzkyGolay& operator=(const SavitzkyGolay&) = delete;
    virtual ~SavitzkyGolay();

    // Writes every requested output. The derivative weights are applied to the smoothed
    // series and give the derivative per sample step divided by the derivative order's
    // factorial. Throws SavitzkyGolayException when the record cannot be filtered.
    void process();

private:
    void savgol(int32_t past, int32_t future, int32_t derivativeOrder, int32_t polynomialOrder);
    void backsub(const LUMatrix& factors, std::vector<double>& v) const;
    std::vector<double> calculate(std::vector<double> x) const;

    const InputData& m_input;
    std::vector<double> m_coefficients;
};

}  // namespace Base

#endif
