#ifndef BASE_UTILITIES_STITCHDATAMERGER_H
#define BASE_UTILITIES_STITCHDATAMERGER_H

#include <cstdint>
#include <vector>

namespace Base {

// Merges overlapping multi-channel-detector snapshots into one spectrum on a grid of channel
// spacing: each channel's count is spread over the output points within three spacings of
// its energy with a Gaussian weight and a fixed channel weighting, and each completed point
// is divided by the sum of the weights it received. Failures throw Base::Exception
// "Internal error. " and leave the merger and the output unchanged.
class StitchDataMerger {
public:
    // The largest output that getOutputBufferSize hands out, so that parameters read from a
    // file can never size a buffer beyond reason.
    static constexpr uint32_t MAX_OUTPUT_BUFFER_SIZE = 1u << 24;

    // Needs one dispersion factor per channel and at least two enabled channels, whose
    // dispersion factors define the straight line used for every channel.
    StitchDataMerger(std::vector<bool> channelEnables, double detectorEnergyWidth, double outputStartEnergy,
                     double scanStartEnergy, double energyStep, double passEnergy,
                     std::vector<double> normalisationFactors, std::vector<double> dispersionFactors);

    // Adds whole readouts (readout r, channel k at r * channelCount + k) to `output`, which must
    // be zero for the first block and the same vector, of the same size, for every block of a pass.
    void process(const std::vector<double>* input, std::vector<double>* output, bool lastBlock);

    // The half-open range of output points that the last process call normalised.
    uint32_t getStartIndexOfCompletelyProcessedData() const { return m_completedStart; }
    uint32_t getEndIndexOfCompletelyProcessedData() const { return m_completedEnd; }

    // Output points from startEnergy to endEnergy on the channel spacing, rounded half up.
    // Throws "Internal error. " for fewer than two channels, a spacing that is zero or not a
    // number, or a size that is negative or above MAX_OUTPUT_BUFFER_SIZE.
    static uint32_t getOutputBufferSize(double passEnergy, double startEnergy, double endEnergy, double minDispersion,
                                        double maxDispersion, uint32_t channelCount);

    // Prepares a new pass, possibly with another output size.
    void doResetWork();

private:
    std::vector<double> getChannelWeightings(std::vector<bool> channelEnables) const;
    double getSpacing() const;
    void checkProcessArguments(const std::vector<double>* input, const std::vector<double>* output) const;

    uint32_t m_channelCount;
    std::vector<double> m_weightSums;
    double m_currentEnergy;
    double m_detectorEnergyWidth;
    double m_outputStartEnergy;
    double m_scanStartEnergy;
    double m_energyStep;
    double m_passEnergy;
    std::vector<double> m_channelWeightings;
    std::vector<bool> m_channelEnables;
    std::vector<double> m_normalisationFactors;
    std::vector<double> m_dispersionRamp;
    uint32_t m_completedStart = 0;
    uint32_t m_completedEnd = 0;
    uint32_t m_previousEnd = 0;
    std::vector<double> m_outputEnergies;
};

}  // namespace Base

#endif
