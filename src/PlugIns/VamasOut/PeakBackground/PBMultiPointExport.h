#ifndef VAMASOUT_PBMULTIPOINTEXPORT_H
#define VAMASOUT_PBMULTIPOINTEXPORT_H

#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace PlugIn {

class ESpPBMPProcessor;
class PBMultiPointItem;

// One Path Spectroscopy bricklet of an electron-spectroscopy technique as one experiment: per
// peak/background set five blocks (p, b, p-b, (p-b)/b, (p-b)/(p+b)) of one value per point. The item
// belongs to the plug-in's bricklet groups and must outlive the exporter. It never reads the running
// flag: the export runs to its end.
class PBMultiPointExport : public ExporterBase {
public:
    PBMultiPointExport(const PBMultiPointItem* item, Kestrelle::Session* session, bool* running);

    // The item's record; an item without one throws VamasOut_Exception.
    const BrickletInfo& getBrickletInfo() const override;
    // False when no computation gave a block.
    bool exportData() override;
    void writeExperimentHeader(const Base::ESpDEMScanParameters& record);
    // Takes the values over; a kind without label throws VamasOut_Exception "Invalid result kind.".
    void writeBlock(int set, const Base::ESpDEMScanParameters& record, std::vector<double> values, unsigned kind,
                    int backgroundCount);

    // The abscissa of a block of `count` values: the point index, or the distance along a line scan
    // from its length or from its first and last position.
    struct Abscissa {
        Base::String label;
        int32_t units = 0;
        double start = 0.0;
        double increment = 0.0;
    };
    static Abscissa makeAbscissa(bool lineScan, const Base::ESpDEMScanParameters& record, size_t count);

protected:
    // The peak/background multipoint processor over the session and the item.
    virtual std::unique_ptr<ESpPBMPProcessor> createProcessor();
    // The item's record, null without one.
    const BrickletInfo* findBrickletInfo() const;

    const PBMultiPointItem* m_item;
};

}  // namespace PlugIn

#endif
