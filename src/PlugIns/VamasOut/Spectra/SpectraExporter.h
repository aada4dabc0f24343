#ifndef VAMASOUT_SPECTRAEXPORTER_H
#define VAMASOUT_SPECTRAEXPORTER_H

#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

namespace PlugIn {

class Spectra;

// The exporters of one sweep group or snapshot sequence: the group belongs to the plug-in's bricklet
// groups and must outlive the exporter.
class SpectraExporter : public ExporterBase {
public:
    SpectraExporter(const Spectra* spectra, Kestrelle::Session* session, bool* running);

    // The group's first entry; an empty group throws VamasOut_Exception.
    const BrickletInfo& getBrickletInfo() const override;

protected:
    // Whether the group holds a bricklet and the plug-in still runs: read once, when the export
    // operation starts.
    bool isExportWanted() const;
    // Operator identifier, experiment comments, modes NORM and REGULAR of a new experiment.
    void startExperiment(const Base::ESpESCAScanParameters& parameters);
    // The fields that sweep and snapshot blocks fill alike, from the time stamp to the sample normal.
    void fillBlock(VamasFormat::Block& block, const Base::ESpESCAScanParameters& parameters);

    const Spectra* m_spectra;
};

}  // namespace PlugIn

#endif
