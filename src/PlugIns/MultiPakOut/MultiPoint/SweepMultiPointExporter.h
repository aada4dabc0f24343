#ifndef MULTIPAKOUT_SWEEPMULTIPOINTEXPORTER_H
#define MULTIPAKOUT_SWEEPMULTIPOINTEXPORTER_H

#include "PlugIns/MultiPakOut/MultiPoint/RegionMultiPointExporter.h"

namespace PlugIn {

// A line scan of sweeps: the region line of a swept region, named "Sweep" without labels.
class SweepMultiPointExporter : public RegionMultiPointExporter {
public:
    using RegionMultiPointExporter::RegionMultiPointExporter;

    Base::String getSpectralRegDef(int regionIndex, int regionNumber, const ESpRegionParameters& first,
                                   const ChannelCorrections& setup, AxisInfo layout) override;
};

}  // namespace PlugIn

#endif
