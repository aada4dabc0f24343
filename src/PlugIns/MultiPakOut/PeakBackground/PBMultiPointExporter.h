#ifndef MULTIPAKOUT_PBMULTIPOINTEXPORTER_H
#define MULTIPAKOUT_PBMULTIPOINTEXPORTER_H

#include "Base/ESpectroscopy/ESpScanParameters.h"
#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpPBMPProcessor;
class PBMultiPointItem;
struct ChannelCorrections;

// Peak/background multipoint data (Path Spectroscopy) as LINEPRO files: per set one file of the
// distance axis, one value per point of the requested result kind, and a run of 1.0. The item belongs
// to the plug-in's bricklet groups and must outlive the exporter.
class PBMultiPointExporter : public ExporterBase {
public:
    PBMultiPointExporter(const PBMultiPointItem* item, Kestrelle::Session* session, bool* running);

    // Without a record MultiPakOut_Exception "Invalid object information reference.".
    const BrickletInfo& getBrickletInfo() const override;
    void* getBricklet() const override;

    // One extra file per set whose values the processor delivers for the kind (0 peak, 1 background,
    // 2, 3 the single backgrounds, 4 P-B, 5 (P-B)/B, 6 (P-B)/(P+B)); counts of the kinds 0 to 4 per
    // second. True when a set gave a file.
    virtual bool exportData(int kind);

    // a positions: 1 ... a for a multipoint scan, otherwise in micrometres along the line (a single
    // point at 0). Fewer than one value throws MultiPakOut_Exception "Invalid dataCount, can not be 0.".
    std::vector<double> makeDistanceAxis(int count) const;
    Base::String makeSpectralRegDef(int regionNumber, int set) const;
    void setHeaderFields(MultiPakFile& file, int pointCount, int kind, int set) const;
    static void setDataBlocks(MultiPakFile& file, const std::vector<double>& distances,
                              const std::vector<double>& values);
    static void setBinaryHeader(MultiPakFile& file, int descriptorCount);
    void setRegionDescriptors(MultiPakFile& file, int pointCount) const;

    const Base::ESpDEMScanParameters& getScanParameters() const { return m_parameters; }
    void setScanParameters(const Base::ESpDEMScanParameters& parameters) { m_parameters = parameters; }

protected:
    // The peak/background processor over the session and the item.
    virtual std::unique_ptr<ESpPBMPProcessor> createProcessor();
    // The header fields both file kinds share; "FileDesc" holds the data comments only.
    void setCommonHeaderFields(MultiPakHeader& header, int pointCount, int set) const;
    // The distance axis's unit: "index" for a multipoint scan, "um" along a line.
    const char* getDistanceUnit() const;

    const PBMultiPointItem* m_item;
    Base::ESpDEMScanParameters m_parameters;
    double m_intensityCoefficientA = 0.0;
    double m_intensityCoefficientB = 0.0;
};

// Raw Path Spectroscopy as LINEPRO files: per enabled set the point numbers twice and the per-second
// counts of every detector channel at every point.
class PBRawMultiPointExporter : public PBMultiPointExporter {
public:
    PBRawMultiPointExporter(const PBMultiPointItem* item, Kestrelle::Session* session, bool* running);

    // True when at least one set gave a file (a calculation that gave no valid value gives none).
    virtual bool exportRawData();

    Base::String makeRawSpectralRegDef(int set, const ChannelCorrections& setup) const;
    void setRawHeaderFields(MultiPakFile& file, int set, const ChannelCorrections& setup, int pointCount) const;
    static void setRawDataBlocks(MultiPakFile& file, int pointCount, const std::vector<double>& values);
    void setRawRegionDescriptors(MultiPakFile& file, int pointCount, int channelCount) const;
};

}  // namespace PlugIn

#endif
