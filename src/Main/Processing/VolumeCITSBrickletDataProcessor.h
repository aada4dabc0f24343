#ifndef MAIN_PROCESSING_VOLUMECITSBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_VOLUMECITSBRICKLETDATAPROCESSOR_H

#include "Main/Processing/BrickletDataProcessor.h"

namespace Main {

// Turns a volume of spectra (spectroscopy axis fastest, then X, then Y) into the slice images at one
// spectroscopy point per scan direction and the spectra of each direction's first grid point.
class VolumeCITSBrickletDataProcessor : public BrickletDataProcessor {
public:
    explicit VolumeCITSBrickletDataProcessor(ProcessedBrickletData* data);

    void processData(const int32_t* values, int count) override;

    void setSpectroscopyIndex(int32_t index) { spectroscopyIndex = index; }
    int32_t getSpectroscopyIndex() const { return spectroscopyIndex; }

    // When the table set belongs to the axis: adds its grid points to gridCount, gives the axis's
    // point count (halved for a "triangular" axis) and the scan directions (1 forward, 2 backward,
    // 3 both) and answers true. A table set of another axis, or one with a step of 0 or an interval
    // of fewer than 1 or more grid points than the axis's clocks, does not apply: false, nothing
    // changed.
    static bool evaluateTableSet(const Store::ChunkCCS::TableSet& tableSet,
                                 const Store::ChunkCCS::AxisDescription& axis, int32_t& points, int64_t& gridCount,
                                 int32_t& direction);
    static bool evaluateTableSet(const Store::ChunkCCS::TableSet& tableSet,
                                 const Store::ChunkCCS::AxisDescription& axis, int64_t& gridCount, int32_t& direction);
    static void mirrorPointList(QVector<QPointF>& points, double sum);

private:
    struct Grid {
        int32_t xPoints = 0;
        int32_t yPoints = 0;
        int64_t xGridCount = 0;
        int64_t yGridCount = 0;
        int32_t directions = 0;
    };

    Grid walkTableSets(const Store::ChunkCCS::AxisDescription& spectroscopy, const Store::ChunkCCS::AxisDescription& x,
                       const Store::ChunkCCS::AxisDescription& y) const;
    void fillSliceImages(const int32_t* values, int count, const Grid& grid, int32_t spectrumPoints,
                         std::vector<int32_t> (&images)[4]);
    void fillSpectra(const int32_t* values, int count, const Grid& grid,
                     const Store::ChunkCCS::AxisDescription& spectroscopy, bool rising,
                     std::vector<int32_t> (&lists)[8]);

    int32_t spectroscopyIndex = 0;
};

}  // namespace Main

#endif
