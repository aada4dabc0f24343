/*
 * Turns the raw counts of a row of points into one curve for the selected set and display mode.
 * Each processData builds a data processor on the stack and hands it to the shared run, which does
 * the readings and the computation in a fixed order. The processor is gone after the run, so the
 * set lists, region lists and scales are copied into members here, while the curve and its range
 * go to the processed data.
 */
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"

#include "Main/Processing/ESpDemMultipointDataProcessor.h"

#include "Base/Numeric/Math.h"

#include <limits>

namespace Main {

void ESpDemMultipointBrickletDataProcessor::runDataProcessor(ESpDemMultipointDataProcessor& processor,
                                                             const int32_t* values, int count, bool readChannelCount)
{
    processor.readDemParameters();
    // Clearing of disabled channels, dead time, event size and normalisation, with full processing.
    processor.setCorrectionBits(0x27);
    regionDwellTimes = processor.getRegionDwellTimes();
    regionStartEnergies = processor.getRegionStartEnergies();
    regionEndEnergies = processor.getRegionEndEnergies();
    regionStepEnergies = processor.getRegionStepEnergies();
    processor.readImageSize();
    lineScanLength = processor.getLineScanLength();
    processor.setUpEnergyLoop();
    processor.buildSetList(processor.countSets());
    processor.setDisplayMode(ESpDemImageDataProcessor::getDisplayModeName(displayModeIndex));
    pointCount = processor.getPointCount();
    pointIndexAxis = processor.isPointIndexAxis();
    ratioScale = processor.getRatioScale();
    // This may raise the selection to the smallest listed set, so the processor gets it
    // afterwards: a stored 0 with sets 1 and 2 listed becomes 1.
    processor.publishSets(selectedSet, setPlanes, setLabels);
    processor.setSelectedSet(selectedSet);
    processor.readSetEnergies();
    processor.computePlane(values, count, readChannelCount);

    // Both limits start at the far ends of the double range, so a minimum still at its start means
    // that no point was added.
    const double start = std::numeric_limits<double>::max();
    double minimum = start;
    double maximum = -start;
    toPointList(processor.getValues(), processedData->getPointList0(), minimum, maximum);
    // No curve: no range either.
    if (Base::Math::equal(minimum, start, Base::Math::EPSILON_D)) {
        minimum = 0.0;
        maximum = 0.0;
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
}

void ESpDemMultipointBrickletDataProcessor::processData(const int32_t* values, int count)
{
    ESpDemMultipointDataProcessor processor(this, processedData);
    runDataProcessor(processor, values, count, false);
}

void ESpRawDemMultipointBrickletDataProcessor::processData(const int32_t* values, int count)
{
    ESpRawDemMultipointDataProcessor processor(this, processedData);
    runDataProcessor(processor, values, count, true);
}

}  // namespace Main
