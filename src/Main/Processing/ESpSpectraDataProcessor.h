#ifndef MAIN_PROCESSING_ESPSPECTRADATAPROCESSOR_H
#define MAIN_PROCESSING_ESPSPECTRADATAPROCESSOR_H

#include "Main/Processing/ESpBaseDataProcessor.h"

namespace Main {

class BrickletDataProcessor;

// Turns the raw counts of a multi-channel region scan into one spectrum: reads the per-channel
// parameters, moves every channel onto the common energy grid and adds the channels up.
class ESpSpectraDataProcessor : public ESpBaseDataProcessor {
public:
    ESpSpectraDataProcessor(BrickletDataProcessor* owner, ProcessedBrickletData* data);

    // Acquisition parameters, step and channel counts, enable flags, normalisation and dispersion
    // factors; throws on inconsistent or unusable descriptions.
    void readChannelParameters();
    // False when the dispersion corrector refuses its input; throws when the merge yields nothing.
    bool correctAndMerge(std::vector<double>& counts, std::vector<double>& spectrum);

    BrickletDataProcessor* getOwner() const { return owner; }
    int32_t getPointCount() const { return pointCount; }
    int64_t getExpectedValueCount() const { return static_cast<int64_t>(channelCount) * stepCount; }
    double getStepEnergy() const { return stepEnergy; }
    double getMinimumCount() const { return mergedMinimum; }
    double getMaximumCount() const { return mergedMaximum; }
    int32_t getStepCount() const { return stepCount; }
    // Refuses a description whose sizes the bricklet's data cannot justify (limit: the most values
    // it may hold), before anything is allocated for them.
    void checkSizes(int64_t limit) const;
    // The leading spectrum points that the counts as read cover.
    int32_t getCompletePointCount(const std::vector<double>& counts) const;

private:
    // The usual located failure of the bricklet processors: logged and thrown.
    [[noreturn]] void failFor(const Base::String& text, int line) const;
    // Fills one per-channel list from the parameters found; a number outside the list is traced.
    template <typename T, typename Convert>
    void fillChannelList(std::vector<T>& list, const std::vector<const Store::ExpParameter*>& found,
                         const wchar_t* badIndex, Convert convert);
    void checkChannelListSize(size_t found, const wchar_t* detail, int line) const;

    BrickletDataProcessor* owner;
    double axisStartValue = 0.0;
    int32_t pointCount = 0;
    int32_t stepCount = 0;
    double mergedMinimum = 0.0;
    double mergedMaximum = 0.0;
};

}  // namespace Main

#endif
