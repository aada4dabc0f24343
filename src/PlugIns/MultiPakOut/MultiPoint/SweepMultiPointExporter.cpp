/*
 * Builds the region line of a swept line scan straight from the region's start, end and step
 * energies, with no use for the channel corrections or the axis layout.
 */
#include "PlugIns/MultiPakOut/MultiPoint/SweepMultiPointExporter.h"

#include "PlugIns/MultiPakOut/Exporters/ScanFields.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"

namespace PlugIn {

Base::String SweepMultiPointExporter::getSpectralRegDef(int, int regionNumber, const ESpRegionParameters& first,
                                                        const ChannelCorrections&, AxisInfo)
{
    const BrickletInfo& info = getBrickletInfo();
    RegionEnergyAxis axis;
    if (info.isXps() || info.isUps()) {
        axis.first = first._excitationEnergy - first._startEnergy;
        axis.second = first._excitationEnergy - first._endEnergy;
        // The step changes its sign with the axis: an excitation of 1486.6 and a sweep from 1000
        // to 1010 by 0.1 give 486.6 to 476.6 by -0.1.
        axis.step = -first._stepEnergy;
    } else {
        axis.first = first._startEnergy;
        axis.second = first._endEnergy;
        axis.step = first._stepEnergy;
    }
    return makeSpectralRegDef(regionNumber, makeRegionName(first, L"Sweep"), axis, first._dwellTime, first._caeCrrValue,
                              "SweepMultiPointExporter");
}

}  // namespace PlugIn
