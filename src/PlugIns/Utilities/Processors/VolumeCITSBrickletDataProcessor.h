#ifndef PLUGINUTILITIES_VOLUMECITSBRICKLETDATAPROCESSOR_H
#define PLUGINUTILITIES_VOLUMECITSBRICKLETDATAPROCESSOR_H

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"

#include <map>

namespace PlugIn {

// Volume data (one spectrum per grid position): a slice image per scan direction and the first
// spectrum of each direction, both halves of a mirrored sweep.
class VolumeCITSBrickletDataProcessor : public BrickletDataProcessor {
public:
    using Intervals = std::vector<Kestrelle::Session::IntervalDescriptor>;

    VolumeCITSBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record);

    void processData(const std::vector<double>& data) override;

    // The positions of an axis at which spectra were taken, and the horizontal direction bits they
    // make (1 forward, 2 backward, 3 both).
    static void countTablePositions(const Intervals& intervals, const Kestrelle::Session::AxisDescriptor& axis,
                                    int64_t& count, int32_t& bits);

    void extractSlices(const std::vector<int32_t>& values, std::vector<int32_t> slices[4]);
    void extractSpectra(const std::vector<int32_t>& values, std::vector<int32_t> curves[8]);
    void extractSpectrum(const DirectionImageSet& set, int32_t direction, int half, int64_t n, int64_t clocks,
                         std::vector<int32_t>& curve, bool ascending);

private:
    // Reads the axes and the spectroscopy axis' table sets and sets the set's flags, points per line
    // and line count; answers the spectroscopy axis.
    Kestrelle::Session::AxisDescriptor setUpDirections(DirectionImageSet& set);

    int32_t _sliceIndex = 0;
};

}  // namespace PlugIn

#endif
