#ifndef VAMASOUT_SNAPSHOTMULTIPOINTEXPORT_H
#define VAMASOUT_SNAPSHOTMULTIPOINTEXPORT_H

#include "PlugIns/VamasOut/MultiPoint/RegionMultiPointExport.h"

#include <cstdint>
#include <vector>

namespace PlugIn {

struct ChannelCorrections;

// A multipoint set of ESp Snapshot Sequence bricklets: one block per snapshot of every point.
class SnapshotMultiPointExport : public RegionMultiPointExport {
public:
    using RegionMultiPointExport::RegionMultiPointExport;

    // False when processing gave nothing. Snapshots whose values lie beyond their point's data are left
    // out with a warning in the error log, and the header counts the blocks written; none at all is an
    // error.
    bool exportData() override;
    // The checks of the set, then a new experiment with the header fields.
    void writeExperimentHeader(const std::vector<ESpRegionParameters>& records);
    // Snapshot j of point k: its slice of the values, which the caller has checked to lie inside them.
    void writeBlock(const ESpRegionParameters& record, const std::vector<double>& values,
                    const ChannelCorrections& setup, int point, int64_t snapshot, int outputPointCount,
                    const AxisInfo& layout);

    // Whether a snapshot is stitched: an energy-index axis of more than one point or, without such an
    // axis, an output point count above 0.
    static bool isStitched(const AxisInfo& layout, int outputPointCount);
    // The values of one snapshot: the output point count when stitched, else the record's channels.
    static int getSliceLength(const ESpRegionParameters& record, const AxisInfo& layout, int outputPointCount);
};

}  // namespace PlugIn

#endif
