#ifndef MULTIPAKOUT_SNAPSHOTEXPORTER_H
#define MULTIPAKOUT_SNAPSHOTEXPORTER_H

#include "PlugIns/MultiPakOut/Spectra/SpectraExporter.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpSpectraFacade;
struct ChannelCorrections;

// One snapshot sequence as a DEPTHPRO file: every snapshot of every bricklet is one cycle, with a time
// block, a zero block and the cycles' intensities in counts per second.
class SnapshotExporter : public SpectraExporter {
public:
    using SpectraExporter::SpectraExporter;

    // False without a bricklet, with the running flag clear, or when processing gave nothing.
    bool exportData() override;
    // The region line of a snapshot region of `pointCount` points per snapshot.
    Base::String getSnapshotRegDef(int regionNumber, const Base::ESpESCAScanParameters& scan,
                                   const ChannelCorrections& setup, double passEnergy, AxisInfo layout, int pointCount);
    // The file of processed snapshots (counts, one snapshot after the other) of `bricklets` bricklets.
    void fillFile(std::vector<double> counts, const Base::ESpESCAScanParameters& scan, const ChannelCorrections& setup,
                  const AxisInfo& layout, int pointCount, size_t bricklets);

protected:
    // The snapshot processor over the session and the group.
    virtual std::unique_ptr<ESpSpectraFacade> createProcessor();
};

}  // namespace PlugIn

#endif
