/*
 * Declares the class behind a calibrator; process() is the public entry to the private steps,
 * which work on vectors passed to them by reference.
 */
#ifndef BASE_UTILITIES_MCDCALIBRATORIMPL_H
#define BASE_UTILITIES_MCDCALIBRATORIMPL_H

#include "Base/Smoothing/MCDCalibrator.h"

#include <utility>
#include <vector>

namespace Base {

// The working state of one calibrator; every process() call rebuilds it from the record.
class MCDCalibratorImpl {
public:
    explicit MCDCalibratorImpl(const MCDCalibrator::InputData* input);

    const MCDCalibrator::InputData* getInput() const { return m_input; }
    void process();

private:
    using MatchPairs = std::vector<std::pair<double, double>>;

    void checkInput();
    void correlateChannels(std::vector<double>& results);
    void fitChannels(std::vector<double>& results);
    void smoothChannel(std::vector<double>& row) const;
    void resampleChannel(std::vector<double>& row, int newLength) const;

    // A plain pointer: the record is neither copied nor deleted here, so it has to stay alive for
    // as long as getInput() results are used.
    const MCDCalibrator::InputData* m_input;
    int m_channelCount;
    int m_pointCount;
    std::vector<std::vector<double>> m_channels;
    double m_step;
};

}  // namespace Base

#endif
