#ifndef MULTIPAKOUT_REGIONMULTIPOINTEXPORTER_H
#define MULTIPAKOUT_REGIONMULTIPOINTEXPORTER_H

#include "PlugIns/MultiPakOut/Exporters/ExporterBase.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"

#include <memory>
#include <vector>

namespace PlugIn {

class ESpRegionMPProcessor;
class RegionMultiPointSet;
class Spectra;
struct ChannelCorrections;
struct ESpRegionParameters;

// A line scan of one region measured at several points as a LINEPRO file: the point positions, the
// point numbers and the spectra of all points one after the other. The set belongs to the plug-in's
// bricklet groups and must outlive the exporter.
class RegionMultiPointExporter : public ExporterBase {
public:
    RegionMultiPointExporter(const RegionMultiPointSet* set, Kestrelle::Session* session, bool* running);

    // The first record of the first point; without one BrickletProcException "No sweeps available.".
    const BrickletInfo& getBrickletInfo() const override;
    void* getBricklet() const override;
    // Processes the set (each point's channel blocks summed) and fills the embedded file; false when
    // the set holds no point.
    virtual bool exportData();
    // The file of processed points: each point's summed counts divided by its own bricklet count,
    // snapshot count (with a curve-index axis) and dwell time. Every spectrum must be as long as the
    // first (MultiPakOut_Exception "Invalid data." otherwise).
    void fillFile(std::vector<ESpRegionParameters>& records, std::vector<CountedValues>& spectra,
                  const ChannelCorrections& setup, const AxisInfo& layout);

    virtual void setHeaderFields(const ESpRegionParameters& first, MultiPakFile& file, int regionNumber,
                                 const ChannelCorrections& setup, int pointCount, AxisInfo layout);
    virtual void setBinaryHeader(MultiPakFile& file, int descriptorCount);
    virtual void setRegionDescriptors(const ESpRegionParameters& first, MultiPakFile& file, uint64_t channelCount,
                                      uint64_t pointCount);
    virtual void setDataBlocks(const ESpRegionParameters& first, MultiPakFile& file,
                               const std::vector<CountedValues>& spectra);
    virtual Base::String getSpectralRegDef(int regionIndex, int regionNumber, const ESpRegionParameters& first,
                                           const ChannelCorrections& setup, AxisInfo layout) = 0;
    // The measured line's length: 0 unless the set is a line scan; a line scan without a length takes
    // the distance between its first and last position (0 without positions).
    double getLineLength(const ESpRegionParameters& record) const;

protected:
    virtual std::unique_ptr<ESpRegionMPProcessor> createProcessor();
    const Spectra* getFirstSpectrum() const;

    const RegionMultiPointSet* m_set;
};

}  // namespace PlugIn

#endif
