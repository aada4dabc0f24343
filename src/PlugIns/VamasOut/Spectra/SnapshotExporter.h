#ifndef VAMASOUT_SNAPSHOTEXPORTER_H
#define VAMASOUT_SNAPSHOTEXPORTER_H

#include "PlugIns/VamasOut/Exporters/SpectrumBlocks.h"
#include "PlugIns/VamasOut/Spectra/SpectraExporter.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpSpectraFacade;
struct ChannelCorrections;

// A snapshot sequence of ESp Snapshot Sequence bricklets: one block per snapshot of every bricklet,
// each with the experimental variable "Time".
class SnapshotExporter : public SpectraExporter {
public:
    using SpectraExporter::SpectraExporter;

    // False without a bricklet, with the running flag clear, or when processing gave nothing. Snapshots
    // whose values lie beyond the processed data are left out with a warning in the error log; none at
    // all is an error.
    bool exportData() override;
    // The four checks of the unit, then a new experiment with the header fields.
    void writeExperimentHeader(const Base::ESpESCAScanParameters& parameters);
    // Block `index`: the pointCount values from index * pointCount on, which the caller has checked.
    void writeBlock(int64_t index, const std::vector<double>& values, const SnapshotEnergyAxis& axis, int pointCount,
                    const AxisInfo& layout);

protected:
    // The snapshot processor over the session and the group.
    virtual std::unique_ptr<ESpSpectraFacade> createProcessor();

private:
    void checkUnit();
};

}  // namespace PlugIn

#endif
