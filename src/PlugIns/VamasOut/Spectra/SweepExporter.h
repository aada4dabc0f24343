#ifndef VAMASOUT_SWEEPEXPORTER_H
#define VAMASOUT_SWEEPEXPORTER_H

#include "PlugIns/VamasOut/Spectra/SpectraExporter.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpSpectraFacade;

// One sweep group of ESp Region bricklets as one block: the processed spectrum of all its sweeps.
class SweepExporter : public SpectraExporter {
public:
    using SpectraExporter::SpectraExporter;

    // False without a bricklet, with the running flag clear, or when processing gave nothing.
    bool exportData() override;
    // A new experiment of one block holding the values.
    virtual void writeBlocks(const std::vector<double>& values, const Base::ESpESCAScanParameters& parameters,
                             const AxisInfo& layout);

protected:
    // The sweep processor over the session and the group.
    virtual std::unique_ptr<ESpSpectraFacade> createProcessor();
};

}  // namespace PlugIn

#endif
