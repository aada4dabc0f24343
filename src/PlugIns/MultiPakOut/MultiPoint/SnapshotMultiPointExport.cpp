/*
 * Builds the region line that a line scan of snapshots puts into its header, from the energies the
 * detector channels cover. Energies supplied by the axis layout take precedence over those worked
 * out from the dispersion. The range is held as kinetic energy first, and XPS and UPS data turn it
 * into binding energy at the end.
 */
#include "PlugIns/MultiPakOut/MultiPoint/SnapshotMultiPointExport.h"

#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"

#include <cmath>

namespace PlugIn {

Base::String SnapshotMultiPointExport::getSpectralRegDef(int, int regionNumber, const ESpRegionParameters& first,
                                                         const ChannelCorrections& setup, AxisInfo layout)
{
    const char* const unit = "SnapshotMultiPointExport";
    const int n = first._numChannels;
    const double centre = first._centreEnergy;
    if (first._caeCrrMode != 0) {
        checkedDivisor(first._caeCrrValue, L"CAE/CRR value", unit);
    }
    const double passEnergy = getSnapshotPassEnergy(first);
    const double slope = setup._dispersionSlope;
    const double intercept = setup._dispersionLineConstant;
    double start = 0.0;
    double width = 0.0;
    double axisStart = 0.0;
    double axisEnd = 0.0;
    if (n < 2) {
        start = centre;
    } else if (getChannelAxisEnergies(layout, axisStart, axisEnd)) {
        start = axisStart;
        width = axisEnd - axisStart;
    } else {
        // Channels have one interval fewer than their number: a slope of 0.001, 101 channels and a
        // pass energy of 50 give a width of 5.
        width = std::fabs(slope) * (n - 1) * passEnergy;
        start = centre - passEnergy * (n * slope + intercept);
    }
    const BrickletInfo& info = getBrickletInfo();
    RegionEnergyAxis axis;
    // A single channel has no interval to divide by, so the step falls back to 1.
    const double step = n >= 2 ? width / (n - 1) : 1.0;
    if (info.isXps() || info.isUps()) {
        // Binding energy is excitation minus kinetic energy, so the axis falls: 1486.6 with a
        // start of 1000 and a width of 10 runs from 486.6 to 476.6.
        axis.first = first._excitationEnergy - start;
        axis.second = first._excitationEnergy - (start + width);
        axis.step = n >= 2 ? -step : 1.0;
    } else {
        axis.first = start;
        axis.second = start + width;
        axis.step = step;
    }
    return makeSpectralRegDef(regionNumber, makeRegionName(first, L"Snap"), axis, first._dwellTime, first._caeCrrValue,
                              unit);
}

}  // namespace PlugIn
