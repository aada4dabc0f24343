#ifndef MAIN_PROCESSING_ESPDEMMULTIPOINTBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPDEMMULTIPOINTBRICKLETDATAPROCESSOR_H

#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"

#include <QMultiMap>

#include <map>

namespace Main {

class ESpDemMultipointDataProcessor;

// The processor of peak/background measurements of a list of points or a line scan ("Path
// Spectroscopy"): the plane of the chosen mode and set as a curve over the points (point list 0),
// and what the multipoint previewer reads: the sets, the region lists, the line length, the number
// of points and the scale of the ratio modes.
class ESpDemMultipointBrickletDataProcessor : public ESpSpectraBrickletDataProcessor {
public:
    explicit ESpDemMultipointBrickletDataProcessor(ProcessedBrickletData* data) : ESpSpectraBrickletDataProcessor(data)
    {
    }

    void processData(const int32_t* values, int count) override;

    void setSelectedSet(int32_t set) { selectedSet = set; }
    void setDisplayMode(int32_t index) { displayModeIndex = index; }
    int32_t getSelectedSet() const { return selectedSet; }
    int32_t getDisplayMode() const { return displayModeIndex; }
    QMultiMap<int, int> getSetPlanes() const { return setPlanes; }
    std::map<int, Base::String> getSetLabels() const { return setLabels; }
    std::vector<double> getRegionDwellTimes() const { return regionDwellTimes; }
    std::vector<double> getRegionStartEnergies() const { return regionStartEnergies; }
    std::vector<double> getRegionEndEnergies() const { return regionEndEnergies; }
    std::vector<double> getRegionStepEnergies() const { return regionStepEnergies; }
    double getLineScanLength() const { return lineScanLength; }
    int32_t getPointCount() const { return pointCount; }
    int32_t getRatioScale() const { return ratioScale; }
    bool isPointIndexAxis() const { return pointIndexAxis; }

protected:
    void runDataProcessor(ESpDemMultipointDataProcessor& processor, const int32_t* values, int count,
                          bool readChannelCount);

    int32_t displayModeIndex = 0;
    QMultiMap<int, int> setPlanes;
    std::map<int, Base::String> setLabels;
    int32_t selectedSet = 0;
    bool pointIndexAxis = false;
    int32_t pointCount = 0;
    std::vector<double> regionDwellTimes;
    std::vector<double> regionStartEnergies;
    std::vector<double> regionEndEnergies;
    std::vector<double> regionStepEnergies;
    double lineScanLength = 0.0;
    int32_t ratioScale = 0;
};

// The processor of raw path spectroscopy ("Raw Path Spectroscopy"): the channels of each point are
// added up before the plane is computed.
class ESpRawDemMultipointBrickletDataProcessor : public ESpDemMultipointBrickletDataProcessor {
public:
    explicit ESpRawDemMultipointBrickletDataProcessor(ProcessedBrickletData* data)
        : ESpDemMultipointBrickletDataProcessor(data)
    {
    }

    void processData(const int32_t* values, int count) override;
};

}  // namespace Main

#endif
