#ifndef BASE_UTILITIES_CURVEMERGER_H
#define BASE_UTILITIES_CURVEMERGER_H

#include <cstdint>
#include <vector>

namespace Base {

// Adds the channels of each dispersion-corrected output point into the spectrum, all at once
// or as far as the scan has advanced. It reports nothing: a point that is not ready, or that
// lies outside the input or output, is left alone. Only a zero retard ratio or energy step,
// which it would divide by, raises Base::MathException "Floating divide by zero".
class CurveMerger {
public:
    struct InputData {
        const std::vector<double>* inputData = nullptr;  // point-major, channelCount values per point
        std::vector<double>* outputData = nullptr;  // one value per output point
        int32_t channelCount = 0;
        double outputStartEnergy = 0.0;
        double scanStartEnergy = 0.0;
        double energyStep = 0.0;
        bool crrMode = false;
        double caeCrrValue = 0.0;
        // Times the current pass energy: how far the scan must have passed a point before
        // the point is complete (callers pass the largest absolute dispersion factor).
        double readyMarginFactor = 0.0;
        int32_t pointCount = 0;
        double workFunction = 0.0;
    };

    explicit CurveMerger(const InputData& input);
    virtual ~CurveMerger() = default;

    // Negative: merges every output point. Otherwise merges the points that are complete once
    // readout `step` has been taken. Always true.
    bool process(int32_t step);

private:
    double getCurrentPE(double energy) const;
    int32_t getReadyIndex(double energy, double margin) const;
    void mergePoints(std::size_t first, std::size_t end);

    InputData m_input;
    int32_t m_nextPoint = 0;
};

}  // namespace Base

#endif
