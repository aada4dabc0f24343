#ifndef MULTIPAKOUT_SPECTRAEXPORTER_H
#define MULTIPAKOUT_SPECTRAEXPORTER_H

#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"

#include <vector>

namespace PlugIn {

class Spectra;

// The exporters of one sweep group or snapshot sequence into one file: the group belongs to the
// plug-in's bricklet groups and must outlive the exporter.
class SpectraExporter : public ExporterBase {
public:
    SpectraExporter(const Spectra* spectra, Kestrelle::Session* session, bool* running);

    // The group's first entry; an empty group throws MultiPakOut_Exception "No sweeps available.".
    const BrickletInfo& getBrickletInfo() const override;
    void* getBricklet() const override;
    // Processes the group and fills the embedded file; false when there is nothing to write.
    virtual bool exportData() = 0;
    // The region line of a swept region: binding energies for XPS and UPS, kinetic otherwise.
    virtual Base::String getSpectralRegDef(int regionNumber, const Base::ESpESCAScanParameters& scan);

    // 1, n, n x 96, 16.
    void setBinaryHeader(int descriptorCount);
    // The single descriptor of a spectrum of `valueCount` values.
    void setSpectrumRegionDescriptor(const Base::ESpESCAScanParameters& scan, size_t valueCount);
    // The base's comments, then notes, sweep count and magnification mode.
    void addSpectraComments(MultiPakHeader& header, const Base::ESpESCAScanParameters& scan) const;
    // Every header value of a SPECTRUM file.
    void setSpectrumHeaderFields(const Base::ESpESCAScanParameters& scan);
    // The values divided by the dwell time become the only data block.
    void setSpectrumData(std::vector<double> values, const Base::ESpESCAScanParameters& scan);

protected:
    // Whether the group holds a bricklet and the plug-in still runs: read once, when the export starts.
    bool isExportWanted() const;

    const Spectra* m_spectra;
};

}  // namespace PlugIn

#endif
