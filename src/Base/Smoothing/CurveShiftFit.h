#ifndef BASE_UTILITIES_CURVESHIFTFIT_H
#define BASE_UTILITIES_CURVESHIFTFIT_H

#include "Base/Smoothing/SpectralNumerics.h"

#include <vector>

namespace Base {

// The curves and settings of one shift search, and its results.
struct ShiftFitData {
    SampledCurve* reference = nullptr;
    SampledCurve* channel = nullptr;
    double startFactor = 0.0;
    int shiftCount = 0;
    double scale = 0.0;
    int smoothPast = 0;
    int smoothFuture = 0;
    int smoothOrder = 0;
    std::vector<double>* meritCurve = nullptr;  // receives the merit of every trial shift
    // When set (holding shiftCount elements), both curves are smoothed first; never written.
    std::vector<double>* smoothingRequest = nullptr;
    double shift = 0.0;  // in units of scale
    double bestMerit = 0.0;
    double worstMerit = 0.0;
};

// Searches the shift of a channel curve against a reference curve that maximises the merit,
// the inverse of the integrated squared difference of the two area-normalised curves.
class CurveShiftFit {
public:
    explicit CurveShiftFit(ShiftFitData* data);

    bool isValid() const;
    // False, with the results untouched, when the data are refused. The trial shifts are
    // centred on a per-channel estimate when the detector has 128 channels.
    bool run(int channelCount, int channelIndex);
    double merit(double shift) const;

private:
    void smoothCurve(SampledCurve& curve) const;

    ShiftFitData* m_data;
    const int m_minSampleCount;
    const double m_minStartFactor;
    const double m_maxStartFactor;
    const int m_minShiftCount;
    const int m_maxShiftCount;
    const double m_minScale;
    const double m_maxScale;
    const int m_shiftCount128;
    const int m_shiftCountOther;
    const double m_shiftStep;
};

}  // namespace Base

#endif
