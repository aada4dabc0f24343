#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"

#include "Main/Processing/LoadedBricklet.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <limits>

namespace Main {

ESpAveragingSpectraBrickletDataProcessor::ESpAveragingSpectraBrickletDataProcessor(ProcessedBrickletData* data)
    : ESpSpectraBrickletDataProcessor(data)
{
}

ESpAveragingSpectraBrickletDataProcessor::~ESpAveragingSpectraBrickletDataProcessor() = default;

ESpSpectraDataProcessor& ESpAveragingSpectraBrickletDataProcessor::getChannelParameters()
{
    if (channelParameters == nullptr || channelParametersOf != brickletDescriptor) {
        channelParameters.reset();
        auto read = std::make_unique<ESpSpectraDataProcessor>(this, processedData);
        read->readChannelParameters();
        channelParameters = std::move(read);
        channelParametersOf = brickletDescriptor;
    }
    return *channelParameters;
}

bool ESpAveragingSpectraBrickletDataProcessor::readSpectrum(ESpSpectraDataProcessor& dp,
                                                            Store::BrickletDescriptor* bricklet, bool batch, int line,
                                                            std::vector<double>& spectrum, int& valueCount)
{
    const int64_t expected = dp.getExpectedValueCount();
    std::vector<double> counts;
    {
        const LoadedBricklet loaded(bricklet);
        valueCount = loaded.getCount();
        if (batch && valueCount < expected) {
            return false;
        }
        // Sizes from the file are checked against the data before the correction allocates.
        dp.checkSizes(getDataLimit(valueCount));
        // Values beyond the own scan's layout take no part.
        const int64_t used = std::min<int64_t>(valueCount, expected);
        counts.assign(loaded.getValues(), loaded.getValues() + used);
    }
    if (batch) {
        dp.clearDisabledChannels(counts);
    }
    dp.correctDeadTime(counts);
    if (dp.getChannelCount() == 128) {
        dp.correctEventSize(counts);
    }
    spectrum.clear();
    if (!Base::Math::equal(dp.getStepEnergy(), 0.0, Base::Math::EPSILON_D) && !dp.correctAndMerge(counts, spectrum)) {
        BASE_TRACE(L"Main", Base::Error,
                   Base::String(L"Failed to do dispersion correction") + L" - line " +
                       Base::String(std::to_wstring(line)) + L" in " + sourceFileName(__FILE__));
        BASE_ERRLOG(L"Main", Base::Error, L"Internal Error.");
        throw Base::Exception(L"Internal Error.");
    }
    return true;
}

void ESpAveragingSpectraBrickletDataProcessor::processData(const int32_t*, int)
{
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    if (list.isEmpty()) {
        list.append(brickletDescriptor);
    }
    // Read anew for every sum.
    channelParameters.reset();
    ESpSpectraDataProcessor& dp = getChannelParameters();
    // Exactly the complete bricklets are summed, wherever they stand in the list.
    int32_t summed = 0;
    std::vector<double> sum;
    for (Store::BrickletDescriptor* bricklet : list) {
        if (bricklet == nullptr) {
            continue;
        }
        std::vector<double> spectrum;
        int valueCount = 0;
        if (!readSpectrum(dp, bricklet, true, 85, spectrum, valueCount)) {
            continue;
        }
        sum.resize(spectrum.size(), 0.0);
        for (size_t k = 0; k < spectrum.size(); ++k) {
            sum[k] += spectrum[k];
        }
        ++summed;
    }
    const double start = std::numeric_limits<double>::max();
    double minimum = start;
    double maximum = -start;
    toPointList(sum, processedData->getPointList0(), minimum, maximum);
    spectrumMinimum = -maximum;
    spectrumMaximum = -minimum;
    if (Base::Math::equal(minimum, start, Base::Math::EPSILON_D) ||
        Base::Math::equal(maximum, -start, Base::Math::EPSILON_D)) {
        minimum = 0.0;
        maximum = 0.0;
        spectrumMinimum = 0.0;
        spectrumMaximum = 0.0;
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    processedData->setVariant(summed);
}

void ESpAveragingSpectraBrickletDataProcessor::addSpectrum(Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr) {
        return;
    }
    ESpSpectraDataProcessor& dp = getChannelParameters();
    std::vector<double> spectrum;
    int valueCount = 0;
    readSpectrum(dp, bricklet, false, 137, spectrum, valueCount);
    spectrumMinimum = dp.getMinimumCount();
    spectrumMaximum = dp.getMaximumCount();
    QVector<QPointF>& points = processedData->getPointList0();
    const size_t both =
        std::min({static_cast<size_t>(points.size()), spectrum.size(), static_cast<size_t>(std::max(valueCount, 0))});
    // The combination is a sum: the new spectrum adds to it.
    for (size_t i = 0; i < both; ++i) {
        QPointF& point = points[static_cast<int>(i)];
        point.setY(point.y() - spectrum[i]);
    }
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    for (const QPointF& point : points) {
        minimum = std::min(minimum, point.y());
        maximum = std::max(maximum, point.y());
    }
    if (points.isEmpty()) {
        minimum = 0.0;
        maximum = 0.0;
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    processedData->setVariant(processedData->getVariant() + 1);
}

void ESpContinuousSnapshotBrickletDataProcessor::stackSnapshots(Store::BrickletDescriptor* bricklet)
{
    {
        const LoadedBricklet loaded(bricklet);
        processSnapshots(loaded.getValues(), loaded.getCount());
    }
    const std::vector<unsigned char>& image = processedData->getImageData0();
    std::vector<unsigned char>& stack = processedData->getImageData1();
    stack.insert(stack.end(), image.begin(), image.end());
}

void ESpContinuousSnapshotBrickletDataProcessor::processData(const int32_t*, int)
{
    QVector<Store::BrickletDescriptor*> list = processedData->getBricklets();
    if (list.isEmpty()) {
        list.append(brickletDescriptor);
    }
    // One run holds one combination.
    spectra.clear();
    processedData->getImageData1().clear();
    for (int i = list.size(); i-- > 0;) {
        if (list[i] != nullptr) {
            stackSnapshots(list[i]);
        }
    }
    if (!spectra.empty()) {
        const size_t width = static_cast<size_t>(std::max(processedData->getWidth(), 0));
        const double m = static_cast<double>(spectra.size());
        std::vector<double> mean(width, 0.0);
        for (const std::vector<double>& spectrum : spectra) {
            for (size_t k = 0; k < width && k < spectrum.size(); ++k) {
                mean[k] += spectrum[k] / m;
            }
        }
        const int64_t missing = std::min<int64_t>(std::max<int64_t>(processedData->getMissingForwardPoints(), 0),
                                                  static_cast<int64_t>(width));
        if (missing != 0) {
            mean.resize(width - static_cast<size_t>(missing));
            const double last = mean.empty() ? 0.0 : mean.back();
            mean.resize(width, last);
        }
        double minimum = std::numeric_limits<double>::max();
        double maximum = -std::numeric_limits<double>::max();
        CurveBrickletDataProcessor::toPointList(mean, processedData->getPointList0(), minimum, maximum);
        processedData->setMinimumValue(minimum);
        processedData->setMaximumValue(maximum);
    }
    snapshotCount = static_cast<int32_t>(spectra.size());
    processedData->setVariant(0);
}

void ESpContinuousSnapshotBrickletDataProcessor::addSnapshot(Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr) {
        return;
    }
    QVector<QPointF> mean = processedData->getPointList0();
    // Only the added bricklet's rows enter the running mean.
    spectra.clear();
    stackSnapshots(bricklet);
    if (spectra.empty()) {
        return;
    }
    const size_t width = static_cast<size_t>(std::max(processedData->getWidth(), 0));
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    for (const std::vector<double>& spectrum : spectra) {
        std::vector<double> average(width, 0.0);
        const double weight = static_cast<double>(std::max(snapshotCount, 0)) + 1.0;
        for (size_t k = 0; k < width && k < spectrum.size() && k < static_cast<size_t>(mean.size()); ++k) {
            double a = -mean[static_cast<int>(k)].y();
            a += (spectrum[k] - a) / weight;
            average[k] = a;
        }
        ++snapshotCount;
        minimum = std::numeric_limits<double>::max();
        maximum = -std::numeric_limits<double>::max();
        mean.clear();
        CurveBrickletDataProcessor::toPointList(average, mean, minimum, maximum);
    }
    processedData->getPointList0() = mean;
    if (!mean.isEmpty()) {
        processedData->setMinimumValue(minimum);
        processedData->setMaximumValue(maximum);
    }
}

}  // namespace Main
