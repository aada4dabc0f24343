#ifndef VAMASOUT_MAPSEXPORTER_H
#define VAMASOUT_MAPSEXPORTER_H

#include "PlugIns/Utilities/ESpData/CountedValues.h"
#include "PlugIns/VamasOut/Exporters/ExporterBase.h"

#include <memory>

namespace PlugIn {

class BrickletItem;
class ESpImageProcessor;

// One ESp SEM/SAM bricklet as one MAPSV experiment: per peak/background set five images (p, b, p-b,
// (p-b)/b, (p-b)/(p+b)) over the summed detector channels. The item belongs to the plug-in's bricklet
// groups and must outlive the exporter. It never reads the running flag.
class MapsExporter : public ExporterBase {
public:
    MapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running);

    // The item's record; an item without one throws VamasOut_Exception.
    const BrickletInfo& getBrickletInfo() const override;
    // A missing record or an ESp Image Map throws VamasOut_Exception; false when no image was added.
    bool exportData() override;
    void writeExperimentHeader(const Base::ESpDEMScanParameters& record);
    // Takes the image over; an incomplete image (fewer valid values than values) gets the mean of its
    // smallest and largest valid value at the points not acquired. False, and no block, for an image
    // without a valid value.
    bool writeBlock(int set, CountedValues image, const Base::ESpDEMScanParameters& record, unsigned kind,
                    int backgroundCount);

    // The raster of an image block: field of view in micrometres and the first and last linescan.
    static void setRaster(VamasFormat::Block& block, const Base::ESpDEMScanParameters& record);

protected:
    // The image processor over the session and the item.
    virtual std::unique_ptr<ESpImageProcessor> createProcessor();
    const BrickletInfo* findBrickletInfo() const;

    const BrickletItem* m_item;
};

}  // namespace PlugIn

#endif
