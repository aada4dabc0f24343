#ifndef BASE_UTILITIES_DISPERSIONCORRECTOR_H
#define BASE_UTILITIES_DISPERSIONCORRECTOR_H

#include <cstdint>
#include <memory>
#include <vector>

namespace Base {

class DispersionCorrectorImpl;

// Moves every detector channel's counts from the energy the channel saw onto a regular output
// grid, sharing each count linearly between the two nearest grid points. Output point i,
// channel q lands at i * channelCount + q; a point is handed out once every channel of the
// current readout has passed its energy.
class DispersionCorrector {
public:
    struct InputData {
        const std::vector<double>* inputData = nullptr;  // readout a, channel q at a * channelCount + q
        std::vector<double>* outputData = nullptr;
        int32_t channelCount = 0;
        const std::vector<double>* dispersionFactors = nullptr;  // energy offset per unit of pass energy
        double outputStartEnergy = 0.0;
        double scanStartEnergy = 0.0;
        double energyStep = 0.0;  // negative for a descending scan
        int32_t pointCount = 0;
        int32_t readoutCount = 0;
        bool crrMode = false;  // constant retard ratio
        double caeCrrValue = 0.0;  // pass energy, or retard ratio in CRR mode
        double readyMarginFactor = 0.0;  // read by the curve merger only
        double workFunction = 0.0;
    };

    explicit DispersionCorrector(const InputData& input);
    // A corrector owns its implementation, so it is neither copied nor moved.
    DispersionCorrector(const DispersionCorrector&) = delete;
    DispersionCorrector& operator=(const DispersionCorrector&) = delete;
    virtual ~DispersionCorrector();

    // Validates the record and prepares the bins; throws Base::DispersionCorrectorException.
    void preProcess();

    // -1: preProcess, then every readout in order; returns 0. Otherwise processes that one
    // readout and returns the number of output points it handed out.
    int32_t process(int32_t readout);

private:
    std::unique_ptr<DispersionCorrectorImpl> m_impl;
};

}  // namespace Base

#endif
