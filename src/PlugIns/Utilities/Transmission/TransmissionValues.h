#ifndef PLUGINUTILITIES_TRANSMISSIONVALUES_H
#define PLUGINUTILITIES_TRANSMISSIONVALUES_H

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include <utility>
#include <vector>

namespace PlugIn {

// The analyser transmission at the kinetic energy of every point of a spectrum of values.size()
// points. The energies come from the scan parameters (with a kinetic axis of several points), from
// the energy range over the channel-number axis (a one-point energy axis) or from the energy range
// over the points. Throws Base::Exception "No valid axis found. " when the layout lacks an axis that
// source needs; a zero divisor throws Base::MathException "Floating divide by zero", a 0/0
// Base::Exception "Invalid floating point operation".
std::vector<double> createTransmissionValues(const std::vector<double>& values,
                                             const Base::ESpESCAScanParameters& parameters, const AxisInfo& layout);

// The straight line through one value per detector channel against the 1-based channel number, as
// (slope, offset). A 128-channel detector's 20 channels at each end are left out; the enable flags
// leave out the points of disabled channels when there is one flag per channel (of the whole
// detector or of the fitted middle). Fewer than two points give (0, 0).
std::pair<double, double> fitChannelLine(const std::vector<bool>& channelEnables, const std::vector<double>& values);

}  // namespace PlugIn

#endif
