/*
 * Tries a row of evenly spaced shifts and keeps the one with the highest merit. run() first fixes
 * the number of trials, has isValid() check the record, smooths both curves if asked, and then
 * calls merit() once per trial. Trial shifts are held in units of the scale and multiplied by it
 * just before merit() uses them as distances along the axis.
 */
#include "Base/Smoothing/CurveShiftFit.h"

#include "Base/Numeric/Math.h"
#include "Base/Smoothing/SavitzkyGolay.h"

#include <algorithm>
#include <limits>

namespace Base {

CurveShiftFit::CurveShiftFit(ShiftFitData* data)
    : m_data(data), m_minSampleCount(3), m_minStartFactor(0.01), m_maxStartFactor(1.0), m_minShiftCount(100),
      m_maxShiftCount(10000), m_minScale(0.01), m_maxScale(10000.0), m_shiftCount128(100), m_shiftCountOther(1000),
      m_shiftStep(0.0002)
{
}

bool CurveShiftFit::isValid() const
{
    const ShiftFitData& d = *m_data;
    const auto minSamples = static_cast<std::size_t>(m_minSampleCount);
    // A negative count becomes 0 before the conversion, which would otherwise wrap to a huge size.
    const auto shiftCount = static_cast<std::size_t>(std::max(d.shiftCount, 0));
    // The sample test is strict: with a minimum of 3, a curve needs at least 4 values. The ranges
    // include both limits, and a NaN factor or scale fails them.
    return d.reference != nullptr && d.channel != nullptr && d.reference->values.size() > minSamples &&
        d.channel->values.size() > minSamples && m_minStartFactor <= d.startFactor &&
        d.startFactor <= m_maxStartFactor && m_minShiftCount <= d.shiftCount && d.shiftCount <= m_maxShiftCount &&
        m_minScale <= d.scale && d.scale <= m_maxScale &&
        (d.meritCurve == nullptr || d.meritCurve->size() == shiftCount) &&
        (d.smoothingRequest == nullptr || d.smoothingRequest->size() == shiftCount);
}

bool CurveShiftFit::run(int channelCount, int channelIndex)
{
    ShiftFitData& d = *m_data;
    // Replaces the count in the caller's record, and must come before isValid(), which compares
    // the sizes of the optional vectors with it.
    d.shiftCount = channelCount == 128 ? m_shiftCount128 : m_shiftCountOther;
    if (!isValid()) {
        return false;
    }
    if (d.smoothingRequest != nullptr) {
        smoothCurve(*d.reference);
        smoothCurve(*d.channel);
    }
    // On the 128-channel detector the displacement grows linearly across the channels; the
    // search is centred on that estimate.
    const double base = channelCount == 128 ? (channelIndex - 63.0) * -0.001129 : 0.0;
    // With 100 trials, half is 50 and the index offsets run from -50 to 49, so the search covers
    // base - 0.01 to base + 0.0098. Channel 0 of 128 has base 0.071127, channel 63 has 0.
    const int half = d.shiftCount / 2;
    std::vector<double> merits(static_cast<std::size_t>(d.shiftCount));
    for (int i = 0; i < d.shiftCount; ++i) {
        const double trial = (i - half) * m_shiftStep + base;
        merits[static_cast<std::size_t>(i)] = merit(trial * d.scale);
    }
    // Among equal merits the first one wins, which is the smallest trial shift.
    const auto best = std::max_element(merits.begin(), merits.end());
    d.worstMerit = *std::min_element(merits.begin(), merits.end());
    d.bestMerit = *best;
    d.shift = (static_cast<int>(best - merits.begin()) - half) * m_shiftStep + base;
    if (d.meritCurve != nullptr) {
        *d.meritCurve = merits;
    }
    return true;
}

double CurveShiftFit::merit(double shift) const
{
    const SampledCurve& a = *m_data->reference;
    const SampledCurve& b = *m_data->channel;
    // The comparison is limited to the overlap, in reference coordinates. Two curves from 0 to 10
    // with a shift of 2 overlap from 2 to 10, where the channel is read from 0 to 8.
    const double lower = std::max(a.start, b.start + shift);
    const double upper = std::min(a.end, b.end + shift);
    const double areaA = a.integrate(lower, upper);
    const double areaB = b.integrate(lower - shift, upper - shift);
    // An area that counts as zero cannot serve as a divisor, so the trial gets merit 0.
    if (isAlmostEqual(areaA, 0.0, 10) || isAlmostEqual(areaB, 0.0, 10)) {
        return 0.0;
    }
    const std::size_t n = a.values.size();
    const double h = (upper - lower) / static_cast<double>(n);
    const bool skipA = Math::equal(0.0, areaA, Math::EPSILON_D);
    const bool skipB = Math::equal(0.0, areaB, Math::EPSILON_D);
    std::vector<double> squares(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = lower + static_cast<double>(i) * h;
        const double va = skipA ? 0.0 : a.valueAt(x) / areaA;
        const double vb = skipB ? 0.0 : b.valueAt(x - shift) / areaB;
        squares[i] = (va - vb) * (va - vb);
    }
    const double difference = SampledCurve(std::move(squares), lower, upper, h).integrate(lower, upper);
    // Curves that coincide exactly are the best match there can be; the largest double
    // stands for the unbounded merit and keeps later arithmetic finite.
    if (difference == 0.0) {
        return std::numeric_limits<double>::max();
    }
    return 1.0 / difference;
}

void CurveShiftFit::smoothCurve(SampledCurve& curve) const
{
    SavitzkyGolay::InputData request;
    request.past = m_data->smoothPast;
    request.future = m_data->smoothFuture;
    request.derivativeOrder = 1;
    request.polynomialOrder = m_data->smoothOrder;
    request.data = curve.values;
    // The result overwrites the caller's curve, so a second run on the same record would smooth it
    // again. The derivative order is 1 here, unlike the 0 in MCDCalibratorImpl::smoothChannel().
    request.smoothedData = &curve.values;
    SavitzkyGolay(request).process();
}

}  // namespace Base
