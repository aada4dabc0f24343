/*
 * Holds the state that a correction keeps from one readout to the next.
 */
#ifndef BASE_UTILITIES_DISPERSIONCORRECTORIMPL_H
#define BASE_UTILITIES_DISPERSIONCORRECTORIMPL_H

#include "Base/ESpectroscopy/DispersionCorrector.h"

namespace Base {

class DispersionCorrectorImpl {
public:
    explicit DispersionCorrectorImpl(const DispersionCorrector::InputData& input);

    void preProcess();
    int32_t processAll();
    int32_t processReadout(int32_t readout);

private:
    double getPassEnergy(double energy) const;

    // A copy of the record only; the vectors it points to belong to the caller and must outlive
    // this object.
    DispersionCorrector::InputData m_input;
    // Indexed by channel, then output point.
    std::vector<std::vector<double>> m_channelBins;
    // Also the index of the next point to hand out.
    int32_t m_emittedCount = 0;
    double m_nextOutputEnergy = 0.0;
    bool m_prepared = false;
};

}  // namespace Base

#endif
