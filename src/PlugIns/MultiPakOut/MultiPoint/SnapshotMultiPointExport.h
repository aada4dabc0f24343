#ifndef MULTIPAKOUT_SNAPSHOTMULTIPOINTEXPORT_H
#define MULTIPAKOUT_SNAPSHOTMULTIPOINTEXPORT_H

#include "PlugIns/MultiPakOut/MultiPoint/RegionMultiPointExporter.h"

namespace PlugIn {

// A line scan of snapshots: the region line over the detector channels, named "Snap" without labels.
class SnapshotMultiPointExport : public RegionMultiPointExporter {
public:
    using RegionMultiPointExporter::RegionMultiPointExporter;

    Base::String getSpectralRegDef(int regionIndex, int regionNumber, const ESpRegionParameters& first,
                                   const ChannelCorrections& setup, AxisInfo layout) override;
};

}  // namespace PlugIn

#endif
