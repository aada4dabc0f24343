#ifndef MAIN_PROCESSING_ESPDEMIMAGEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPDEMIMAGEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/ImageBrickletDataProcessor.h"

#include <QMultiMap>

#include <map>

namespace Main {

class ESpDemImageDataProcessor;

// The processor of peak/background maps ("ESp SEM/SAM"): one image, the plane of the chosen display
// mode of the chosen set, delivered as the forward-down image. Keeps between runs what the previewer
// chooses (mode, set) and offers (the labels and planes of the sets).
class ESpDemImageBrickletDataProcessor : public ImageBrickletDataProcessor {
public:
    explicit ESpDemImageBrickletDataProcessor(ProcessedBrickletData* data);

    void processData(const int32_t* values, int count) override;

    void setSelectedSet(int32_t set) { selectedSet = set; }
    void setDisplayMode(int32_t index) { displayModeIndex = index; }
    int32_t getSelectedSet() const { return selectedSet; }
    int32_t getDisplayMode() const { return displayModeIndex; }
    QMultiMap<int, int> getSetPlanes() const { return setPlanes; }
    std::map<int, Base::String> getSetLabels() const { return setLabels; }

protected:
    // One run of the data processor over the values: the catalogue of sets, the selection, the plane.
    void runDataProcessor(ESpDemImageDataProcessor& processor, const int32_t* values, int count, bool readChannelCount);

    int32_t displayModeIndex = 0;
    QMultiMap<int, int> setPlanes;
    std::map<int, Base::String> setLabels;
    int32_t selectedSet = 0;
};

// The processor of raw peak/background maps ("ESp Image Map"), whose counts still hold one value per
// detector channel: the channels of each position are added up before the plane is computed.
class ESpRawDemImageBrickletDataProcessor : public ESpDemImageBrickletDataProcessor {
public:
    explicit ESpRawDemImageBrickletDataProcessor(ProcessedBrickletData* data) : ESpDemImageBrickletDataProcessor(data)
    {
    }

    void processData(const int32_t* values, int count) override;
};

}  // namespace Main

#endif
