#ifndef VAMASOUT_RAWMAPSEXPORTER_H
#define VAMASOUT_RAWMAPSEXPORTER_H

#include "PlugIns/VamasOut/Maps/MapsExporter.h"

namespace PlugIn {

struct ChannelCorrections;

// One ESp Image Map bricklet as one MAPSV experiment: per set and detector channel (the last channel
// first) a peak image and a background image at the kinetic energy that the channel sees. The raw
// images are written as computed: no zero replacement, no completion of incomplete images.
class RawMapsExporter : public MapsExporter {
public:
    using MapsExporter::MapsExporter;

    // A missing record, a bricklet that is not an ESp Image Map, an image without points or a channel
    // count beyond the processor's channels throws VamasOut_Exception; false when no peak image was
    // computed.
    bool exportData() override;
    void writeExperimentHeader(const Base::ESpDEMScanParameters& record);
    // Takes the image over; throws VamasOut_Exception "Invalid calibration data encountered." without
    // dispersion factors.
    void writeBlock(int set, int channel, CountedValues image, const Base::ESpDEMScanParameters& record,
                    const ChannelCorrections& setup, bool peak, int backgroundCount);
};

}  // namespace PlugIn

#endif
