#ifndef MULTIPAKOUT_SWEEPEXPORTER_H
#define MULTIPAKOUT_SWEEPEXPORTER_H

#include "PlugIns/MultiPakOut/Spectra/SpectraExporter.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpSpectraFacade;

// One sweep group as a SPECTRUM file: one block of counts per second averaged over the sweeps.
class SweepExporter : public SpectraExporter {
public:
    using SpectraExporter::SpectraExporter;

    // False without a bricklet, with the running flag clear, or when processing gave nothing.
    bool exportData() override;
    // The file of a processed spectrum: counts summed over the sweeps, divided by the sweep count
    // and the dwell time (either zero or not finite refuses the unit).
    void fillFile(std::vector<double> summedCounts, const Base::ESpESCAScanParameters& scan);

protected:
    // The sweep processor over the session and the group.
    virtual std::unique_ptr<ESpSpectraFacade> createProcessor();
};

}  // namespace PlugIn

#endif
