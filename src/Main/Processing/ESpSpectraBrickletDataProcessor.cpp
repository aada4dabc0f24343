#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"

#include <cmath>
#include <limits>

namespace Main {

ESpSpectraDataProcessor ESpSpectraBrickletDataProcessor::prepareDataProcessor()
{
    ESpSpectraDataProcessor dp(this, processedData);
    dp.readChannelParameters();
    startEnergy = dp.getStartEnergy();
    endEnergy = dp.getEndEnergy();
    excitationEnergy = dp.getExcitationEnergy();
    dwellTime = dp.getDwellTime();
    stepEnergy = dp.getStepEnergy();
    return dp;
}

void ESpSpectraBrickletDataProcessor::processData(const int32_t* values, int count)
{
    ESpSpectraDataProcessor dp = prepareDataProcessor();
    dp.checkSizes(getDataLimit(count));
    std::vector<double> counts(values, values + std::max(count, 0));
    dp.clearDisabledChannels(counts);
    if (processedData->isFullProcessing()) {
        dp.correctDeadTime(counts);
    }
    if (dp.getChannelCount() == 128) {
        dp.correctEventSize(counts);
    }
    std::vector<double> spectrum;
    if (!Base::Math::equal(dp.getStepEnergy(), 0.0, Base::Math::EPSILON_D) && !dp.correctAndMerge(counts, spectrum)) {
        BASE_TRACE(L"Main", Base::Error,
                   Base::String(L"Failed to do dispersion correction") + L" - line 56 in " + sourceFileName(__FILE__));
        BASE_ERRLOG(L"Main", Base::Error, L"Internal Error.");
        throw Base::Exception(L"Internal Error.");
    }
    const double start = std::numeric_limits<double>::max();
    double minimum = start;
    double maximum = -start;
    toPointList(spectrum, processedData->getPointList0(), minimum, maximum);
    const int32_t complete = dp.getCompletePointCount(counts);
    if (complete < dp.getPointCount()) {
        processedData->getMissingForwardPoints() = dp.getPointCount() - complete;
    }
    if (Base::Math::equal(minimum, start, Base::Math::EPSILON_D) ||
        Base::Math::equal(maximum, -start, Base::Math::EPSILON_D)) {
        minimum = 0.0;
        maximum = 0.0;
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    spectrumMinimum = dp.getMinimumCount();
    spectrumMaximum = dp.getMaximumCount();
}

double ESpSpectraBrickletDataProcessor::getRangeRoundedToStep() const
{
    if (stepEnergy == 0.0) {
        return 0.0;
    }
    const double steps = std::ceil(std::fabs(endEnergy - startEnergy) / stepEnergy);
    // The conversion to 32 bits saturates rather than overflowing for values from a file.
    if (!std::isfinite(steps)) {
        return 0.0;
    }
    const double clamped = std::max<double>(std::min<double>(steps, std::numeric_limits<int32_t>::max()),
                                            std::numeric_limits<int32_t>::min());
    return static_cast<int32_t>(clamped) * stepEnergy;
}

}  // namespace Main
