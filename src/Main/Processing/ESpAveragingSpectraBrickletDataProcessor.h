#ifndef MAIN_PROCESSING_ESPAVERAGINGSPECTRABRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPAVERAGINGSPECTRABRICKLETDATAPROCESSOR_H

#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"

#include <memory>

namespace Main {

// The sum of the merged spectra of the complete region bricklets of the bricklet list, as point
// list 0; the spectra previewer divides it for counts per second. Its previewer makes it.
class ESpAveragingSpectraBrickletDataProcessor : public ESpSpectraBrickletDataProcessor {
public:
    explicit ESpAveragingSpectraBrickletDataProcessor(ProcessedBrickletData* data);
    ~ESpAveragingSpectraBrickletDataProcessor() override;

    // variant = the number of spectra summed.
    void processData(const int32_t* values, int count) override;
    // Adds that bricklet's spectrum to the sum in point list 0 and counts it in variant. The
    // acquisition and channel parameters of the processed data's bricklet are read once: a
    // processor that summed or added before for that bricklet (the processed data may have been
    // replaced in between) takes those it read then.
    void addSpectrum(Store::BrickletDescriptor* bricklet);

private:
    // The parameters of the processed data's bricklet, read for it if they are not yet.
    ESpSpectraDataProcessor& getChannelParameters();

    std::unique_ptr<ESpSpectraDataProcessor> channelParameters;
    const Store::BrickletDescriptor* channelParametersOf = nullptr;
    // The bricklet's corrected and merged spectrum (dead time always). For a bricklet of the batch
    // the disabled channels are cleared, and one that holds fewer values than the scan is left out
    // (false).
    bool readSpectrum(ESpSpectraDataProcessor& dp, Store::BrickletDescriptor* bricklet, bool batch, int line,
                      std::vector<double>& spectrum, int& valueCount);
};

// Several snapshot-sequence bricklets as one: their images stacked in image 1 (last bricklet of the
// list first) and the mean of all their snapshot spectra as point list 0. Its previewer makes it.
class ESpContinuousSnapshotBrickletDataProcessor : public ESpSnapshotBrickletDataProcessor {
public:
    explicit ESpContinuousSnapshotBrickletDataProcessor(ProcessedBrickletData* data)
        : ESpSnapshotBrickletDataProcessor(data)
    {
    }

    void processData(const int32_t* values, int count) override;
    // Folds that bricklet's snapshot spectra into the running mean of snapshotCount spectra.
    void addSnapshot(Store::BrickletDescriptor* bricklet);
    int32_t& getSnapshotCount() { return snapshotCount; }

private:
    // Processes the bricklet's values like a snapshot sequence of its own and appends its image to
    // image 1.
    void stackSnapshots(Store::BrickletDescriptor* bricklet);

    int32_t snapshotCount = 0;
};

}  // namespace Main

#endif
