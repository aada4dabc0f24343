#ifndef PLUGINUTILITIES_ESPPBMPPROCESSOR_H
#define PLUGINUTILITIES_ESPPBMPPROCESSOR_H

// Peak/background multipoint data (Path and Raw Path Spectroscopy of an electron-spectroscopy
// multipoint technique): per sample point the detector counts at the energies of the peak/background
// sets. The processor loads and, for iXPS, corrects the raw values once; the results of one set and
// kind are computed on request for one point, one channel or a selection of channels. Exporters hold
// the facade; the item must outlive it.

#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace PlugIn {

class PBMultiPointItem;

class ESpPBMPProcessorImpl : public ESpDataProcessor {
public:
    // Throws BrickletProcException for a missing record or a bricklet that is not Path or Raw Path
    // Spectroscopy (after its container was made); the failures of the readers and of the raw data
    // pass through.
    ESpPBMPProcessorImpl(Kestrelle::Session* session, const PBMultiPointItem* item);
    ~ESpPBMPProcessorImpl() override;

    // The multiplexed detector channels per sample.
    int getChannelCount() override;
    void* getBricklet() override;
    CountedValues& getEnergyTypeData(int set, int energyType) override;

    // A disabled or unknown set or point gives (false, 0) and keeps the result. The calculations are
    // virtual so that what reaches a processor through its facade can be observed.
    // One point's channels; Raw Path Spectroscopy puts the result into channel position order
    // whatever the calculation gave.
    virtual std::pair<bool, int> calculate(int set, int point, unsigned kind);
    // One value per point of the channel at that offset.
    virtual std::pair<bool, int> calculateForEnergy(int channel, int set, unsigned kind, bool copyValues);
    // One value per point: the sum of the flagged channels, corrected for dead time once per set and
    // energy type for as long as the container holds these sums.
    virtual std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags);

    const Base::ESpDEMScanParameters& getDEMScanParameters() const { return _demScanParameters; }
    const Base::ESpESCAScanParameters& getScanParameters() const { return _escaScanParameters; }

private:
    ESpPBMPData* getMultiPointData();
    void prepareData();
    // Applies the dead-time correction to the set's records that are not corrected yet.
    void correctSetDeadTime(int set);

    const PBMultiPointItem* _item;
    // Which (set, energy type) records hold corrected sums, valid for the container's rebuild count
    // m_correctedRebuild.
    std::vector<std::array<bool, 3>> m_corrected;
    uint64_t m_correctedRebuild = 0;
};

class ESpPBMPProcessor {
public:
    ESpPBMPProcessor(Kestrelle::Session* session, const PBMultiPointItem* item);
    ESpPBMPProcessor(const ESpPBMPProcessor&) = delete;
    ESpPBMPProcessor& operator=(const ESpPBMPProcessor&) = delete;
    virtual ~ESpPBMPProcessor();

    // The number of peak/background sets.
    int getDetectorChannelCount();
    AxisInfo getAxisInfo() const;
    const CountedValues& getResult() const;
    const ChannelCorrections& getChannelCorrections() const;
    const Base::ESpDEMScanParameters& getDEMScanParameters() const;
    // The intensity coefficients are read there.
    const Base::ESpESCAScanParameters& getScanParameters() const;
    void replaceZeroValues(std::vector<double>& values);
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags);
    std::pair<bool, int> calculate(int set, int point, unsigned kind);

protected:
    explicit ESpPBMPProcessor(std::unique_ptr<ESpPBMPProcessorImpl> impl);

private:
    std::unique_ptr<ESpPBMPProcessorImpl> _impl;
};

}  // namespace PlugIn

#endif
