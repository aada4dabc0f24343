#ifndef MAIN_PROCESSING_ESPDEMMULTIPOINTDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPDEMMULTIPOINTDATAPROCESSOR_H

#include "Main/Processing/ESpDemImageDataProcessor.h"

namespace Main {

// The peak/background data processor for a row of points (a list of points or a line scan): the
// energy steps per point or per line of points, and the computed plane is kept as values, one per
// point, instead of being made an image.
class ESpDemMultipointDataProcessor : public ESpDemImageDataProcessor {
public:
    ESpDemMultipointDataProcessor(BrickletDataProcessor* ownerProcessor, ProcessedBrickletData* data);

    void setUpEnergyLoop() override;
    void deliverPlane(const std::vector<int32_t>& plane, int64_t count) override;

    int32_t getPointCount() const { return width; }
    std::vector<int32_t>& getValues() { return values; }
    int32_t getRatioScale() const { return 10000; }
    std::vector<double> getRegionDwellTimes() const { return regionDwellTimes; }
    std::vector<double> getRegionStartEnergies() const { return regionStartEnergies; }
    std::vector<double> getRegionEndEnergies() const { return regionEndEnergies; }
    std::vector<double> getRegionStepEnergies() const { return regionStepEnergies; }

protected:
    std::vector<int32_t> values;
};

// The same for raw data that still hold one value per detector channel.
class ESpRawDemMultipointDataProcessor : public ESpDemMultipointDataProcessor {
public:
    ESpRawDemMultipointDataProcessor(BrickletDataProcessor* ownerProcessor, ProcessedBrickletData* data)
        : ESpDemMultipointDataProcessor(ownerProcessor, data)
    {
    }
};

}  // namespace Main

#endif
