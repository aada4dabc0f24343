#ifndef VAMASOUT_PBRAWMULTIPOINTEXPORTER_H
#define VAMASOUT_PBRAWMULTIPOINTEXPORTER_H

#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/VamasOut/PeakBackground/PBMultiPointExport.h"

namespace PlugIn {

struct ChannelCorrections;

// One Raw Path Spectroscopy bricklet as one experiment: per point and set up to three spectra over
// the detector channels (p, b1, b2) at the kinetic energies that the channels see, optionally paired
// value by value with the analyser transmission.
class PBRawMultiPointExporter : public PBMultiPointExport {
public:
    using PBMultiPointExport::PBMultiPointExport;

    // A missing record or a bricklet that is not Raw Path Spectroscopy throws VamasOut_Exception; false
    // when no computation gave a block.
    bool exportData() override;
    void writeExperimentHeader(const Base::ESpDEMScanParameters& record);
    // Takes the values over. Throws VamasOut_Exception "Invalid result kind." for a kind other than 0,
    // 2 and 3, and "Invalid calibration data encountered." without dispersion factors.
    void writeBlock(int set, int point, std::vector<double> values, const Base::ESpDEMScanParameters& record,
                    Base::ESpESCAScanParameters& scanParameters, const ChannelCorrections& setup, unsigned kind,
                    const AxisInfo& layout);

    // Whether the points are a list (multipoint scan, or no line length) rather than a line.
    static bool isListOfPoints(const Base::ESpDEMScanParameters& record);
};

}  // namespace PlugIn

#endif
