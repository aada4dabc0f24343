#ifndef MAIN_PROCESSING_ESPSNAPSHOTBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPSNAPSHOTBRICKLETDATAPROCESSOR_H

#include "Main/Processing/ImageBrickletDataProcessor.h"

namespace Main {

// The processor of electron-spectroscopy snapshot sequences: one image row per curve (the channels
// of a single snapshot, or the stitched spectrum of several), every row kept as a spectrum, and
// their mean as point list 0. Variant bits: 1 stitch mode, 2 a detector threshold was read.
class ESpSnapshotBrickletDataProcessor : public ImageBrickletDataProcessor {
public:
    // A missing description is logged here and thrown again by every run.
    explicit ESpSnapshotBrickletDataProcessor(ProcessedBrickletData* data);

    // Starts the rows afresh.
    void processData(const int32_t* values, int count) override;

    int getCurveCount() const { return curveCount; }
    const std::vector<std::vector<double>>& getSpectra() const { return spectra; }

    // Every whole row of rowLength values without its leading and trailing values, then what the
    // incomplete last row holds of the kept positions.
    static std::vector<int32_t> trimRows(int32_t leading, std::vector<int32_t> values, int32_t trailing,
                                         int32_t rowLength);
    static std::vector<double> trimRows(int32_t leading, std::vector<double> values, int32_t trailing,
                                        int32_t rowLength);

protected:
    // One bricklet's rows appended to spectra, the image and the mean of all rows held.
    void processSnapshots(const int32_t* values, int count);

    std::vector<std::vector<double>> spectra;
    const Store::ChunkCCS::ChannelDataDescription* channelDataDescription = nullptr;
    const Store::ChunkCCS::ChannelDescription* channelDescription = nullptr;
    const Store::ChunkCCS::AxisDescription* channelAxis = nullptr;
    const Store::ChunkCCS::AxisDescription* snapshotAxis = nullptr;
    const Store::ChunkCCS::AxisDescription* curveAxis = nullptr;
    int32_t curveCount = 0;

private:
    // The constructor's failure, thrown again by processData.
    Base::String m_setupFailure;
};

}  // namespace Main

#endif
