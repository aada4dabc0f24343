/*
 * Runs the peak/background computation for one map and keeps the previewer's selection between
 * runs. Each call builds a fresh data processor on the stack; the two variants differ in the
 * correction bits they set and in whether the channel count is read from the bricklet.
 */
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"

#include "Main/Processing/ESpDemImageDataProcessor.h"

namespace Main {

ESpDemImageBrickletDataProcessor::ESpDemImageBrickletDataProcessor(ProcessedBrickletData* data)
    : ImageBrickletDataProcessor(data)
{
}

void ESpDemImageBrickletDataProcessor::runDataProcessor(ESpDemImageDataProcessor& processor, const int32_t* values,
                                                        int count, bool readChannelCount)
{
    processor.readDemParameters();
    processor.readImageSize();
    processor.setUpEnergyLoop();
    processor.buildSetList(processor.countSets());
    const Base::String mode = ESpDemImageDataProcessor::getDisplayModeName(displayModeIndex);
    // This may raise selectedSet to the first set on offer, so the selection is handed on and its
    // energies are read only afterwards. computePlane comes last because it uses the sizes, energy
    // loop, set entries and energies gathered before it.
    processor.publishSets(selectedSet, setPlanes, setLabels);
    processor.setDisplayMode(mode);
    processor.setSelectedSet(selectedSet);
    processor.readSetEnergies();
    processor.computePlane(values, count, readChannelCount);
}

void ESpDemImageBrickletDataProcessor::processData(const int32_t* values, int count)
{
    ESpDemImageDataProcessor processor(this, processedData);
    // Dead time, event size and normalisation, applied with full processing.
    processor.setCorrectionBits(7);
    runDataProcessor(processor, values, count, false);
}

void ESpRawDemImageBrickletDataProcessor::processData(const int32_t* values, int count)
{
    ESpDemImageDataProcessor processor(this, processedData);
    processor.setSelectedSet(selectedSet);
    runDataProcessor(processor, values, count, true);
}

}  // namespace Main
