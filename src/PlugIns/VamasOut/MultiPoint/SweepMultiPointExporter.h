#ifndef VAMASOUT_SWEEPMULTIPOINTEXPORTER_H
#define VAMASOUT_SWEEPMULTIPOINTEXPORTER_H

#include "PlugIns/VamasOut/MultiPoint/RegionMultiPointExport.h"

#include <vector>

namespace PlugIn {

// A multipoint set of ESp Region bricklets: one block per point, holding the point's summed sweeps.
class SweepMultiPointExporter : public RegionMultiPointExport {
public:
    using RegionMultiPointExport::RegionMultiPointExport;

    // False when processing gave nothing. As many blocks as there are both records and spectra.
    bool exportData() override;
    // The checks of the set, then a new experiment with the header fields.
    void writeExperimentHeader(const ESpRegionParameters& first);
    void writeBlock(const ESpRegionParameters& record, const std::vector<double>& values, int point,
                    const AxisInfo& layout);
};

}  // namespace PlugIn

#endif
