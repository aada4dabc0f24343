#ifndef MULTIPAKOUT_MAPSEXPORTER_H
#define MULTIPAKOUT_MAPSEXPORTER_H

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"

#include <memory>
#include <vector>

namespace PlugIn {

class BrickletItem;
class ESpImageProcessor;
struct ChannelCorrections;

// Electron-spectroscopy images (SEM/SAM) as MAP files: for one peak/background set up to five maps,
// P, B, P-B, (P-B)/B and (P-B)/(P+B), as the blocks of one file, each with y varying fastest. The item
// belongs to the plug-in's bricklet groups and must outlive the exporter.
class MapsExporter : public ExporterBase {
public:
    MapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running);

    // Without a record MultiPakOut_Exception "Invalid object information reference.".
    const BrickletInfo& getBrickletInfo() const override;
    void* getBricklet() const override;

    // Fills the embedded file with the maps of the set; true when at least one map was added.
    virtual bool exportSet(int set, Base::ESpDEMScanParameters parameters);
    // Only raw images are exported by kind: here nothing.
    virtual bool exportKind(int kind);

    // The map of the processor's values (x fastest, `count` of them valid) as a block with y fastest;
    // the missing tail takes the smallest valid value. Its SpectralRegDef line carries the block number.
    void addMap(std::vector<double> values, int count, const Base::ESpDEMScanParameters& parameters, int kind, int set);
    Base::String makeMapRegionDef(int number, const Base::ESpDEMScanParameters& parameters, int kind, int set) const;
    void addMapComments(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters) const;
    void fillSetHeader(const Base::ESpDEMScanParameters& parameters, int set, int pointMode);
    // The header fields per-set and raw files share.
    void fillCommonHeader(MultiPakHeader& header, const Base::ESpDEMScanParameters& parameters, int set) const;

    // x fastest (the processor's order) to y fastest as the bytes of a data block, blocks of `channels`
    // values kept together; `out` holds pointCountX x pointCountY x channels x 8 bytes.
    static void reorder(const double* in, char* out, int pointCountX, int pointCountY, int channels);
    // The image size of the parameters as a value count, refused (MultiPakOut_Exception) when it is not
    // positive or its bytes exceed what a file can address.
    static uint64_t checkedImageSize(const Base::ESpDEMScanParameters& parameters, int channels, const char* unitName);

protected:
    // The image processor over the session and the item.
    virtual std::unique_ptr<ESpImageProcessor> createProcessor();

    const BrickletItem* m_item;
};

// Raw images (ESp Image Map) as MAP files: per processed set one file of a map of zeros and the counts
// of every channel at every point, with the channels' energy scale.
class RawMapsExporter : public MapsExporter {
public:
    RawMapsExporter(const BrickletItem* item, Kestrelle::Session* session, bool* running);

    // Kind 0 only (false for any other); true when a set gave a file.
    bool exportKind(int kind) override;

    Base::String makeRawRegionDef(const Base::ESpDEMScanParameters& parameters, int set,
                                  const ChannelCorrections& setup) const;
    void fillRawHeader(MultiPakFile& file, const Base::ESpDEMScanParameters& parameters, int set,
                       const ChannelCorrections& setup) const;
    static void setRawBinaryHeader(MultiPakFile& file);
    static void setRawRegionDescriptors(MultiPakFile& file, const Base::ESpDEMScanParameters& parameters);
};

}  // namespace PlugIn

#endif
