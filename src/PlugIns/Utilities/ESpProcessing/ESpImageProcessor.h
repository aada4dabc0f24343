#ifndef PLUGINUTILITIES_ESPIMAGEPROCESSOR_H
#define PLUGINUTILITIES_ESPIMAGEPROCESSOR_H

// Electron-spectroscopy images (SEM/SAM, image maps, 2D ESp): per pixel the multiplexed detector
// channels at the energies of the peak/background sets. The processor loads and, for iXPS, corrects
// the raw values once; the results of one set and kind are computed on request over all channels, one
// channel or a selection of channels. Exporters hold the facade; the item must outlive it.

#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include <memory>
#include <utility>
#include <vector>

namespace PlugIn {

class BrickletItem;

class ESpImageProcessorImpl : public ESpDataProcessor {
public:
    // Throws BrickletProcException for a missing record or a bricklet that is not an image; the
    // failures of the readers and of the raw data pass through.
    ESpImageProcessorImpl(Kestrelle::Session* session, const BrickletItem* item);
    ~ESpImageProcessorImpl() override;

    // The multiplexed detector channels per pixel.
    int getChannelCount() override;
    void* getBricklet() override;
    CountedValues& getEnergyTypeData(int set, int energyType) override;

    // A disabled or unknown set gives (false, 0) and keeps the result. The calculations are virtual so
    // that what reaches a processor through its facade can be observed.
    // Every pixel's channels side by side, in position order.
    virtual std::pair<bool, int> calculateResult(int set, unsigned kind);
    // One value per pixel of the channel at that offset.
    virtual std::pair<bool, int> calculateForEnergy(int channel, int set, unsigned kind, bool copy);
    // One value per pixel: the sum of the flagged channels.
    virtual std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags);

    ESpImageData* getImageData();
    const Base::ESpDEMScanParameters& getDEMScanParameters() const { return _demScanParameters; }

private:
    void prepareData();

    const BrickletItem* _brickletItem;
};

class ESpImageProcessor {
public:
    ESpImageProcessor(Kestrelle::Session* session, const BrickletItem* item);
    ESpImageProcessor(const ESpImageProcessor&) = delete;
    ESpImageProcessor& operator=(const ESpImageProcessor&) = delete;
    virtual ~ESpImageProcessor();

    int getChannelCount();
    // The number of peak/background sets.
    int getDetectorChannelCount();
    AxisInfo getAxisInfo() const;
    const CountedValues& getResult() const;
    const ChannelCorrections& getChannelCorrections() const;
    const Base::ESpDEMScanParameters& getDEMScanParameters() const;
    void replaceZeroValues(std::vector<double>& values);
    std::pair<bool, int> calculateResult(int set, unsigned kind);
    std::pair<bool, int> calculateForEnergy(int channel, int set, unsigned kind, bool copy);
    std::pair<bool, int> calculateSelected(int set, unsigned kind, std::vector<bool> channelFlags);

protected:
    explicit ESpImageProcessor(std::unique_ptr<ESpImageProcessorImpl> impl);

private:
    std::unique_ptr<ESpImageProcessorImpl> _impl;
};

}  // namespace PlugIn

#endif
