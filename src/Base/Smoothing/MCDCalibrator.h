#ifndef BASE_UTILITIES_MCDCALIBRATOR_H
#define BASE_UTILITIES_MCDCALIBRATOR_H

#include "Base/Smoothing/SmoothingExceptions.h"

#include <memory>
#include <utility>
#include <vector>

namespace Base {

class MCDCalibratorImpl;

// Finds for every channel of a multi-channel detector how far its curve is displaced along
// the measurement axis against the curve of a reference ("null") channel, either by the lag
// of best circular cross-correlation or by a search for the shift of best merit.
class MCDCalibrator {
public:
    struct InputData {
        // Optional: per channel the highest and lowest value of the curve that decided it.
        std::vector<std::pair<double, double>>* matchInfo = nullptr;
        int method = 0;  // 0: cross-correlation; otherwise the merit-curve fit
        // Point-major: channel c at measurement point p lies at p * (channel count) + c.
        const std::vector<double>* inputData = nullptr;
        // Its size on entry is the channel count; receives one result per channel.
        std::vector<double>* outputData = nullptr;
        double stepSize = 0.0;
        double scale = 0.0;  // every result is a displacement divided by this
        int nullChannelIndex = 0;
        double offset = 0.0;  // added to every result
        bool smoothChannels = false;
        int smoothHalfWidth = 0;
        int smoothOrder = 0;
        int minPointCount = 0;
        double startFactor = 0.0;
        int shiftCount = 0;
    };

    // Binds the calibrator to the record, which must stay alive and unchanged while
    // process() runs.
    explicit MCDCalibrator(const InputData& input);
    // A copy is bound to the same record and has its own working state.
    MCDCalibrator(const MCDCalibrator& other);
    MCDCalibrator& operator=(const MCDCalibrator& other);
    virtual ~MCDCalibrator();

    // Writes one result per channel (and the match pairs); throws MCDCalibratorException on
    // bad input, leaving both outputs untouched.
    void process();

private:
    std::unique_ptr<MCDCalibratorImpl> m_impl;
};

}  // namespace Base

#endif
